/*
 * Checks how a train on rails gains and loses speed, stops, and finds its way through connected
 * track. The scenes set torque, drag, grade, caps or kinematic cars, run a number of steps and
 * compare the train's one speed and its cars' positions with a step-by-step model or with
 * hand-worked distances. PlaceOnTrack takes the distance of the train's front end, 6 m ahead of
 * the first car's position, hence the 6 that recurs below. Routes are set by switching the
 * segments' solidity colliders on and off.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/physics/physics_fixture.h"

namespace sw::test {
namespace {

constexpr float kDt = Clock::kPhysicsStep_s;

// Rounds rather than truncates, so a quotient that lands just under a whole number in float does
// not lose a step.
int StepsFor(float seconds) {
  return static_cast<int>(std::lround(seconds / kDt));
}

// The speed model of docs/physics.md, step by step.
struct Model {
  float speed = 0.0f;
  double travelled = 0.0;
  // Force, rolling resistance, drag and cap act on the speed in turn, and the distance uses the
  // speed that results. The order has to match the train's, because the comparison allows a
  // difference of only 1e-3 m/s.
  void Step(float force_n, float mass_kg, float mean_drag, float cap_mps = INFINITY) {
    speed += force_n / mass_kg * kDt;
    const float rolling = 0.001f * 9.81f * kDt;
    // Resistance larger than the remaining speed stops the train; subtracting it regardless would
    // push the train the other way and make it jitter about zero.
    speed = std::abs(speed) <= rolling ? 0.0f : speed - std::copysign(rolling, speed);
    // Dividing keeps the sign of the speed for any drag; multiplying by 1 - drag * dt would turn
    // negative once drag * dt exceeds 1.
    speed /= 1.0f + mean_drag * kDt;
    speed = std::clamp(speed, -cap_mps, cap_mps);
    travelled += speed * kDt;
  }
};

struct DriveCase {
  const char* name;
  float torque_nm;  // on each of the first car's four wheels
  float car_drag;
  float wheel_drag;
  float start_speed_mps;
  float seconds;
  float at_least_mps;
  float at_most_mps;
};

class DriveTest : public testing::TestWithParam<DriveCase> {};

TEST_P(DriveTest, SpeedAndPlacementFollowTheDocumentedModel) {
  const DriveCase& c = GetParam();
  PhysicsFixture f;
  TrackSegment& track = f.Track("Line", StraightTrack({}, 2000.0f));
  Train train = f.MakeTrain({.cars = 2});
  for (Body* car : train.cars)
    car->SetDrag(c.car_drag);
  for (Body* wheel : train.wheels)
    wheel->SetDrag(c.wheel_drag);
  train.driver->torque_nm = c.torque_nm;
  train.consist->PlaceOnTrack(track, 300.0f);
  train.consist->SetSpeed(c.start_speed_mps);
  const float start_z = train.cars[0]->Object().Position().z;
  EXPECT_FLOAT_EQ(start_z, 294.0f);

  // Two cars of 1000 kg and eight wheels of 100 kg make 2800 kg; bogies carry no body and add
  // nothing.
  const float mass = 2 * 1000.0f + 8 * 100.0f;
  // Drag is averaged by mass: wheel drag 50 with car drag 0 gives 800 * 50 / 2800 = 14.3.
  const float mean_drag = (2000.0f * c.car_drag + 800.0f * c.wheel_drag) / mass;
  // Torque over the 0.5 m radius, for the four driven wheels: 350 Nm gives 2800 N, or 1 m/s^2 on
  // this mass.
  const float force = 4 * c.torque_nm / 0.5f;
  Model model{c.start_speed_mps};
  for (int i = 0; i < StepsFor(c.seconds); ++i)
    model.Step(force, mass, mean_drag);
  f.Steps(StepsFor(c.seconds));

  const float speed = train.consist->Speed();
  EXPECT_NEAR(speed, model.speed, 1e-3f);
  EXPECT_GE(speed, c.at_least_mps);
  EXPECT_LE(speed, c.at_most_mps);
  EXPECT_NEAR(train.cars[0]->Object().Position().z - start_z, model.travelled, 0.01);
  EXPECT_NEAR(train.cars[1]->Object().Position().z, train.cars[0]->Object().Position().z - 13.0f,
              1e-3f);
  // Code that reads a wheel's velocity sees the train's speed along the track.
  for (Body* wheel : {train.wheels.front(), train.wheels.back()}) {
    EXPECT_NEAR(glm::distance(wheel->Velocity(), Vec3(0, 0, speed)), 0.0f, 1e-4f);
    EXPECT_NEAR(wheel->AngularVelocity().x, speed / 0.5f, 1e-3f);
  }
}

// How the bounds come about: 1 m/s^2 less 0.00981 of rolling resistance gives 4.95 after 5 s; drag
// 50 settles near 0.99 / 50 = 0.02; coasting for 60 s loses 0.59 and leaves 9.41.
INSTANTIATE_TEST_SUITE_P(
    Consist, DriveTest,
    testing::Values(DriveCase{"ConstantTorqueAccelerates", 350.0f, 0, 0, 0.0f, 5.0f, 4.9f, 5.0f},
                    DriveCase{"Drag50HoldsAgainstTorque", 350.0f, 50, 50, 0.0f, 10.0f, 0.0f, 0.05f},
                    DriveCase{"Drag3Slows", 0.0f, 3, 3, 10.0f, 1.0f, 0.4f, 0.7f},
                    DriveCase{"Drag0CoastsOnRollingResistanceOnly", 0.0f, 0, 0, 10.0f, 60.0f, 9.4f,
                              9.42f},
                    DriveCase{"WheelDragWeighsByMass", 0.0f, 0, 50, 10.0f, 0.2f, 0.5f, 1.2f},
                    DriveCase{"NegativeTorqueReverses", -350.0f, 0, 0, 0.0f, 5.0f, -5.0f, -4.9f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Consist, WheelsMaximumAngularVelocityCapsTheSpeedBothWays) {
  for (float torque : {5000.0f, -5000.0f}) {
    PhysicsFixture f;
    TrackSegment& track = f.Track("Line", StraightTrack({}, 2000.0f));
    Train train = f.MakeTrain({.cars = 2, .max_angular_velocity = 10.0f});
    // Index 5 is on the second car, which is not driven, so a trailing wheel limits the train too:
    // 8 rad/s * 0.5 m = 4 m/s.
    train.wheels[5]->SetMaxAngularVelocity(8.0f);  // the slowest wheel sets the cap
    train.driver->torque_nm = torque;
    // Midway along, so a run of 10 s at up to 4 m/s reaches neither end.
    train.consist->PlaceOnTrack(track, 1000.0f);
    f.Steps(StepsFor(10.0f));
    EXPECT_FLOAT_EQ(train.consist->Speed(), std::copysign(4.0f, torque));
    EXPECT_NEAR(glm::length(train.wheels[0]->AngularVelocity()), 8.0f, 1e-4f);
  }
}

TEST(Consist, OnAGradeGravityPullsItDownhill) {
  PhysicsFixture f;
  TrackSegment& slope = f.Track("Slope", SlopeTrack({}, 1000.0f, 20.0f));
  Train train = f.MakeTrain({.cars = 2});
  train.consist->PlaceOnTrack(slope, 500.0f);
  const float sine = 20.0f / std::sqrt(1000.0f * 1000.0f + 20.0f * 20.0f);
  Model model;
  for (int i = 0; i < StepsFor(5.0f); ++i)
    model.Step(-2800.0f * 9.81f * sine, 2800.0f, 0.0f);
  f.Steps(StepsFor(5.0f));
  EXPECT_NEAR(train.consist->Speed(), model.speed, 1e-3f);
  // Gravity's pull of 0.196 m/s^2 less 0.0098 of rolling resistance gives about -0.93 after 5 s.
  EXPECT_LT(train.consist->Speed(), -0.9f);
  // The cars sit on the slope, pitched along it.
  const Vec3 forward = train.cars[1]->Object().Forward();
  EXPECT_NEAR(forward.y, sine, 1e-4f);
}

// A parked train skips its drive while nothing about it changes; each change wakes it.
TEST(Consist, AParkedTrainMovesOnceSomethingChangesWhatDrivesIt) {
  struct Case {
    const char* name;
    bool slope;
    void (*change)(PhysicsFixture&, Train&);
  };
  const Case cases[] = {
      {"WheelTorque", false, [](PhysicsFixture&, Train& t) { t.driver->torque_nm = 350.0f; }},
      {"WheelsUncapped", true,
       [](PhysicsFixture&, Train& t) {
         for (Body* wheel : t.wheels)
           wheel->SetMaxAngularVelocity(10.0f);
       }},
      {"GravityTilted", false,
       [](PhysicsFixture& f, Train&) {
         f.World().Settings().gravity_mps2 = {0.0f, -9.81f, 2.0f};
       }},
      {"SpeedSet", false, [](PhysicsFixture&, Train& t) { t.consist->SetSpeed(3.0f); }},
  };
  for (const Case& c : cases) {
    PhysicsFixture f;
    TrackSegment& track = c.slope ? f.Track("Slope", SlopeTrack({}, 1000.0f, 20.0f))
                                  : f.Track("Line", StraightTrack({}, 1000.0f));
    // On the slope a wheel cap of 0 holds the speed at zero, since gravity's pull there exceeds
    // rolling resistance; raising the cap is then what sets the train off.
    Train train = f.MakeTrain({.cars = 2, .max_angular_velocity = c.slope ? 0.0f : 100.0f});
    train.consist->PlaceOnTrack(track, 500.0f);
    f.Steps(StepsFor(1.0f));
    const Vec3 parked = train.cars[0]->Object().Position();
    ASSERT_EQ(train.consist->Speed(), 0.0f) << c.name;
    c.change(f, train);
    f.Steps(StepsFor(1.0f));
    EXPECT_NE(train.consist->Speed(), 0.0f) << c.name;
    EXPECT_GT(glm::distance(train.cars[0]->Object().Position(), parked), 0.05f) << c.name;
  }
}

struct AnchorCase {
  const char* name;
  bool all_cars;
};

class AnchorTest : public testing::TestWithParam<AnchorCase> {};

TEST_P(AnchorTest, KinematicCarsStandStillUntilFreed) {
  PhysicsFixture f;
  TrackSegment& track = f.Track("Line", StraightTrack({}, 2000.0f));
  Train train = f.MakeTrain();
  train.driver->torque_nm = 2000.0f;
  train.consist->PlaceOnTrack(track, 300.0f);
  f.Steps(10);
  ASSERT_GT(train.consist->Speed(), 0.5f);

  // Without all_cars only the last car is held, and that one must stop the whole train.
  const size_t first = GetParam().all_cars ? 0 : train.cars.size() - 1;
  for (size_t i = first; i < train.cars.size(); ++i)
    train.cars[i]->SetKinematic(true);
  // Read after the cars are held but before another step, with the train last seen moving: the
  // stop must be immediate, not a slowing down.
  const float held_z = train.cars[0]->Object().Position().z;
  f.Steps(100);
  EXPECT_EQ(train.consist->Speed(), 0.0f);
  EXPECT_FLOAT_EQ(train.cars[0]->Object().Position().z, held_z);
  EXPECT_EQ(train.wheels[0]->Velocity(), Vec3(0.0f));
  EXPECT_EQ(train.cars.back()->Velocity(), Vec3(0.0f));

  for (Body* car : train.cars)
    car->SetKinematic(false);
  f.Steps(50);
  EXPECT_GT(train.cars[0]->Object().Position().z, held_z + 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Consist, AnchorTest,
                         testing::Values(AnchorCase{"AllCars", true}, AnchorCase{"OneCar", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Consist, StopsAtASegmentEndWithNoSolidWayOn) {
  PhysicsFixture f;
  TrackSegment& line = f.Track("Line", StraightTrack({}, 300.0f));
  TrackSegment& spur = f.Track("Spur", StraightTrack({{0, 0, 300}, kForward}, 100.0f));
  TrackSegment::Connect(line, spur);
  spur.SolidityCollider()->SetEnabled(false);
  Train train = f.MakeTrain();
  train.driver->torque_nm = 2000.0f;
  train.consist->PlaceOnTrack(line, 200.0f);
  f.Steps(StepsFor(20.0f));
  EXPECT_EQ(train.consist->Speed(), 0.0f);
  EXPECT_NEAR(train.cars[0]->Object().Position().z, 300.0f - 6.0f, 1e-3f);
  EXPECT_EQ(train.consist->FrontSegment(), &line);

  spur.SolidityCollider()->SetEnabled(true);  // the way on opens
  // Nothing restarts the train but the torque that is still applied; the front then crosses onto
  // the spur.
  f.Steps(StepsFor(2.0f));
  EXPECT_EQ(train.consist->FrontSegment(), &spur);
}

TEST(Consist, SnapsToTheNearestTrackWhenNotPlaced) {
  PhysicsFixture f;
  f.Track("Line", StraightTrack({}, 500.0f));
  Train train = f.MakeTrain({.cars = 2});
  train.root->SetPosition({1.5f, 0.8f, 100.0f});       // near the track, not on it
  train.root->SetRotation(EulerDegrees({0, 180, 0}));  // facing -z
  f.Steps(1);
  ASSERT_TRUE(train.consist->IsOnTrack());
  EXPECT_NEAR(glm::distance(train.cars[0]->Object().Position(), Vec3(0, 0, 100)), 0.0f, 1e-3f);
  EXPECT_NEAR(train.cars[1]->Object().Position().z, 113.0f, 1e-3f);  // behind, facing -z
  EXPECT_NEAR(train.cars[0]->Object().Forward().z, -1.0f, 1e-5f);
}

// A trunk splitting into a straight branch and a branch curving right, with a line before it.
struct Junction {
  TrackSegment* before;
  TrackSegment* trunk;
  TrackSegment* straight;
  TrackSegment* curve;
};

// Before runs from z = -300 to 0, Trunk from there to 300, where both branches start. Callers set
// which branch is solid before running a train.
Junction MakeJunction(PhysicsFixture& f) {
  Junction j;
  j.before = &f.Track("Before", StraightTrack({{0, 0, -300}, kForward}, 300.0f));
  j.trunk = &f.Track("Trunk", StraightTrack({}, 300.0f));
  j.straight = &f.Track("Straight", StraightTrack({{0, 0, 300}, kForward}, 400.0f));
  j.curve = &f.Track("Curve", ArcTrack({{0, 0, 300}, kForward}, 300.0f, 60.0f, TurnSide::kRight));
  TrackSegment::Connect(*j.before, *j.trunk);
  TrackSegment::Connect(*j.trunk, *j.straight);
  TrackSegment::Connect(*j.trunk, *j.curve);
  return j;
}

void SetSolid(TrackSegment& segment, bool solid) {
  segment.SolidityCollider()->SetEnabled(solid);
}

// Adds 6 m to get from the first car's centre to its front end. This suits travel along +z, and
// the step limit ends the loop if the train never gets there.
void RunUntilFrontPasses(PhysicsFixture& f, const Train& train, float front_z) {
  for (int i = 0; i < 10000 && train.cars[0]->Object().Position().z + 6.0f < front_z; ++i) {
    f.Steps(1);
  }
}

struct SwitchCase {
  const char* name;
  bool curve_solid_at_start;
  float switch_when_front_at_z;  // the junction is at z = 300; 0: never
  bool cars_end_on_curve;
};

class JunctionTest : public testing::TestWithParam<SwitchCase> {};

TEST_P(JunctionTest, EveryCarTakesTheBranchTheFrontTook) {
  const SwitchCase& c = GetParam();
  PhysicsFixture f;
  Junction j = MakeJunction(f);
  SetSolid(*j.straight, !c.curve_solid_at_start);
  SetSolid(*j.curve, c.curve_solid_at_start);
  Train train = f.MakeTrain();
  train.consist->PlaceOnTrack(*j.trunk, 200.0f);
  train.consist->SetSpeed(15.0f);
  if (c.switch_when_front_at_z > 0.0f) {
    RunUntilFrontPasses(f, train, c.switch_when_front_at_z);
    SetSolid(*j.straight, c.curve_solid_at_start);
    SetSolid(*j.curve, !c.curve_solid_at_start);
  }
  f.Steps(StepsFor(12.0f));  // ~180 m on: the whole train is past the junction
  TrackSegment& expected = c.cars_end_on_curve ? *j.curve : *j.straight;
  EXPECT_EQ(train.consist->FrontSegment(), &expected);
  for (Body* car : train.cars) {
    // On a 300 m radius the middle of an 8 m chord between bogies lies 4 * 4 / 600 = 0.027 m off
    // the curve, within this limit.
    EXPECT_LT(PhysicsFixture::OffTrack(expected, car->Object().Position()), 0.05f)
        << car->Object().Name();
  }
  // Stepping by 3 samples wheels 0, 3, 6 and 9, which covers the three cars and both bogie ends.
  for (size_t i = 0; i < train.wheels.size(); i += 3) {
    // Wheel centres sit 0.5 m above the line, which uses up most of the 0.6.
    EXPECT_LT(PhysicsFixture::OffTrack(expected, train.wheels[i]->Object().Position()), 0.6f);
  }
}

// The train is 38 m long: two spacings of 13 plus 12. With the front at 320 its tail is still at
// 282, so the switch is thrown between cars past z = 300 and cars yet to reach it. At 290 the
// front has still to choose.
INSTANTIATE_TEST_SUITE_P(
    Consist, JunctionTest,
    testing::Values(SwitchCase{"StraightSolid", false, 0.0f, false},
                    SwitchCase{"CurveSolid", true, 0.0f, true},
                    SwitchCase{"SwitchedBeforeTheFrontArrives", false, 290.0f, true},
                    SwitchCase{"SwitchedUnderTheMiddleOfTheTrain", false, 320.0f, false},
                    SwitchCase{"SwitchedBackUnderTheMiddle", true, 320.0f, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Consist, ReversesBackTheWayItCameThenStopsAtTheLineStart) {
  PhysicsFixture f;
  Junction j = MakeJunction(f);
  SetSolid(*j.straight, false);
  Train train = f.MakeTrain();
  train.consist->PlaceOnTrack(*j.trunk, 250.0f);
  train.consist->SetSpeed(15.0f);
  // 15 m/s for 8 s takes the front from 250 to about 370, so the whole 38 m train is on the curve.
  f.Steps(StepsFor(8.0f));
  ASSERT_EQ(train.consist->FrontSegment(), j.curve);

  // Reverse with the junction thrown the other way: the cars on the curve still come back on it.
  SetSolid(*j.straight, true);
  SetSolid(*j.curve, false);
  train.consist->SetSpeed(-15.0f);
  f.Steps(StepsFor(2.0f));
  EXPECT_LT(PhysicsFixture::OffTrack(*j.curve, train.cars[0]->Object().Position()), 0.05f);
  f.Steps(StepsFor(22.0f));  // back over the trunk into the line before it
  for (Body* car : train.cars) {
    EXPECT_LT(std::abs(car->Object().Position().x), 1e-3f);
    EXPECT_LT(car->Object().Position().z, 300.0f);
  }
  EXPECT_LT(train.cars.back()->Object().Position().z, 0.0f);

  f.Steps(StepsFor(40.0f));  // the line before has no way back: the tail stops at its start
  EXPECT_EQ(train.consist->Speed(), 0.0f);
  EXPECT_NEAR(train.cars.back()->Object().Position().z, -300.0f + 6.0f, 1e-3f);
  EXPECT_NEAR(train.cars[0]->Object().Forward().z, 1.0f, 1e-5f);  // still facing forward

  // Forward again: the front chooses afresh at the junction, now thrown to the straight.
  train.consist->SetSpeed(15.0f);
  // The front starts from -300 + 38 = -262 and has 562 m to the junction; 45 s covers about 665 m
  // after rolling resistance.
  f.Steps(StepsFor(45.0f));
  EXPECT_EQ(train.consist->FrontSegment(), j.straight);
}

TEST(Consist, WheelsTurnVisiblyWithTheSpeed) {
  PhysicsFixture f;
  TrackSegment& track = f.Track("Line", StraightTrack({}, 2000.0f));
  Train train = f.MakeTrain({.cars = 1});
  train.consist->PlaceOnTrack(track, 300.0f);
  // A quarter turn rolls 0.25 * pi m at the 0.5 m radius, spread here over 25 steps.
  train.consist->SetSpeed(0.25f * glm::pi<float>() / 25.0f / kDt);  // a quarter turn in 25 steps
  f.Steps(25);
  // Rolling forward turns the wheel's top forward: its local up swings towards +z.
  const Vec3 up = train.wheels[0]->Object().Rotation() * kUp;
  EXPECT_NEAR(up.z, 1.0f, 2e-2f);
}

}  // namespace
}  // namespace sw::test
