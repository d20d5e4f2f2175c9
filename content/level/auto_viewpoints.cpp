#include "content/level/auto_viewpoints.h"

#include <algorithm>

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

}  // namespace

std::array<CameraViewpoint, 3> AutoTourViewpoints(const RouteGeometry& route,
                                                  const StationEvent& first_station) {
  const RoutePose start = route.PoseAt(0.0f);
  const RoutePose ahead = route.PoseAt(std::min(80.0f, route.Length_m()));
  const RoutePose station = route.PoseAt(first_station.at_m + first_station.zone_length_m / 2);
  // Pos2 stands behind the platform, so the waiting passengers are in the picture.
  const float platform_side = first_station.side == Side::kRight ? 1.0f : -1.0f;
  return {{
      {Around(ahead, 0.0f, 15.0f, 30.0f), EyeAt(start)},
      {Around(station, 0.0f, platform_side * 25.0f, 8.0f), EyeAt(station)},
      {Around(start, -18.0f, 0.0f, 7.0f), EyeAt(start)},
  }};
}

CameraViewpoint AutoZoneViewpoint(const RouteGeometry& route, const CameraZoneEvent& zone) {
  const RoutePose middle = route.PoseAt(zone.at_m + zone.length_m / 2);
  return {Around(middle, 0.0f, 14.0f, 7.0f), EyeAt(middle)};
}

}  // namespace sw
