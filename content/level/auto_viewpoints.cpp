#include "content/level/auto_viewpoints.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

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

// The worlds whose own sight is not a station: the island's harbour and the city's walled
// cutting. The other worlds show their stations (a desert halt among the dunes, say) in Pos2.
constexpr std::string_view kIslandTheme = "GreenIland_theme";
constexpr std::string_view kCityTheme = "City theme";

// A station from across the line, so that its platform, its building and whatever stands behind
// them (dunes, hills, houses) fill the picture.
CameraViewpoint StationView(const RouteGeometry& route, const StationEvent& station) {
  const RoutePose middle = route.PoseAt(station.at_m + station.zone_length_m / 2);
  return {Around(middle, 0.0f, -SignOf(station.side) * 20.0f, 6.0f), EyeAt(middle)};
}

// The island's harbour runs out to sea across the line from its last station's platform: seen
// from over the sea past its boats, looking back at the station, the pier, the boats and the
// shore lie in front of the track.
constexpr float kHarbourViewOut_m = 260.0f;
constexpr float kHarbourViewUp_m = 28.0f;
CameraViewpoint HarbourView(const RouteGeometry& route, const StationEvent& station) {
  const RoutePose middle = route.PoseAt(station.at_m + station.zone_length_m / 2);
  return {Around(middle, 0.0f, -SignOf(station.side) * kHarbourViewOut_m, kHarbourViewUp_m),
          EyeAt(middle)};
}

// The city walls its line in over the middle third of the route, wherever the line is clear of
// stations, level crossings, junctions and bridges (scenery_builder.cpp keeps the same rule).
// The walled spot is the point of that third furthest from all of them.
constexpr float kWallsFrom = 0.3f;
constexpr float kWallsTo = 0.6f;
constexpr float kWallsOffStation_m = 40.0f;
constexpr float kWallsOffCrossing_m = 40.0f;
constexpr float kWallsOffJunction_m = 120.0f;
// A walled run shorter than this either side of the spot may not stand at all.
constexpr float kWallsHalfRun_m = 30.0f;

std::optional<float> WalledSpot_m(const LevelDefinition& level, float length_m) {
  struct Busy {
    float from_m, to_m;
  };
  std::vector<Busy> busy;
  for (const StationEvent& station : level.stations)
    busy.push_back(
        {station.PlatformStart_m() - kWallsOffStation_m, station.End_m() + kWallsOffStation_m});
  for (const LevelCrossingEvent& crossing : level.crossings)
    busy.push_back({crossing.at_m - kWallsOffCrossing_m, crossing.at_m + kWallsOffCrossing_m});
  for (const JunctionEvent& junction : level.junctions)
    busy.push_back({junction.at_m - kWallsOffJunction_m, junction.at_m + kWallsOffJunction_m});
  for (const CameraZoneEvent& zone : level.camera_zones) {
    const float middle = zone.at_m + zone.length_m / 2;
    if (IsBridgeView(zone.mode))
      busy.push_back({middle - kWallsOffJunction_m, middle + kWallsOffJunction_m});
  }
  std::optional<float> best_at;
  float best = kWallsHalfRun_m;
  for (float at = kWallsFrom * length_m; at <= kWallsTo * length_m; at += 5.0f) {
    // Clear as far as the nearest busy stretch, and no further than the walled third.
    float clear = std::min(at - kWallsFrom * length_m, kWallsTo * length_m - at);
    for (const Busy& b : busy)
      clear = std::min(clear, at < b.from_m ? b.from_m - at : (at > b.to_m ? at - b.to_m : 0.0f));
    if (clear > best) {
      best = clear;
      best_at = at;
    }
  }
  return best_at;
}

// Over the line behind the walled spot, looking along it between the walls.
CameraViewpoint WallsView(const RouteGeometry& route, float spot_m) {
  const RoutePose spot = route.PoseAt(spot_m);
  return {Around(route.PoseAt(spot_m - 30.0f), 0.0f, 0.0f, 12.0f), EyeAt(spot)};
}

// Pos2: the world's own sight where it has one, else the first station.
CameraViewpoint WorldView(const RouteGeometry& route, const LevelDefinition& level) {
  if (level.theme == kIslandTheme) return HarbourView(route, level.stations.back());
  if (level.theme == kCityTheme) {
    if (const std::optional<float> spot = WalledSpot_m(level, route.Length_m()))
      return WallsView(route, *spot);
  }
  return StationView(route, level.stations.front());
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
  return {{pos1, WorldView(route, level), {Around(start, -18.0f, 0.0f, 7.0f), EyeAt(start)}}};
}

CameraViewpoint AutoZoneViewpoint(const RouteGeometry& route, const CameraZoneEvent& zone) {
  const RoutePose middle = route.PoseAt(zone.at_m + zone.length_m / 2);
  return {Around(middle, 0.0f, 14.0f, 7.0f), EyeAt(middle)};
}

}  // namespace sw
