/*
 * Checks the camera viewpoints derived from a level's route and events: the three views of the
 * tour and the view of a single camera zone. Each test builds a small level, takes poses from its
 * route, then checks the point looked at exactly and the camera's position through bounds on
 * height, distance and side. Those bounds leave room to tune the placement, while the aim has to
 * follow from the route itself. The plan helpers drop the height, so distance over the ground and
 * height above it are judged separately.
 */
#include "content/level/auto_viewpoints.h"

#include <gtest/gtest.h>

#include <limits>

namespace sw {
namespace {

// The route point nearest to `p` in plan, standing in for the ground under it.
RoutePose NearestInPlan(const RouteGeometry& route, Vec3 p) {
  // Without a single sample this default pose would be the result.
  RoutePose best;
  float best_distance = std::numeric_limits<float>::max();
  for (const RoutePose& pose : route.Sample(1.0f)) {
    const float d = glm::length(Vec2(pose.position.x - p.x, pose.position.z - p.z));
    // Strictly less, so the earliest of several equally near points wins.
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

LevelDefinition LevelOn(Route route, StationEvent station) {
  LevelDefinition level;
  level.route = std::move(route);
  level.stations = {station};
  return level;
}

struct TourCase {
  const char* name;
  LevelDefinition level;
};

TEST(AutoViewpoints, TourFramesTheTrainAndTheFirstStation) {
  StationEvent left_station;
  left_station.at_m = 150.0f;
  left_station.zone_length_m = 40.0f;
  left_station.side = Side::kLeft;
  // A copy, so the zone stays 40 m long and only its place and side differ. Its middle is at 10 +
  // 40 / 2 = 30 m, halfway along the 60 m route.
  StationEvent right_near_start = left_station;
  right_near_start.at_m = 10.0f;
  right_near_start.side = Side::kRight;
  const std::vector<TourCase> cases{
      {"climbing curve",
       LevelOn(Route{{{5.0f, 20.0f, -3.0f}, 30.0f},
                     {SlopePiece{60.0f, 4.0f}, ArcPiece{80.0f, 120.0f, Side::kLeft},
                      StraightPiece{200.0f}}},
               left_station)},
      {"short straight", LevelOn(Route{{}, {StraightPiece{60.0f}}}, right_near_start)},
  };
  for (const TourCase& c : cases) {
    SCOPED_TRACE(c.name);
    const RouteGeometry route(c.level.route);
    const auto tour = AutoTourViewpoints(route, c.level);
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
    // The sign of the projection on the start heading tells the two ends apart: positive is in
    // front of the start, negative behind it.
    const Vec3 ahead = HeadingDirection(start.heading_deg);
    EXPECT_GT(glm::dot(tour[0].position - start.position, ahead), 0.0f) << "Pos1 ahead";
    EXPECT_LT(glm::dot(tour[2].position - start.position, ahead), 0.0f) << "Pos3 behind";

    const StationEvent& station = c.level.stations.front();
    // For the left station this is 150 + 40 / 2 = 170 m.
    const RoutePose centre = route.PoseAt(station.at_m + station.zone_length_m / 2);
    EXPECT_EQ(tour[1].look_at, centre.position + kUp * kTrainEyeHeight_m);
    EXPECT_LT(PlanDistance(tour[1].position, centre.position), 30.0f);
    // Folding the side into a sign lets one bound serve both: with a platform on the right the
    // offset along centre.right must be below -10, with one on the left above 10.
    const float platform_side = station.side == Side::kRight ? 1.0f : -1.0f;
    // Across the line, so the platform and what stands behind it are in the picture.
    EXPECT_LT(platform_side * glm::dot(tour[1].position - centre.position, centre.right), -10.0f)
        << "Pos2 across the line from the platform";
  }
}

// Pos1 shows the level's rarest sight beyond the first stretch, from above and beside it: a
// bridge before a junction, a junction before a level crossing, wherever they stand along it.
TEST(AutoViewpoints, TheOpeningViewShowsTheLevelsMostTellingLandmark) {
  StationEvent station;
  station.at_m = 20.0f;
  station.zone_length_m = 40.0f;
  // The pieces add up to about 1109 m (300, an arc of some 209, then 600), so the farthest
  // landmark, a bridge from 900 to 960 m, still lies on the route.
  const Route route{
      {}, {StraightPiece{300.0f}, ArcPiece{200.0f, 60.0f, Side::kRight}, StraightPiece{600.0f}}};
  JunctionEvent junction;
  junction.side = Side::kLeft;
  LevelCrossingEvent crossing;
  // The place 0 is replaced in each row that has a bridge. The length of 60 m puts the expected
  // sight 30 m past the zone's start, as in 900 + 30 = 930.
  const CameraZoneEvent bridge{0.0f, 60.0f, game::e_CAMERA_MODE::BridgeView_1, std::nullopt};
  const CameraZoneEvent long_view{0.0f, 60.0f, game::e_CAMERA_MODE::SmoothFollow1, std::nullopt};

  struct Case {
    const char* name;
    float junction_at_m, crossing_at_m, bridge_at_m;  // negative: none
    float seen_at_m;
    float side;  // of the track the view stands on: 1 right, -1 left
  };
  // In the fourth row a bridge at 100 m loses to a junction at 800 m, although a bridge otherwise
  // ranks higher. In the last row nothing stands farther on, so the same bridge is shown after
  // all, at its middle of 130 m.
  const std::vector<Case> cases{
      {"a bridge beyond the rest", 400.0f, 350.0f, 900.0f, 930.0f, -1.0f},
      {"a junction beyond a crossing", 800.0f, 350.0f, -1.0f, 800.0f, -1.0f},
      {"a crossing alone", -1.0f, 700.0f, -1.0f, 700.0f, 1.0f},
      // The view from behind the train already shows the first stretch.
      {"a bridge by the start", 800.0f, -1.0f, 100.0f, 800.0f, -1.0f},
      {"only a bridge by the start", -1.0f, -1.0f, 100.0f, 130.0f, -1.0f},
  };
  std::vector<Vec3> seen;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelDefinition level = LevelOn(route, station);
    // A long view is no landmark: it comes before everything and is passed over.
    level.camera_zones.push_back(long_view);
    if (c.junction_at_m >= 0.0f) {
      junction.at_m = c.junction_at_m;
      level.junctions.push_back(junction);
    }
    if (c.crossing_at_m >= 0.0f) {
      crossing.at_m = c.crossing_at_m;
      level.crossings.push_back(crossing);
    }
    if (c.bridge_at_m >= 0.0f) {
      level.camera_zones.push_back(bridge);
      // Only the pushed copy is moved; the template stays as it was for the next row.
      level.camera_zones.back().at_m = c.bridge_at_m;
    }
    const RouteGeometry geometry(level.route);
    const CameraViewpoint pos1 = AutoTourViewpoints(geometry, level)[0];
    const RoutePose at = geometry.PoseAt(c.seen_at_m);
    EXPECT_EQ(pos1.look_at, at.position + kUp * kTrainEyeHeight_m);
    EXPECT_GT(pos1.position.y, at.position.y + 10.0f);
    EXPECT_GT(c.side * glm::dot(pos1.position - at.position, at.right), 10.0f);
    EXPECT_LT(PlanDistance(pos1.position, at.position), 45.0f);
    seen.push_back(pos1.position);
  }
  // Only neighbouring rows are compared: the second and fourth both show the junction at 800 m and
  // may share a position.
  for (size_t i = 1; i < seen.size(); ++i)
    EXPECT_NE(seen[i - 1], seen[i]) << cases[i].name;
}

TEST(AutoViewpoints, BridgeZoneViewpointLooksAtTheZoneMiddleFromTheSide) {
  const RouteGeometry route(
      Route{{}, {StraightPiece{100.0f}, ArcPiece{60.0f, 90.0f, Side::kRight}}});
  // The zone runs from 80 to 140 m, so its middle at 110 m lies 10 m into the curve that begins at
  // 100 m.
  const CameraZoneEvent zone{80.0f, 60.0f, game::e_CAMERA_MODE::BridgeView_2, std::nullopt};
  const CameraViewpoint view = AutoZoneViewpoint(route, zone);
  const RoutePose middle = route.PoseAt(110.0f);
  EXPECT_EQ(view.look_at, middle.position + kUp * kTrainEyeHeight_m);
  EXPECT_GT(view.position.y, middle.position.y + 5.0f);
  EXPECT_GT(PlanDistance(view.position, middle.position), 10.0f);
}

}  // namespace
}  // namespace sw
