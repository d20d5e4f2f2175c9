/*
 * Lets boxes go free of any rail, as a released train car and as dropped crates, and steps the
 * world until they sleep or a step limit runs out. While they move, each step checks that the
 * position stays finite and the lowest box corner stays above the ground; the resting pose is
 * judged afterwards. The last test freezes axes instead and checks that no motion leaks into them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/platform/physics/physics_fixture.h"

namespace sw::test {
namespace {

// Takes the lowest of the eight world corners, so the result holds at any tilt, where the centre
// minus half the height would not.
float Lowest(const Collider& collider) {
  Vec3 corners[8];
  collider.WorldBox().Corners(corners);
  float lowest = std::numeric_limits<float>::infinity();
  for (const Vec3& c : corners)
    lowest = std::min(lowest, c.y);
  return lowest;
}

bool Finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TEST(FreeBodies, AReleasedCarKeepsItsSpeedTumblesAndSettlesOnTheTrackBed) {
  PhysicsFixture f;
  TrackSegment& track = f.Track("Line", SlopeTrack({{0, 5, 0}, kForward}, 1000.0f, 0.0f));
  Train train = f.MakeTrain();
  train.consist->PlaceOnTrack(track, 300.0f);
  train.consist->SetSpeed(15.0f);
  f.Steps(10);
  Body& lead = *train.cars[0];
  const Collider& box = *lead.Object().GetComponent<Collider>();
  const float released_z = lead.Object().Position().z;
  lead.Release();
  lead.SetAngularVelocity({0.0f, 1.5f, 4.0f});  // knocked into a spin
  EXPECT_FALSE(lead.IsOnRail());
  EXPECT_EQ(train.consist->CarCount(), 2u);
  f.Steps(1);
  EXPECT_NEAR(lead.Velocity().z, 15.0f, 0.5f);

  float highest = 0.0f;
  for (int i = 0; i < 500 && !lead.IsSleeping(); ++i) {
    f.Steps(1);
    ASSERT_TRUE(Finite(lead.Object().Position()));
    EXPECT_GT(Lowest(box), 5.0f - 0.05f);  // never through the ground
    highest = std::max(highest, lead.Object().Position().y);
  }
  // The loop also ends when its 500 steps run out; this tells settling apart from that, and the
  // resting checks below depend on it.
  EXPECT_TRUE(lead.IsSleeping());
  EXPECT_EQ(lead.Velocity(), Vec3(0.0f));
  EXPECT_NEAR(Lowest(box), 5.0f, 0.02f);  // at rest on the bed its wheels ran on
  EXPECT_LT(highest, 5.0f + 4.0f);
  const float slid = lead.Object().Position().z - released_z;
  EXPECT_GT(slid, 5.0f);
  EXPECT_LT(slid, 60.0f);
  // Its wheels went with it and report its motion.
  EXPECT_LT(glm::distance(train.wheels[0]->Object().Position(), lead.Object().Position()), 6.0f);
  EXPECT_EQ(train.wheels[0]->Velocity(), Vec3(0.0f));
  // The rest of the train ran into it and stopped there.
  EXPECT_EQ(train.consist->Speed(), 0.0f);
}

struct DropCase {
  const char* name;
  Vec3 tilt_degrees;
  Vec3 spin_rad_s;
};

class DropTest : public testing::TestWithParam<DropCase> {};

TEST_P(DropTest, ADroppedBoxBouncesLowerEachTimeAndComesToRest) {
  PhysicsFixture f;
  f.World().Settings().ground_height_m = -1.0f;
  SceneObject& crate = f.Make("Crate");
  crate.SetPositionAndRotation({0, 3, 0}, EulerDegrees(GetParam().tilt_degrees));
  Body& body = crate.AddComponent<Body>(200.0f);
  const Collider& box = crate.AddComponent<Collider>(Vec3(1, 1, 2));
  body.SetAngularVelocity(GetParam().spin_rad_s);

  // Stays at ground height if no bounce is seen, which would pass the peak check below by itself;
  // the check on `bounced` rules that out.
  float peak_after_first_bounce = -1.0f;
  bool bounced = false;
  for (int i = 0; i < 600 && !body.IsSleeping(); ++i) {
    f.Steps(1);
    ASSERT_TRUE(Finite(crate.Position()));
    EXPECT_GT(Lowest(box), -1.0f - 0.05f);
    if (body.Velocity().y > 0.5f) bounced = true;
    if (bounced) peak_after_first_bounce = std::max(peak_after_first_bounce, Lowest(box));
  }
  EXPECT_TRUE(body.IsSleeping());
  EXPECT_TRUE(bounced);
  // The limit is 1.5. Flat, the underside starts at 3 - 0.5 = 2.5; at any tilt the half diagonal
  // of 1.22 keeps the lowest corner at 1.78 or above, so 1.5 is below the start in both cases.
  EXPECT_LT(peak_after_first_bounce, 3.0f - 0.5f - 1.0f);  // below where it fell from
  EXPECT_NEAR(Lowest(box), -1.0f, 0.02f);
  EXPECT_LT(glm::length(Vec3(crate.Position().x, 0, crate.Position().z)), 5.0f);

  body.AddForce({0, 0, 1.0f});  // a push wakes it
  // No step runs in between, so the force has to wake the body by itself.
  EXPECT_FALSE(body.IsSleeping());
}

INSTANTIATE_TEST_SUITE_P(FreeBodies, DropTest,
                         testing::Values(DropCase{"Flat", Vec3(0.0f), Vec3(0.0f)},
                                         DropCase{"TiltedAndSpinning", Vec3(30, 20, 45),
                                                  Vec3(2, -3, 1)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FreeBodies, ConstraintsHoldTheFrozenAxes) {
  PhysicsFixture f;
  SceneObject& crate = f.Make("Crate");
  crate.SetPosition({0, 2, 0});
  Body& body = crate.AddComponent<Body>(10.0f);
  crate.AddComponent<Collider>(Vec3(1.0f));
  body.SetConstraints(BodyConstraints::kFreezePositionX | BodyConstraints::kFreezePositionZ |
                      BodyConstraints::kFreezeRotation);
  body.SetVelocity({5, 0, 5});
  body.AddTorque({100, 100, 100});
  f.Steps(50);
  // Compared exactly: a frozen axis must not pick up even a rounding error from the velocity of 5
  // set along it.
  EXPECT_EQ(crate.Position().x, 0.0f);
  EXPECT_EQ(crate.Position().z, 0.0f);
  EXPECT_LT(crate.Position().y, 1.0f);  // it still fell
  EXPECT_NEAR(glm::length(ToEulerDegrees(crate.Rotation())), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace sw::test
