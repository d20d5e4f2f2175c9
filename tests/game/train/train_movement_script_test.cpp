#include "game/train/train_movement_script.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/light.h"
#include "tests/game/train/train_fixture.h"

namespace game::test {
namespace {

using sw::Body;
using sw::SceneObject;
using sw::Vec3;

constexpr float kDt = sw::Clock::kPhysicsStep_s;
constexpr float kRolling_mps = 0.001f * 9.81f * kDt;  // rolling resistance, per step

// Two wheel bodies floating free (no rail, no gravity) three levels below a train root, so a
// velocity set on wheel 0 is exactly what the train measures.
struct FreeWheelRig {
  sw::test::EngineFixture f;
  GamePlayManager* manager = nullptr;
  TrainMovementScript* movement = nullptr;
  Body* wheels[2] = {};

  FreeWheelRig() {
    ResetRunStatics();
    f.backend.SetFrameLength(kDt);
    manager = &TrainScene::MakeManager(f.engine);
    SceneObject& root = f.Make("Train");
    root.SetPosition({0.0f, 100.0f, 0.0f});
    SceneObject& bogie = f.Make("Bogie", &f.Make("Car", &root));
    for (Body*& wheel : wheels) {
      wheel = &f.Make("Wheel", &bogie).AddComponent<Body>();
      wheel->SetUseGravity(false);
    }
    movement = &root.AddComponent<TrainMovementScript>();
    movement->_iConstantForMoveVelocity = TrainScene::kTorqueConstant;
    movement->_fMaxSpeedOfTrain = TrainScene::kMaxSpeed;
    for (Body* wheel : wheels)
      movement->_WheelRigidBodys.emplace_back(wheel);
  }
};

struct MeasureCase {
  const char* name;
  Vec3 velocity;  // chosen so that the squared magnitude is exact in floats
  float speed;
  float forward_rate;
};

constexpr float kFromRest = TrainMovementScript::kForwardEaseFromRest;
constexpr float kRolling = TrainMovementScript::kForwardEase;
constexpr float kAtSpeed = TrainMovementScript::kForwardEaseAtSpeed;

class SpeedMeasureTest : public testing::TestWithParam<MeasureCase> {};

TEST_P(SpeedMeasureTest, SpeedIsAFifthOfTheTruncatedSquareAndPicksTheSmoothingRate) {
  const MeasureCase& c = GetParam();
  FreeWheelRig rig;
  rig.manager->f_DiffInSpeed = 1.0f;
  rig.wheels[0]->SetVelocity(c.velocity);
  rig.f.backend.RunFrames(1);

  EXPECT_EQ(rig.movement->m_fTrainSpeed, c.speed);
  EXPECT_FLOAT_EQ(rig.movement->dragSpeed, c.forward_rate);
  // Smoothed once per driven wheel: two steps of the lerp from 0 towards the full torque.
  const double t = static_cast<double>(c.forward_rate) * kDt;
  EXPECT_NEAR(rig.movement->_fTrainMoveVelocity,
              TrainScene::kTorqueConstant * (1.0 - (1.0 - t) * (1.0 - t)), 1e-2);
}

INSTANTIATE_TEST_SUITE_P(
    Train, SpeedMeasureTest,
    testing::Values(MeasureCase{"JustBelow5ReadsZero", {1.0f, 1.9975f, 0.0f}, 0.0f, kFromRest},
                    MeasureCase{"Exactly5ReadsOne", {1.0f, 2.0f, 0.0f}, 1.0f, kFromRest},
                    MeasureCase{"24ReadsFour", {2.0f, 2.0f, 4.0f}, 4.0f, kFromRest},
                    MeasureCase{"25ReadsFive", {3.0f, 4.0f, 0.0f}, 5.0f, kRolling},
                    MeasureCase{"200ReadsForty", {10.0f, 10.0f, 0.0f}, 40.0f, kRolling},
                    MeasureCase{"209ReadsFortyOne", {10.0f, 10.0f, 3.0f}, 41.0f, kAtSpeed}),
    [](const auto& info) { return std::string(info.param.name); });

// The train rolls along the track at `start_mps` with the smoothed drive torque already at 20000.
struct DriveCase {
  const char* name;
  float throttle;
  float start_mps;
  int direction;
  bool accelerates;
};

class ThrottleTest : public testing::TestWithParam<DriveCase> {};

TEST_P(ThrottleTest, TorqueOnlyBelowTheThrottleCap) {
  const DriveCase& c = GetParam();
  TrainScene s;
  LevelEnabler::TrainDirection = c.direction;
  s.manager->f_DiffInSpeed = c.throttle;
  s.movement->_fTrainMoveVelocity = 20000.0f;
  s.train.consist->SetSpeed(c.start_mps);
  GlobalVariables::mGameState = eGAME_STATE::Station;  // one step for the wheels to read the speed
  s.Steps(1);
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  const float before = std::abs(s.train.consist->Speed());
  s.Steps(10);

  EXPECT_FLOAT_EQ(s.movement->currentMaxSpeed,
                  std::clamp(c.throttle, 0.0f, 1.0f) * TrainScene::kMaxSpeed);
  const float coasting = before - 10 * kRolling_mps;
  if (c.accelerates) {
    EXPECT_GT(std::abs(s.train.consist->Speed()), coasting + 0.1f);
  } else {
    EXPECT_NEAR(std::abs(s.train.consist->Speed()), coasting, 1e-4f);
  }
  // Withheld or not, the smoothed torque keeps following its target.
  const float target = c.direction == 1 ? c.throttle * TrainScene::kTorqueConstant
                                        : c.throttle * 0.5f * TrainScene::kTorqueConstant;
  EXPECT_EQ(s.movement->fTrainMaximumTorque, target);
  EXPECT_LT(std::abs(s.movement->_fTrainMoveVelocity - target), std::abs(20000.0f - target));
}

INSTANTIATE_TEST_SUITE_P(
    Train, ThrottleTest,
    testing::Values(DriveCase{"ZeroThrottleCoasts", 0.0f, 5.0f, 1, false},
                    DriveCase{"NegativeThrottleCoasts", -0.5f, 5.0f, 1, false},
                    // Half throttle caps at speed 50: 17 m/s reads 57, 10 m/s reads 20.
                    DriveCase{"HalfThrottleAboveTheCapCoasts", 0.5f, 17.0f, 1, false},
                    DriveCase{"HalfThrottleBelowTheCapDrives", 0.5f, 10.0f, 1, true},
                    DriveCase{"ReverseBelowTheCapDrives", 0.5f, -3.0f, -1, true},
                    DriveCase{"ReverseAboveTheCapCoasts", 0.5f, -17.0f, -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Train, ReverseRestingIsHeldBelowSpeedFive) {
  TrainScene s;
  LevelEnabler::TrainDirection = -1;
  LevelEnabler::ReverseDone = true;
  s.manager->f_DiffInSpeed = 0.001f;  // a gentle pull: it creeps up to speed 5
  ASSERT_TRUE(s.StepUntil([&] { return s.movement->m_fTrainSpeed >= 5.0f; }, 2000));
  EXPECT_FLOAT_EQ(s.movement->dragSpeed, TrainMovementScript::kReverseEaseHeld);
  s.Steps(200);
  EXPECT_LE(s.movement->m_fTrainSpeed, 5.0f);  // 5 is reached once, then only coasting
  EXPECT_LT(s.train.consist->Speed(), 0.0f);
}

TEST(Train, BrakingAppliesTheSameTorqueWhateverTheDirection) {
  float speeds[2];
  for (int direction : {1, -1}) {
    TrainScene s;
    LevelEnabler::TrainDirection = direction;
    s.manager->mb_IsBreak = true;
    s.manager->f_DiffInSpeed = 1.0f;
    s.train.consist->SetSpeed(3.0f);
    s.Steps(20);
    EXPECT_EQ(s.movement->_fTrainMoveVelocity, -5.0f);
    // -5 N m on each of the four driven wheels of radius 0.5 m, against 2800 kg.
    const float model = 3.0f - 20 * (40.0f / 2800.0f * kDt + kRolling_mps);
    EXPECT_NEAR(s.train.consist->Speed(), model, 1e-4f);
    speeds[direction == 1 ? 0 : 1] = s.train.consist->Speed();
  }
  EXPECT_EQ(speeds[0], speeds[1]);
}

bool AllCarsKinematic(const TrainScene& s, bool kinematic) {
  for (Body* car : s.train.cars) {
    if (car->IsKinematic() != kinematic) return false;
  }
  return true;
}

// Brakes at walking pace until the displayed speed has been 0 with the brake sampled.
void BrakeToRest(TrainScene& s) {
  s.manager->mb_IsBreak = true;
  s.train.consist->SetSpeed(1.0f);
  s.Steps(3);
}

TEST(Train, BrakingToRestFreezesUntilTheThrottleIsPressed) {
  TrainScene s;
  s.Steps(3);
  EXPECT_TRUE(AllCarsKinematic(s, false));  // at rest without the brake: free to start
  BrakeToRest(s);
  EXPECT_TRUE(TrainMovementScript::InfreezeState);
  EXPECT_TRUE(AllCarsKinematic(s, true));
  EXPECT_FALSE(s.train.wheels[0]->IsKinematic());  // only the root's direct children

  // Releasing the brake and opening the throttle does not move a frozen train.
  s.manager->mb_IsBreak = false;
  s.manager->f_DiffInSpeed = 1.0f;
  s.movement->_fTrainMoveVelocity = 20000.0f;
  s.Steps(50);
  EXPECT_EQ(s.train.consist->Speed(), 0.0f);
  EXPECT_TRUE(AllCarsKinematic(s, true));

  s.movement->UnfreezeeTrain();
  EXPECT_FALSE(TrainMovementScript::InfreezeState);
  EXPECT_TRUE(AllCarsKinematic(s, false));
  s.Steps(50);
  EXPECT_GT(s.train.consist->Speed(), 0.5f);
}

TEST(Train, AFreezeLeftByTheLastRunHoldsOffTheNextFreezeUntilTheThrottleIsPressed) {
  {
    TrainScene first_run;
    BrakeToRest(first_run);
    ASSERT_TRUE(TrainMovementScript::InfreezeState);
  }
  TrainScene s;
  TrainMovementScript::InfreezeState = true;  // what the last run left; the fixture resets it
  BrakeToRest(s);
  EXPECT_TRUE(AllCarsKinematic(s, false));

  s.movement->UnfreezeeTrain();
  BrakeToRest(s);
  EXPECT_TRUE(AllCarsKinematic(s, true));
}

TEST(Train, TheFirstTrainKeepsInstanceAndALaterOneClaimsItOnceItIsGone) {
  TrainScene s;
  SceneObject& second = s.Make("SecondTrain");
  second.AddComponent<TrainMovementScript>();
  s.Steps(1);
  EXPECT_EQ(TrainMovementScript::Instance.Get(), s.movement);

  s.train.root->Destroy();
  s.Steps(1);
  SceneObject& third = s.Make("ThirdTrain");
  TrainMovementScript& replacement = third.AddComponent<TrainMovementScript>();
  EXPECT_EQ(TrainMovementScript::Instance.Get(), &replacement);
}

TEST(Train, StartsWithLightsOffAndLimitTenAndHaltedStatesReleaseTheEngineBody) {
  TrainScene s;
  sw::Light& lamp = s.Make("HeadLamp", s.train.root).AddComponent<sw::Light>();
  s.movement->_TrainLights.emplace_back(&lamp);
  s.train.cars[0]->SetConstraints(sw::BodyConstraints::kFreezeRotation);
  GlobalVariables::mGameState = eGAME_STATE::InitialDelay;
  s.movement->_fTrainMoveVelocity = 123.0f;
  s.Steps(1);

  EXPECT_FALSE(lamp.Enabled());
  EXPECT_EQ(s.movement->m_iSpeedLimiterValue, 10);
  EXPECT_EQ(s.limit_text->String(), "10");
  EXPECT_TRUE(s.movement->ISKinematic);
  EXPECT_EQ(s.train.cars[0]->Constraints(), sw::BodyConstraints::kNone);
  EXPECT_EQ(s.movement->_fTrainMoveVelocity, 0.0f);

  s.movement->SetLights(true);
  EXPECT_TRUE(lamp.Enabled());
  GlobalVariables::mGameState = eGAME_STATE::Pause;
  s.Steps(1);
  EXPECT_FALSE(s.movement->ISKinematic);
}

TEST(Train, CrashFreesTheListedBodiesOnlyFromConstraintsAndRail) {
  TrainScene s;
  for (Body* car : s.train.cars)
    car->SetConstraints(sw::BodyConstraints::kFreezeAll);
  s.movement->OnCollisionDisableLimits();  // an empty list does nothing
  EXPECT_EQ(s.train.cars[1]->Constraints(), sw::BodyConstraints::kFreezeAll);
  s.movement->_rigidBodiesToRemoveConsrtrain.emplace_back(s.train.cars[1]);
  s.movement->OnCollisionDisableLimits();
  EXPECT_EQ(s.train.cars[0]->Constraints(), sw::BodyConstraints::kFreezeAll);
  EXPECT_EQ(s.train.cars[1]->Constraints(), sw::BodyConstraints::kNone);
  EXPECT_TRUE(s.train.cars[0]->IsOnRail());
  EXPECT_FALSE(s.train.cars[1]->IsOnRail());  // free to tip and roll
}

// The stop check: a long armed zone around the train, the train creeping at `speed_mps`.
struct StopCase {
  const char* name;
  float speed_mps;
  bool stops;
};

class StationStopTest : public testing::TestWithParam<StopCase> {};

TEST_P(StationStopTest, StopsOnlyWithSpeedZeroAndTheFirstWheelNearlyStill) {
  const StopCase& c = GetParam();
  TrainScene s;
  Volume zone = s.AddVolume("StationStop", 300.0f, eTRIGGER_STATE::StationStop, nullptr, 200.0f);
  s.train.consist->SetSpeed(c.speed_mps);
  s.Steps(30);

  TrainCollisionHandler& engine = *s.handlers[0];
  if (c.stops) {
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Station);
    EXPECT_FALSE(engine.mb_IsStationTriggered);
    EXPECT_FALSE(zone.collider->Enabled());
  } else {
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
    EXPECT_TRUE(engine.mb_IsStationTriggered);
    EXPECT_TRUE(zone.collider->Enabled());
  }
}

INSTANTIATE_TEST_SUITE_P(Train, StationStopTest,
                         testing::Values(StopCase{"AtRest", 0.0f, true},
                                         StopCase{"CreepingAtOne", 0.995f, true},
                                         StopCase{"CreepingAt1_2", 1.2f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Train, RollingThroughTheStopZoneSwitchesItOff) {
  TrainScene s;
  Volume zone = s.AddVolume("StationStop", 310.0f, eTRIGGER_STATE::StationStop);
  s.train.consist->SetSpeed(3.0f);
  ASSERT_TRUE(s.StepUntil([&] { return s.handlers[0]->mb_IsStationTriggered; }));
  ASSERT_TRUE(s.StepUntil([&] { return s.RearZ() > 312.0f; }));
  EXPECT_FALSE(s.handlers[0]->mb_IsStationTriggered);
  EXPECT_FALSE(zone.collider->Enabled());

  s.train.consist->SetSpeed(0.0f);  // stopping just beyond registers nothing
  s.Steps(20);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
}

// One compartment's doors around the origin of a car.
struct DoorRig {
  Doors doors;
  SceneObject* lf;
  SceneObject* lb;
  SceneObject* rf;
  SceneObject* rb;

  explicit DoorRig(TrainScene& s) {
    SceneObject& car = s.train.cars[0]->Object();
    lf = &s.Make("DoorLF", &car);
    lb = &s.Make("DoorLB", &car);
    rf = &s.Make("DoorRF", &car);
    rb = &s.Make("DoorRB", &car);
    doors = {lf, lb, rf, rb};
    s.movement->_CompartmentDoors.push_back(doors);
    s.movement->_fDoorOpenXVal = 0.2f;
    s.movement->_fDoorOpenZVal = 0.5f;
  }
};

void ExpectAt(const SceneObject* door, Vec3 local) {
  EXPECT_NEAR(glm::distance(door->LocalPosition(), local), 0.0f, 1e-4f) << door->Name();
}

TEST(Train, DoorsOfThePlatformSideGlideByTheOffsetFromWhereTheyAre) {
  TrainScene s;
  GlobalVariables::mGameState = eGAME_STATE::Station;
  s.movement->doorOpenTimer = 0.4f;
  DoorRig rig(s);

  // At start the doors open on the left, the default side, linearly over the timer.
  s.Steps(10);  // 0.2 s: half way
  ExpectAt(rig.lf, {-0.1f, 0, 0.25f});
  ExpectAt(rig.lb, {-0.1f, 0, -0.25f});
  s.Steps(15);
  ExpectAt(rig.lf, {-0.2f, 0, 0.5f});
  ExpectAt(rig.lb, {-0.2f, 0, -0.5f});
  ExpectAt(rig.rf, {0, 0, 0});
  ExpectAt(rig.rb, {0, 0, 0});

  s.movement->CloseDoor();
  s.Steps(25);
  ExpectAt(rig.lf, {0, 0, 0});
  ExpectAt(rig.lb, {0, 0, 0});

  // A platform on the right moves only the right doors; two openings move them twice as far.
  s.manager->mb_IsStationLeftSide = false;
  s.movement->OpenDoor();
  s.Steps(25);
  s.movement->OpenDoor();
  s.Steps(25);
  ExpectAt(rig.rf, {0.4f, 0, 1.0f});
  ExpectAt(rig.rb, {0.4f, 0, -1.0f});
  ExpectAt(rig.lf, {0, 0, 0});
  s.movement->CloseDoor();
  s.Steps(25);
  ExpectAt(rig.rf, {0.2f, 0, 0.5f});
  ExpectAt(rig.rb, {0.2f, 0, -0.5f});
}

}  // namespace
}  // namespace game::test
