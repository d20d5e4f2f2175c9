/*
 * Checks where the road and the barriers of a level crossing end up, for roads at several angles
 * over straight and curved track. Each case becomes a route and an event, the layout is computed
 * from them, and its points are projected on the axes of the road and of the track. Every barrier
 * goes through the same checks, with its side turned into a sign that mirrors the expected values.
 */
#include "content/level/crossing_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace sw {
namespace {

float Dot(Vec3 a, Vec3 b) {
  return glm::dot(a, b);
}

struct LayoutCase {
  const char* name;
  Route route;
  float at_m;
  float angle_deg;
  float road_width_m;
  float arm_m;
};

// The clearance of 4 m and the road length of 80 m are the same in each case, hence the fixed 80 m
// and 40 m in the test.
LevelCrossingEvent Crossing(const LayoutCase& c) {
  LevelCrossingEvent crossing;
  crossing.at_m = c.at_m;
  crossing.angle_deg = c.angle_deg;
  crossing.road_width_m = c.road_width_m;
  crossing.barrier_arm_m = c.arm_m;
  crossing.barrier_clearance_m = 4.0f;
  crossing.road_length_m = 80.0f;
  return crossing;
}

TEST(CrossingLayout, BarriersCloseTheRoadClearOfTheTrain) {
  const Route straight{{}, {StraightPiece{200.0f}}};
  // Starts raised, turned and away from the origin, so a layout that ignored the route's own pose
  // would fail here.
  const Route curve{{{10.0f, 3.0f, -5.0f}, 200.0f}, {ArcPiece{120.0f, 90.0f, Side::kLeft}}};
  const std::vector<LayoutCase> cases{
      {"square", straight, 100.0f, 90.0f, 7.0f, 7.0f},
      {"leaning ahead", straight, 100.0f, 30.0f, 7.0f, 7.0f},
      {"leaning back, half barriers", straight, 100.0f, 135.0f, 8.0f, 4.0f},
      {"on a curve", curve, 90.0f, 60.0f, 10.0f, 10.0f},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const RouteGeometry route(c.route);
    const LevelCrossingEvent crossing = Crossing(c);
    const CrossingLayout layout = LayOutCrossing(route, crossing);
    const RoutePose pose = route.PoseAt(c.at_m);
    const Vec3 along_road = HeadingDirection(layout.road_heading_deg);
    const Vec3 across_road = RightOfHeading(layout.road_heading_deg);
    const Vec3 ahead = HeadingDirection(pose.heading_deg);

    EXPECT_EQ(layout.centre, pose.position);
    // An angle of 30 degrees gives 0.866 and 135 gives -0.707. A road mirrored across the track
    // has the same cosine, so the next check settles the side.
    EXPECT_NEAR(Dot(along_road, ahead), std::cos(glm::radians(c.angle_deg)), 1e-4f);
    EXPECT_GT(Dot(along_road, pose.right), 0.0f) << "the heading leads to the right-hand end";
    EXPECT_NEAR(glm::length(layout.road_right_end - layout.road_left_end), 80.0f, 1e-3f);
    EXPECT_NEAR(glm::length(layout.road_right_end - layout.centre), 40.0f, 1e-3f);

    float nearest_m = 1e9f;
    for (const BarrierPlacement& barrier : layout.barriers) {
      const Vec3 from_centre = barrier.post - layout.centre;
      const float side = barrier.side == Side::kRight ? 1.0f : -1.0f;
      EXPECT_GT(side * Dot(from_centre, pose.right), 0.0f) << "stands on its side of the track";
      EXPECT_NEAR(Dot(from_centre, along_road), side * crossing.BarrierDistance_m(), 1e-3f);
      // At the kerb on the right of traffic coming up to the track on this side.
      EXPECT_NEAR(Dot(from_centre, across_road), -side * 0.5f * c.road_width_m, 1e-3f);
      EXPECT_EQ(barrier.post.y, layout.centre.y) << "level with the road";
      const Vec3 arm = HeadingDirection(barrier.arm_heading_deg);
      EXPECT_NEAR(Dot(arm, along_road), 0.0f, 1e-4f) << "lies straight across the road";
      // With the post at the kerb, a 7 m arm on a 7 m road ends 3.5 m past the road's centre line,
      // at the far kerb; a 4 m arm on an 8 m road ends at 0, on the line.
      const Vec3 tip = barrier.post + arm * barrier.arm_length_m;
      EXPECT_NEAR(Dot(tip - layout.centre, across_road),
                  side * (barrier.arm_length_m - 0.5f * c.road_width_m), 1e-3f)
          << "reaches across the road from the kerb";
      for (Vec3 end : {barrier.post, tip})
        nearest_m = std::min(nearest_m, std::abs(Dot(end - layout.centre, pose.right)));
    }
    // A full arm comes exactly as near the track as its clearance allows; a half one less so.
    if (c.arm_m == c.road_width_m) {
      EXPECT_NEAR(nearest_m, crossing.barrier_clearance_m, 1e-3f);
    } else {
      EXPECT_GE(nearest_m, crossing.barrier_clearance_m);
    }
  }
}

}  // namespace
}  // namespace sw
