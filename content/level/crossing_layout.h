#pragma once
// Where the parts of a level crossing stand in world space, for the scene builder: the road's
// centre line and its two ends, level at the route's height where it crosses, and each barrier's
// post and lowered arm. Traffic keeps to the right: each post stands at the right-hand edge of the
// road for the traffic that comes up to the track on its side, so that its arm closes that
// lane first (and the whole road when it is as long as the road is wide). A barrier's rotation
// EulerDegrees({0, arm_heading_deg, 0}) lays an arm along its local +z down across the road.

#include <array>
#include <cmath>

#include "content/level/level_definition.h"
#include "content/level/route_geometry.h"

namespace sw {

struct BarrierPlacement {
  Side side = Side::kLeft;  // of the track
  Vec3 post{0.0f};          // at the road's edge, at road level
  float arm_heading_deg = 0.0f;
  float arm_length_m = 0.0f;
};

struct CrossingLayout {
  Vec3 centre{0.0f};              // where the road's centre line meets the track's
  float road_heading_deg = 0.0f;  // towards the road's right-hand end, in [0, 360)
  Vec3 road_left_end{0.0f};
  Vec3 road_right_end{0.0f};
  std::array<BarrierPlacement, 2> barriers;  // left of the track, then right
};

inline CrossingLayout LayOutCrossing(const RouteGeometry& route,
                                     const LevelCrossingEvent& crossing) {
  const RoutePose pose = route.PoseAt(crossing.at_m);
  CrossingLayout layout;
  layout.centre = pose.position;
  layout.road_heading_deg = std::fmod(pose.heading_deg + crossing.angle_deg, 360.0f);
  const Vec3 along = HeadingDirection(layout.road_heading_deg);
  // The right-hand side of traffic heading along the road towards its right-hand end.
  const Vec3 kerb = RightOfHeading(layout.road_heading_deg) * (0.5f * crossing.road_width_m);
  const float barrier_m = crossing.BarrierDistance_m();
  layout.road_left_end = pose.position - along * (0.5f * crossing.road_length_m);
  layout.road_right_end = pose.position + along * (0.5f * crossing.road_length_m);
  layout.barriers[0] = {Side::kLeft, pose.position - along * barrier_m + kerb,
                        std::fmod(layout.road_heading_deg + 270.0f, 360.0f),
                        crossing.barrier_arm_m};
  layout.barriers[1] = {Side::kRight, pose.position + along * barrier_m - kerb,
                        std::fmod(layout.road_heading_deg + 90.0f, 360.0f), crossing.barrier_arm_m};
  return layout;
}

}  // namespace sw
