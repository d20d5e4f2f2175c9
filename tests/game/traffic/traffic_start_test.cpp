/*
 * Starts traffic in a small scene and checks when and how far each kind of mover goes. A test
 * either enters a start volume through the engine car's trigger handler or sets a mover going
 * itself, then runs frames and compares positions, flags or spin. The game state is a global that
 * the scene's base constructor sets to GamePlay, so a test that needs another state sets it after
 * building its scene.
 */
#include "game/traffic/train_ai_enable_on_trigger.h"

#include <gtest/gtest.h>

#include "game/traffic/ai_way_point_movement.h"
#include "game/traffic/follow_train.h"
#include "game/traffic/train_ai.h"
#include "game/train/train_collision_handler.h"
#include "game/train/trigger_properties_for_train.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "tests/game/traffic/traffic_fixture.h"

namespace game::test {
namespace {

using sw::Vec3;

// An engine car's trigger handler and AI start volumes that it can be made to enter, as the
// physics does when the car drives into one.
struct StartScene : TrafficScene {
  TrainCollisionHandler* engine_car = nullptr;

  StartScene() {
    engine_car = &Make("EngineCar").AddComponent<TrainCollisionHandler>();
    engine_car->IsEngine = true;
  }

  TrainAIEnableOnTrigger& AddVolume(const std::string& name, eTRIGGER_STATE kind) {
    sw::SceneObject& volume = Make(name);
    volume.AddComponent<TriggerPropertiesForTrain>().mTriggerState = kind;
    volume.AddComponent<sw::Collider>(Vec3(6, 4, 2), Vec3(0.0f), true);
    return volume.AddComponent<TrainAIEnableOnTrigger>();
  }

  // Hands the volume's collider straight to the handler, so no car has to be driven into it. The
  // handler has run by the time this returns, and a test can check for an immediate start without
  // running a frame.
  void Enter(TrainAIEnableOnTrigger& volume) {
    engine_car->OnTriggerEnter(*volume.Object().GetComponent<sw::Collider>());
  }

