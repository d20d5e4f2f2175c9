/*
 * Compares box overlap, touch, sweep and raycast results, and the points of generated track, with
 * values worked out from plain geometry. The box tests build oriented boxes directly and need no
 * world. The raycast cases share one scene, so the mask, trigger flag, length and ray decide which
 * box is nearest. The track test chains pieces by feeding each end pose into the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/physics/physics_fixture.h"

namespace sw::test {
namespace {

// Size is the full edge length, halved here. The comparisons turn into 1 or 0, so each pass
// rotates one unit axis; the default rotation is the identity, w first.
OrientedBox Box(Vec3 center, Vec3 size, Quat rotation = Quat(1, 0, 0, 0)) {
  OrientedBox box;
  box.center = center;
  box.half_extents = size * 0.5f;
  for (int i = 0; i < 3; ++i)
    box.axes[i] = rotation * Vec3(i == 0, i == 1, i == 2);
  return box;
}

TEST(BoxGeometry, EdgeAxesSeparateBoxesThatFaceAxesCannot) {
  // Two cubes turned 45 degrees about different axes, their edges crossing just apart: every
  // face axis overlaps, only an edge-edge axis separates them.
  const Quat about_z = glm::angleAxis(glm::radians(45.0f), Vec3(0, 0, 1));
  const Quat about_x = glm::angleAxis(glm::radians(45.0f), Vec3(1, 0, 0));
  const float reach = std::sqrt(2.0f) / 2.0f;  // a turned unit cube's edge from its centre
  const OrientedBox a = Box({0, 0, 0}, Vec3(1.0f), about_z);
  // With reach 0.707 the centres lie 1.434 or 1.394 apart, just over or under the 1.414 at which
  // the edges meet, so the same pair is tested separated and overlapping.
  for (float gap : {0.02f, -0.02f}) {
    const OrientedBox b = Box({0, 2 * reach + gap, 0}, Vec3(1.0f), about_x);
    EXPECT_EQ(BoxesOverlap(a, b), gap < 0.0f) << gap;
    BoxManifold manifold;
    // The 0.05 margin is wider than the 0.02 gap, so the pair touches in both passes although it
    // overlaps in only one.
    ASSERT_EQ(BoxesTouch(a, b, 0.05f, &manifold), true);
    ASSERT_EQ(manifold.points.size(), 1u);  // edge on edge: one point, between them
    EXPECT_NEAR(glm::distance(manifold.points[0], Vec3(0, reach + gap / 2, 0)), 0.0f, 1e-3f);
    EXPECT_NEAR(manifold.normal.y, 1.0f, 1e-4f);
  }
}

TEST(BoxGeometry, ASweepStopsWhereTheBoxesFirstTouch) {
  const OrientedBox mover = Box({0, 0, 0}, {2, 2, 2});
  const OrientedBox wall = Box({0, 0, 10}, {4, 4, 1}, glm::angleAxis(0.3f, kUp));
  const auto hit = SweepBox(mover, kForward, 20.0f, wall, 1e-3f);
  ASSERT_TRUE(hit.has_value());
  // The turned wall's near face meets the mover's front corner.
  const float wall_near = 10.0f - 0.5f / std::cos(0.3f) - std::tan(0.3f) * 1.0f;
  // The hit is the distance the mover travels, and its front face is 1 m ahead of its centre. The
  // wall's face at x = 1 lies at z = 9.167, so the hit comes out near 8.167.
  EXPECT_NEAR(*hit + 1.0f, wall_near, 1e-3f);
  EXPECT_FALSE(SweepBox(mover, kForward, *hit - 0.01f, wall, 1e-3f).has_value());
  EXPECT_FALSE(SweepBox(mover, -kForward, 20.0f, wall, 1e-3f).has_value());
  EXPECT_FALSE(SweepBox(Box({0, 0, 9.8f}, {2, 2, 2}), kForward, 5.0f, wall, 1e-3f).has_value())
      << "a box already inside is not stopped";
}

struct RayCase {
  const char* name;
  Ray ray;
  float max_distance;
  uint32_t layers;
  bool triggers;
  const char* expected;  // nullptr: no hit
  float distance;
};

class RaycastTest : public testing::TestWithParam<RayCase> {};

TEST_P(RaycastTest, PicksTheNearestBoxItMayHit) {
  const RayCase& c = GetParam();
  PhysicsFixture f;
  auto add = [&](const char* name, Vec3 at, int layer, bool trigger, Quat rotation) {
    SceneObject& o = f.Make(name);
    o.SetPositionAndRotation(at, rotation);
    o.SetLayer(layer);
    o.AddComponent<Collider>(Vec3(2.0f), Vec3(0.0f), trigger);
  };
  add("Zone", {0, 0, 5}, 0, true, Quat(1, 0, 0, 0));
  add("Near", {0, 0, 10}, 1, false, Quat(1, 0, 0, 0));
  add("Turned", {0, 0, 20}, 2, false, glm::angleAxis(glm::radians(45.0f), kUp));
  // Disabled and nearest to the origin, with its face at 1.5: if it still counted, it would win
  // the rays along z from there, even the one limited to 3.5.
  SceneObject& off = f.Make("Off");
  off.SetPosition({0, 0, 2});
  off.AddComponent<Collider>(Vec3(1.0f)).SetEnabled(false);
  SceneObject& moving = f.Make("Moving");
  moving.AddComponent<Body>().SetKinematic(true);
  moving.AddComponent<Collider>(Vec3(2.0f));
  moving.SetPosition({0, 10, 10});  // a body's box is read where it is now

  const auto hit = f.World().Raycast(c.ray, c.max_distance, c.layers, c.triggers);
  if (!c.expected) {
    EXPECT_FALSE(hit.has_value());
    return;
  }
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->object->Name(), c.expected);
  EXPECT_EQ(&hit->collider->Object(), hit->object);
  EXPECT_NEAR(hit->distance_m, c.distance, 1e-4f);
  EXPECT_NEAR(glm::distance(hit->point, c.ray.origin + c.ray.direction * c.distance), 0.0f, 1e-4f);
}

const Ray kAlongZ{{0, 0, 0}, kForward};

// Boxes are 2 m wide, so near faces lie 1 m before the centres: 4 for Zone, 9 for Near. Turned by
// 45 degrees, an edge leads by 1.414, giving 18.586. A ray that starts inside a box reports
// distance 0.
INSTANTIATE_TEST_SUITE_P(
    Queries, RaycastTest,
    testing::Values(
        RayCase{"TriggersCountByDefault", kAlongZ, 100, kAllLayers, true, "Zone", 4},
        RayCase{"TriggersLeftOut", kAlongZ, 100, kAllLayers, false, "Near", 9},
        RayCase{"LayerMaskSkips", kAlongZ, 100, 1u << 2, true, "Turned", 20 - std::sqrt(2.0f)},
        RayCase{"TooShort", kAlongZ, 3.5f, kAllLayers, true, nullptr, 0},
        RayCase{"StartingInside", {{0, 0, 10.5f}, kForward}, 100, 1u << 1, true, "Near", 0},
        RayCase{"MovedBody", {{0, 30, 10}, -kUp}, 100, kAllLayers, true, "Moving", 19},
        RayCase{"Miss", {{5, 0, 0}, kForward}, 100, kAllLayers, true, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrackShapes, CurvesChainIntoACircleAndKeepTheirSpacing) {
  TrackPose pose{{10, 2, 0}, kForward};
  float length = 0.0f;
  for (int quarter = 0; quarter < 4; ++quarter) {
    const TrackPiece piece = ArcTrack(pose, 100.0f, 90.0f, TurnSide::kRight);
    for (size_t i = 1; i < piece.points.size(); ++i) {
      const float step = glm::distance(piece.points[i - 1], piece.points[i]);
      EXPECT_LE(step, kCurveSpacing_m + 1e-4f);
      EXPECT_NEAR(glm::distance(piece.points[i], Vec3(110, 2, 0)), 100.0f, 1e-3f);
      length += step;
    }
    if (quarter == 0) {
      EXPECT_NEAR(glm::distance(piece.end.position, Vec3(110, 2, 100)), 0.0f, 1e-3f);
      EXPECT_NEAR(glm::distance(piece.end.heading, kRight), 0.0f, 1e-5f);
    }
    pose = piece.end;
  }
  EXPECT_NEAR(glm::distance(pose.position, Vec3(10, 2, 0)), 0.0f, 1e-3f);
  // Chords are shorter than their arcs, so the sum falls slightly below 628.32; the tolerance
  // limits how coarse the spacing may be.
  EXPECT_NEAR(length, 2.0f * glm::pi<float>() * 100.0f, 0.1f);

  const TrackPiece left = ArcTrack({}, 50.0f, 90.0f, TurnSide::kLeft);
  EXPECT_NEAR(glm::distance(left.end.position, Vec3(-50, 0, 50)), 0.0f, 1e-3f);
  const TrackPiece slope = SlopeTrack({{0, 1, 0}, kRight}, 101.0f, -3.0f);
  EXPECT_NEAR(glm::distance(slope.end.position, Vec3(101, -2, 0)), 0.0f, 1e-4f);
  // 22 points make 21 gaps of about 4.81 m; with 20 gaps each would be over 5.05 m.
  EXPECT_EQ(slope.points.size(), 22u);  // no gap wider than the straight spacing
}

}  // namespace
}  // namespace sw::test
