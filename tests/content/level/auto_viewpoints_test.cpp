#include "content/level/auto_viewpoints.h"

#include <gtest/gtest.h>

#include <limits>

namespace sw {
namespace {

// The route point nearest to `p` in plan, standing in for the ground under it.
RoutePose NearestInPlan(const RouteGeometry& route, Vec3 p) {
  RoutePose best;
  float best_distance = std::numeric_limits<float>::max();
  for (const RoutePose& pose : route.Sample(1.0f)) {
    const float d = glm::length(Vec2(pose.position.x - p.x, pose.position.z - p.z));
    if (d < best_distance) {
      best_distance = d;
      best = pose;
    }
  }
  return best;
}

float PlanDistance(Vec3 a, Vec3 b) {
  return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

struct TourCase {
  const char* name;
  Route route;
  StationEvent station;
};

TEST(AutoViewpoints, TourFramesTheTrainAndTheFirstStation) {
  StationEvent left_station;
  left_station.at_m = 150.0f;
  left_station.zone_length_m = 40.0f;
  left_station.side = Side::kLeft;
  StationEvent right_near_start = left_station;
  right_near_start.at_m = 10.0f;
  right_near_start.side = Side::kRight;
  const std::vector<TourCase> cases{
      {"climbing curve",
       Route{
           {{5.0f, 20.0f, -3.0f}, 30.0f},
           {SlopePiece{60.0f, 4.0f}, ArcPiece{80.0f, 120.0f, Side::kLeft}, StraightPiece{200.0f}}},
       left_station},
      {"short straight", Route{{}, {StraightPiece{60.0f}}}, right_near_start},
  };
  for (const TourCase& c : cases) {
    SCOPED_TRACE(c.name);
    const RouteGeometry route(c.route);
    const auto tour = AutoTourViewpoints(route, c.station);
    const RoutePose start = route.PoseAt(0.0f);
    const Vec3 train_eye = start.position + kUp * kTrainEyeHeight_m;
    for (const CameraViewpoint& view : tour) {
      // Well above the ground near it, and never standing on the track.
      const RoutePose under = NearestInPlan(route, view.position);
      EXPECT_GT(view.position.y, under.position.y + 5.0f);
      EXPECT_GT(PlanDistance(view.position, under.position), 10.0f);
    }
    EXPECT_EQ(tour[0].look_at, train_eye);
    EXPECT_EQ(tour[2].look_at, train_eye);
    const Vec3 ahead = HeadingDirection(start.heading_deg);
    EXPECT_GT(glm::dot(tour[0].position - start.position, ahead), 0.0f) << "Pos1 ahead";
    EXPECT_LT(glm::dot(tour[2].position - start.position, ahead), 0.0f) << "Pos3 behind";

    const RoutePose centre = route.PoseAt(c.station.at_m + c.station.zone_length_m / 2);
    EXPECT_EQ(tour[1].look_at, centre.position + kUp * kTrainEyeHeight_m);
    EXPECT_LT(PlanDistance(tour[1].position, centre.position), 30.0f);
    const float platform_side = c.station.side == Side::kRight ? 1.0f : -1.0f;
    EXPECT_GT(platform_side * glm::dot(tour[1].position - centre.position, centre.right), 10.0f)
        << "Pos2 on the platform side";
  }
}

TEST(AutoViewpoints, BridgeZoneViewpointLooksAtTheZoneMiddleFromTheSide) {
  const RouteGeometry route(
      Route{{}, {StraightPiece{100.0f}, ArcPiece{60.0f, 90.0f, Side::kRight}}});
  const CameraZoneEvent zone{80.0f, 60.0f, game::e_CAMERA_MODE::BridgeView_2, std::nullopt};
  const CameraViewpoint view = AutoZoneViewpoint(route, zone);
  const RoutePose middle = route.PoseAt(110.0f);
  EXPECT_EQ(view.look_at, middle.position + kUp * kTrainEyeHeight_m);
  EXPECT_GT(view.position.y, middle.position.y + 5.0f);
  EXPECT_GT(PlanDistance(view.position, middle.position), 10.0f);
}

}  // namespace
}  // namespace sw