  // The waypoints are objects of their own, not children of the train, so they stay put while it
  // moves. The train is left unstarted; the caller sets mb_IsStart or names the train in a volume.
  AIWayPointMovement& MakeWaypointTrain(const std::vector<Vec3>& points) {
    AIWayPointMovement& train = Make("WaypointTrain").AddComponent<AIWayPointMovement>();
    for (size_t i = 0; i < points.size(); ++i) {
      sw::SceneObject& waypoint = Make("Rail_" + std::to_string(i));
      waypoint.SetPosition(points[i]);
      train._WayPoints.emplace_back(&waypoint);
    }
    return train;
  }
};

TEST(TrafficStart, MoversBelowOneSecondOfDelayStartAtOnceAndTheOthersAfterTheirDelay) {
  StartScene s;
  PathManager& road = s.MakePath("Road", {{0, 0, 0}, {0, 0, 50}});
  TrainAIEnableOnTrigger& volume = s.AddVolume("CarStart", eTRIGGER_STATE::AICarStart);
  hoMove& soon = s.MakeMover("Soon", road);
  soon.delaytime = 0.9f;
  hoMove& later = s.MakeMover("Later", road);
  // 0.9 and 1.0 lie on either side of the one-second limit: the first delay is ignored, the second
  // is waited out in full.
  later.delaytime = 1.0f;
  volume._CarsAIScript = {&soon, &later};

  s.backend.RunFrames(3);
  s.Enter(volume);
  EXPECT_TRUE(soon.IsMoving());
  EXPECT_FALSE(later.IsMoving());
  s.backend.RunFor(0.5);
  s.engine.Time().SetTimeScale(0.0f);  // the delay runs on game time
  s.backend.RunFor(2.0);
  s.engine.Time().SetTimeScale(1.0f);
  // Game time is now 0.5 + 0.45 = 0.95 s, as the two seconds at time scale 0 add nothing, so the
  // 1.0 s delay is still running. The 0.1 s below brings it to 1.05 s. A delay on real time would
  // have ended during the freeze.
  s.backend.RunFor(0.45);
  EXPECT_FALSE(later.IsMoving());
  s.backend.RunFor(0.1);
  EXPECT_TRUE(later.IsMoving());
}

TEST(TrafficStart, AVolumeNamingAWaypointTrainStartsOnlyThatTrain) {
  StartScene s;
  // The path lies at x 20, away from the car at the origin, so a car put on its path by mistake
  // would fail the position check.
  PathManager& road = s.MakePath("Road", {{20, 0, 0}, {20, 0, 50}});
  TrainAIEnableOnTrigger& volume = s.AddVolume("TrainStart", eTRIGGER_STATE::AITrainStart);
  AIWayPointMovement& train = s.MakeWaypointTrain({{0, 0, 0}, {0, 0, 100}});
  hoMove& car = s.MakeMover("Car", road);
  volume._TrainAIScript = &train;
  // The volume names both a train and a car, which is what makes the car's standing still
  // meaningful.
  volume._CarsAIScript = {&car};

  s.Enter(volume);
  s.backend.RunFor(1.0);
  EXPECT_TRUE(train.mb_IsStart);
  EXPECT_GT(train.Object().Position().z, 1.0f);
  EXPECT_FALSE(car.IsMoving());
  EXPECT_EQ(car.Object().Position(), Vec3(0.0f));
}

TEST(TrafficStart, ACurveVolumeSwitchesOnThePhysicsTrainsTorqueAboutEachWheelsOwnAxle) {
  StartScene s;
  TrainAIEnableOnTrigger& volume = s.AddVolume("Curve", eTRIGGER_STATE::AICurveTrigger);
  sw::SceneObject& wheel = s.Make("Wheel");
  // With this turn, torque about the world's x axis would give no spin along wheel.Right() and
  // fail the check at the end.
  wheel.SetRotation(sw::EulerDegrees({0, 90, 0}));  // its own x axis is not the world's
  sw::Body& body = wheel.AddComponent<sw::Body>();
  body.SetUseGravity(false);
  body.SetAngularDrag(0.0f);
  Train_ai& drive = s.Make("AITrain").AddComponent<Train_ai>();
  drive._WheelRigidBodys = {&body};
  drive._iConstantForMoveVelocity = 2;
  // Off at first, so the half second before the entry must leave the wheel at rest and the spin
  // seen later comes from the volume.
  drive.SetEnabled(false);
  volume.TrainAi = &drive;

  s.backend.RunFor(0.5);
  EXPECT_EQ(body.AngularVelocity(), Vec3(0.0f));
  s.Enter(volume);
  EXPECT_TRUE(drive.Enabled());
  s.backend.RunFor(0.5);
  const Vec3 spin = body.AngularVelocity();
  const Vec3 axle = wheel.Right();
  EXPECT_GT(glm::dot(spin, axle), 0.1f);
  // Taking away the part of the spin along the axle leaves the spin about other axes, which must
  // be nearly zero.
  EXPECT_NEAR(glm::length(spin - axle * glm::dot(spin, axle)), 0.0f, 1e-3f);
}

class WaypointTrainHold : public testing::TestWithParam<eGAME_STATE> {};

TEST_P(WaypointTrainHold, StandsStillOutsidePlayAndGoesOnWhenPlayResumes) {
  StartScene s;
  AIWayPointMovement& train = s.MakeWaypointTrain({{0, 0, 0}, {0, 0, 100}});
  train.mb_IsStart = true;
  s.backend.RunFor(1.0);
  const Vec3 held = train.Object().Position();
  EXPECT_NEAR(held.z, 2.0f, 0.05f);
  GlobalVariables::mGameState = GetParam();
  s.backend.RunFor(1.0);
  // Exact equality: not one frame of movement is allowed while the state holds the train, although
  // mb_IsStart stays true.
  EXPECT_EQ(train.Object().Position(), held);
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  s.backend.RunFor(1.0);
  // The train goes on from where it stood. Had it made up for the second spent waiting, it would
  // be near held.z + 4.
  EXPECT_NEAR(train.Object().Position().z, held.z + 2.0f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(States, WaypointTrainHold,
                         testing::Values(eGAME_STATE::Station, eGAME_STATE::Pause,
                                         eGAME_STATE::Instruction, eGAME_STATE::LevelComplete,
                                         eGAME_STATE::LevelFailed));

TEST(WaypointTrain, ARadiusWiderThanTheSpacingSkipsOneWaypointPerFrame) {
  StartScene s;
  AIWayPointMovement& train =
      s.MakeWaypointTrain({{0, 0, 0}, {0, 0, 0.5f}, {0, 0, 1}, {0, 0, 1.5f}, {0, 0, 10}});
  train._fWayPointRadius = 2.0f;
  train.mb_IsOrientToPath = true;
  train.Object().SetPosition({1, 0, 0});
  train.mb_IsStart = true;
  std::vector<int32_t> ids;
  for (int i = 0; i < 6; ++i) {
    s.backend.RunFrames(1);
    ids.push_back(train.waypointID);
  }
  // From about (1, 0, 0) the first four waypoints are 1.0, 1.12, 1.41 and 1.80 away, all within
  // the radius of 2, yet the index rises by just one a frame. The last is about 10 away, so the
  // index stays at 4.
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3, 4, 4, 4}));
  // The last waypoint lies in direction (-1, 0, 10), whose unit z is 10 / sqrt(101), about 0.995,
  // so a train facing it passes.
  EXPECT_GT(train.Object().Forward().z, 0.99f);
}

TEST(WaypointTrain, StopsOnTheLastWaypointWithoutOvershooting) {
  StartScene s;
  AIWayPointMovement& train = s.MakeWaypointTrain({{0, 0, 0.5f}, {0, 0, 1.0f}});
  train.mf_Speed = 50.0f;
  train.mb_IsStart = true;
  s.backend.RunFrames(30);
  EXPECT_EQ(train.Object().Position(), Vec3(0, 0, 1.0f));
  // Index 1 is the last of the two waypoints; arriving must not push it past the end of the list.
  EXPECT_EQ(train.waypointID, 1);
}

TEST(TrafficDuringStationStop, OnlyTheWaypointTrainWaits) {
  StartScene s;
  GlobalVariables::mGameState = eGAME_STATE::Station;
  AIWayPointMovement& train = s.MakeWaypointTrain({{0, 0, 0}, {0, 0, 100}});
  train.mb_IsStart = true;
  PathManager& road = s.MakePath("Road", {{5, 0, 0}, {5, 0, 50}});
  hoMove& car = s.MakeMover("Car", road);
  car.StartMove();
  sw::Body& wheel = s.Make("Wheel").AddComponent<sw::Body>();
  wheel.SetUseGravity(false);
  Train_ai& drive = s.Make("AITrain").AddComponent<Train_ai>();
  drive._WheelRigidBodys = {&wheel};
  drive._iConstantForMoveVelocity = 1;

  s.backend.RunFor(1.0);
  EXPECT_EQ(train.Object().Position(), Vec3(0.0f));
  EXPECT_GT(car.Object().Position().z, 4.0f);
  EXPECT_GT(wheel.AngularVelocity().x, 0.1f);
}

TEST(TrailingFollower, ClosesAFifthOfTheGapToTenMetresBehindTheTrainEachStep) {
  StartScene s;
  s.backend.SetFrameLength(sw::Clock::kPhysicsStep_s);  // one step a frame
  sw::SceneObject& train = s.Make("Train");
  train.SetPosition({4, 7, 60});
  followTrain& follower = s.Make("Chaser").AddComponent<followTrain>();
  follower.Object().SetPosition({-6, 1, 0});
  follower.Mytrain = &train;

  s.backend.RunFrames(1);
  const Vec3 after_one = follower.Object().Position();
  // The goal is (4, 1, 50): the train's x, the follower's own height and 10 behind the train's z.
  // The gap is 10 in x and 50 in z, so one step gives x -4 and z 10.
  EXPECT_NEAR(after_one.x, -6.0f + 0.2f * 10.0f, 1e-4f);
  EXPECT_NEAR(after_one.y, 1.0f, 1e-6f);
  EXPECT_NEAR(after_one.z, 0.2f * 50.0f, 1e-4f);
  // Each step leaves 0.8 of the gap. It began at about 51, so after 101 steps it is far below the
  // tolerance.
  s.backend.RunFrames(100);
  EXPECT_NEAR(glm::distance(follower.Object().Position(), Vec3(4, 1, 50)), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace game::test
