#include "content/level/auto_viewpoints.h"

#include <algorithm>
#include <optional>

namespace sw {
namespace {

Vec3 EyeAt(const RoutePose& pose) {
  return pose.position + kUp * kTrainEyeHeight_m;
}

// A point `side_m` to the right (negative: left), `up_m` above and `along_m` ahead of a pose.
Vec3 Around(const RoutePose& pose, float along_m, float side_m, float up_m) {
  const Vec3 ahead = HeadingDirection(pose.heading_deg);
  return pose.position + ahead * along_m + pose.right * side_m + kUp * up_m;
}

float SignOf(Side side) {
  return side == Side::kRight ? 1.0f : -1.0f;
}

// Where a landmark's view stands, relative to the route at the landmark.
struct LandmarkView {
  float at_m = 0.0f;
  float along_m = 0.0f;
  float side_m = 0.0f;
  float up_m = 0.0f;
};

// Pos3 already looks down the line from the start; Pos1 shows a sight beyond this when it can.
constexpr float kStartView_m = 300.0f;

// The level's most telling sight from `from_m` on: its first bridge view's span, else its first
// junction, else its first level crossing, each seen from the side its own picture leaves free.
// Bridges and junctions are the rarer sights, so they tell the levels of one world apart best.
std::optional<LandmarkView> LandmarkFrom(const LevelDefinition& level, float from_m) {
  // A bridge from the side opposite its own view, low enough to show the span over the water.
  for (const CameraZoneEvent& zone : level.camera_zones) {
    const float middle = zone.at_m + zone.length_m / 2;
    if (IsBridgeView(zone.mode) && middle >= from_m)
      return LandmarkView{middle, 0.0f, -30.0f, 14.0f};
  }
  // A junction from before it and over the branch's side, so both lines run away from the camera.
  for (const JunctionEvent& junction : level.junctions) {
    if (junction.at_m >= from_m)
      return LandmarkView{junction.at_m, -25.0f, SignOf(junction.side) * 22.0f, 24.0f};
  }
  // A crossing from high over the track before it, the road across the picture.
  for (const LevelCrossingEvent& crossing : level.crossings) {
    if (crossing.at_m >= from_m) return LandmarkView{crossing.at_m, -30.0f, 16.0f, 22.0f};
  }
  return std::nullopt;
}

std::optional<LandmarkView> SignatureLandmark(const LevelDefinition& level) {
  const std::optional<LandmarkView> beyond = LandmarkFrom(level, kStartView_m);
  return beyond ? beyond : LandmarkFrom(level, 0.0f);
}

}  // namespace

std::array<CameraViewpoint, 3> AutoTourViewpoints(const RouteGeometry& route,
                                                  const LevelDefinition& level) {
  const RoutePose start = route.PoseAt(0.0f);
  CameraViewpoint pos1;
  if (const std::optional<LandmarkView> landmark = SignatureLandmark(level)) {
    const RoutePose at = route.PoseAt(landmark->at_m);
    pos1 = {Around(at, landmark->along_m, landmark->side_m, landmark->up_m), EyeAt(at)};
  } else {
    const RoutePose ahead = route.PoseAt(std::min(80.0f, route.Length_m()));
    pos1 = {Around(ahead, 0.0f, 15.0f, 30.0f), EyeAt(start)};
  }
  const StationEvent& first_station = level.stations.front();
  const RoutePose station = route.PoseAt(first_station.at_m + first_station.zone_length_m / 2);
  // Pos2 stands behind the platform, so the waiting passengers are in the picture.
  return {{
      pos1,
      {Around(station, 0.0f, SignOf(first_station.side) * 25.0f, 8.0f), EyeAt(station)},
      {Around(start, -18.0f, 0.0f, 7.0f), EyeAt(start)},
  }};
}

CameraViewpoint AutoZoneViewpoint(const RouteGeometry& route, const CameraZoneEvent& zone) {
  const RoutePose middle = route.PoseAt(zone.at_m + zone.length_m / 2);
  return {Around(middle, 0.0f, 14.0f, 7.0f), EyeAt(middle)};
}

}  // namespace sw
