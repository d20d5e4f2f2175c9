/*
 * Checks the poses that RouteGeometry computes along routes built from straight, arc and slope
 * pieces. Each test builds a Route, hands it to a RouteGeometry and compares PoseAt or Sample with
 * coordinates worked out by hand. The turn and sampling tests share one flat route, 100 m straight
 * and then a quarter circle of 50 m radius; the slope and degenerate routes are written out in
 * place.
 */
#include "content/level/route_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace sw {
namespace {

constexpr float kPi = glm::pi<float>();

// Compares axis by axis, so the tolerance bounds each component and not the distance between the
// points. The checks are non-fatal, so one call can report several wrong axes.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

Route StraightThenQuarterTurn(Side turn) {
  return Route{{}, {StraightPiece{100.0f}, ArcPiece{50.0f, 90.0f, turn}}};
}

TEST(RouteGeometry, StraightThenQuarterTurnEndsBesideItsCentre) {
  // Heading 0 runs along +z; a right turn swings towards +x.
  const RouteGeometry right(StraightThenQuarterTurn(Side::kRight));
  // A quarter of a 50 m circle is 50 x pi / 2 = 25 pi, about 78.54 m, giving 178.54 m in all.
  EXPECT_NEAR(right.Length_m(), 100.0f + 25.0f * kPi, 1e-3f);
  const RoutePose end = right.PoseAt(right.Length_m());
  ExpectNear(end.position, {50.0f, 0.0f, 150.0f});
  EXPECT_NEAR(end.heading_deg, 90.0f, 1e-3f);
  ExpectNear(end.tangent, {1.0f, 0.0f, 0.0f});
  ExpectNear(end.right, {0.0f, 0.0f, -1.0f});

  const RouteGeometry left(StraightThenQuarterTurn(Side::kLeft));
  const RoutePose left_end = left.PoseAt(left.Length_m());
  ExpectNear(left_end.position, {-50.0f, 0.0f, 150.0f});
  // A left turn from 0 is reported as 270, not -90.
  EXPECT_NEAR(left_end.heading_deg, 270.0f, 1e-3f);
}

TEST(RouteGeometry, PositionAtDistanceAlongEachPiece) {
  const RouteGeometry route(StraightThenQuarterTurn(Side::kRight));
  const RoutePose on_straight = route.PoseAt(60.0f);
  ExpectNear(on_straight.position, {0.0f, 0.0f, 60.0f});
  ExpectNear(on_straight.right, {1.0f, 0.0f, 0.0f});
  EXPECT_FLOAT_EQ(on_straight.distance_m, 60.0f);

  // Halfway round the arc: 45 degrees about the centre (50, 0, 100).
  const RoutePose mid_arc = route.PoseAt(100.0f + 12.5f * kPi);
  // The offset from the centre on each axis, about 35.36 m, which puts the point near (14.64, 0,
  // 135.36).
  const float r = 50.0f * std::sqrt(0.5f);
  ExpectNear(mid_arc.position, {50.0f - r, 0.0f, 100.0f + r});
  EXPECT_NEAR(mid_arc.heading_deg, 45.0f, 1e-3f);

  // Outside the route the ends are held.
  ExpectNear(route.PoseAt(-20.0f).position, {0.0f, 0.0f, 0.0f});
  ExpectNear(route.PoseAt(1e9f).position, {50.0f, 0.0f, 150.0f});
}

TEST(RouteGeometry, SlopeRisesSmoothlyFromTheStartHeight) {
  // Heading 90 runs along +x, so x is 10 plus the distance. The slope's 100 m are measured on the
  // flat: x goes from 10 to 110 while the height goes from 2 to 12.
  const Route route{{{10.0f, 2.0f, 0.0f}, 90.0f},
                    {SlopePiece{100.0f, 10.0f}, StraightPiece{50.0f}}};
  const RouteGeometry geometry(route);
  EXPECT_FLOAT_EQ(geometry.Length_m(), 150.0f);
  const RoutePose start = geometry.PoseAt(0.0f);
  const RoutePose middle = geometry.PoseAt(50.0f);
  const RoutePose top = geometry.PoseAt(100.0f);
  ExpectNear(middle.position, {60.0f, 7.0f, 0.0f});
  ExpectNear(top.position, {110.0f, 12.0f, 0.0f});
  ExpectNear(geometry.PoseAt(150.0f).position, {160.0f, 12.0f, 0.0f});
  // Level where it meets its neighbours, steepest (1.5 x 10%) in the middle.
  EXPECT_NEAR(start.tangent.y, 0.0f, 1e-5f);
  EXPECT_NEAR(top.tangent.y, 0.0f, 1e-5f);
  EXPECT_NEAR(middle.tangent.y / middle.tangent.x, 0.15f, 1e-4f);
  EXPECT_NEAR(glm::length(middle.tangent), 1.0f, 1e-5f);
  EXPECT_NEAR(middle.heading_deg, 90.0f, 1e-3f);
}

TEST(RouteGeometry, SamplesCoverTheRouteInShortSteps) {
  const RouteGeometry route(StraightThenQuarterTurn(Side::kRight));
  const auto samples = route.Sample(10.0f);
  // 178.54 m in steps of at most 10 m needs 18 steps, hence 19 samples.
  ASSERT_GE(samples.size(), 19u);
  ExpectNear(samples.front().position, {0.0f, 0.0f, 0.0f});
  ExpectNear(samples.back().position, {50.0f, 0.0f, 150.0f});
  EXPECT_NEAR(samples.back().distance_m, route.Length_m(), 1e-3f);
  for (size_t i = 1; i < samples.size(); ++i) {
    const float step = samples[i].distance_m - samples[i - 1].distance_m;
    EXPECT_GT(step, 0.0f);
    EXPECT_LE(step, 10.0f + 1e-3f);
    // A chord is never longer than the stretch of route it spans.
    EXPECT_LE(glm::length(samples[i].position - samples[i - 1].position), step + 1e-3f);
    if (samples[i].distance_m > 100.0f) {
      EXPECT_NEAR(glm::length(samples[i].position - Vec3(50.0f, 0.0f, 100.0f)), 50.0f, 1e-3f);
    }
  }
}

TEST(RouteGeometry, DegenerateRoutesStaySafe) {
  const RouteGeometry empty(Route{{{1.0f, 2.0f, 3.0f}, 0.0f}, {}});
  EXPECT_EQ(empty.Length_m(), 0.0f);
  ExpectNear(empty.PoseAt(5.0f).position, {1.0f, 2.0f, 3.0f});
  EXPECT_EQ(empty.Sample(1.0f).size(), 1u);

  // The negative length, the zero radius and the NaN length each add nothing, which leaves the
  // last 10 m straight starting at the origin.
  const RouteGeometry broken(Route{{},
                                   {StraightPiece{-4.0f}, ArcPiece{0.0f, 90.0f, Side::kLeft},
                                    SlopePiece{NAN, 3.0f}, StraightPiece{10.0f}}});
  EXPECT_EQ(broken.Length_m(), 10.0f);
  ExpectNear(broken.PoseAt(NAN).position, {0.0f, 0.0f, 0.0f});
  // The step is at least 0.1 m.
  EXPECT_GE(broken.Sample(0.0f).size(), 100u);
  // 10 m in 0.1 m steps gives 101 samples; the bounds allow one either way.
  EXPECT_LE(broken.Sample(0.0f).size(), 102u);
}

}  // namespace
}  // namespace sw
