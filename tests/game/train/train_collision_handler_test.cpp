/*
 * Drives a two-car train along a straight track into trigger boxes and solid obstacles, then
 * checks how the cars' handlers changed the manager, the motion script, the HUD text and the
 * static game state. The helpers set a speed and step physics until the engine's box reaches or
 * clears a z position, so each expectation is read at a known place relative to a volume. Volumes
 * act through the engine's handler alone, while solid contacts count for either car. Building a
 * TrainScene resets most of the static run state, so a test that needs another game state or
 * direction sets it after the scene exists.
 */
#include "game/train/train_collision_handler.h"

#include <gtest/gtest.h>

#include "game/camera/train_static_camera.h"
#include "game/train/instruction_trigger_script.h"
#include "game/train/train_signal_controller.h"
#include "tests/game/train/train_fixture.h"

namespace game::test {
namespace {

using sw::SceneObject;
using sw::Vec3;

constexpr float kCruise_mps = 10.0f;

// The engine car's box ends 0.1 m short of the car's ends.
float EngineFrontZ(const TrainScene& s) {
  return s.FrontZ() - 0.1f;
}
float EngineRearZ(const TrainScene& s) {
  return s.train.cars[0]->Object().Position().z - TrainScene::kBoxHalfLength_m;
}

// Runs until the engine's box has wholly passed z (forwards), or wholly come back over it.
void PassForward(TrainScene& s, float z_m) {
  // The speed is set again on every call because rolling resistance, or braking after a crash,
  // would otherwise carry over from the previous leg.
  s.train.consist->SetSpeed(kCruise_mps);
  // A default volume is 2 m long, so its far face is at z + 1 and the 1.5 m margin leaves the box
  // 0.5 m clear, enough for the exit event to have been delivered. A failed ASSERT here ends only
  // this helper, not the calling test.
  ASSERT_TRUE(s.StepUntil([&] { return EngineRearZ(s) > z_m + 1.5f; }));
}
void PassBackward(TrainScene& s, float z_m) {
  s.train.consist->SetSpeed(-kCruise_mps);
  // When reversing, the front of the box is the last part to leave, so that end decides when the
  // volume is behind the engine.
  ASSERT_TRUE(s.StepUntil([&] { return EngineFrontZ(s) < z_m - 1.5f; }));
}
// Stops with the engine's nose about 1 m inside a default volume centred at z_m, since its near
// face is at z_m - 1. The engine is still overlapping it, so entry effects can be checked before
// any exit effect.
void ReachForward(TrainScene& s, float z_m) {
  s.train.consist->SetSpeed(kCruise_mps);
  ASSERT_TRUE(s.StepUntil([&] { return EngineFrontZ(s) > z_m; }));
  s.Steps(1);  // the events of the step that got there
}

TEST(TriggerDispatch, TheLastSpeedLimitEnteredIsTheTrainsAndTheHuds) {
  TrainScene s;
  s.AddVolume("Limit30", 310.0f, eTRIGGER_STATE::SpeedLimiter).trigger->SpeedLimit = 30;
  s.AddVolume("Limit60", 330.0f, eTRIGGER_STATE::SpeedLimiter).trigger->SpeedLimit = 60;
  // The nose is just past 310 and the second volume begins at 329, so only the 30 limit can have
  // been entered.
  ReachForward(s, 310.0f);
  EXPECT_EQ(s.movement->m_iSpeedLimiterValue, 30);
  EXPECT_EQ(s.limit_text->String(), "30");
  PassForward(s, 330.0f);
  EXPECT_EQ(s.movement->m_iSpeedLimiterValue, 60);
  EXPECT_EQ(s.limit_text->String(), "60");
  // The handler keeps the last volume's script after leaving it; the engine's rear is beyond 331.5
  // by now.
  EXPECT_EQ(s.handlers[0]->_TriggerScript->SpeedLimit, 60);
}

TEST(TriggerDispatch, AHornZoneOpensOnEntryAndChargesASilentPassOnceOnExit) {
  TrainScene s;
  // A starting balance makes the penalty visible: 500 less one charge of 100 gives 400. A second
  // charge, for example from the wagon's exit, would give 300.
  s.manager->mi_XPPoint = 500;
  Volume horn = s.AddVolume("HornZone", 310.0f, eTRIGGER_STATE::Horn);
  ReachForward(s, 310.0f);
  EXPECT_TRUE(s.manager->mb_HornEnabled);
  // The engine's rear ends beyond 401.5 and the wagon's about 13 m behind it, which is still far
  // past the zone's end at 311.
  PassForward(s, 400.0f);  // the wagon passes it too
  EXPECT_FALSE(s.manager->mb_HornEnabled);
  EXPECT_EQ(s.manager->mi_XPPoint, 400);
  EXPECT_FALSE(horn.object->IsActiveSelf());
}

TEST(TriggerDispatch, JunctionVolumesArmAndDisarmTheJunction) {
  TrainScene s;
  SceneObject& junction = s.Make("Junction");
  SceneObject& fake_junction = s.Make("FakeJunction");
  // The volume is a child of the junction object, and it is that parent, not the volume itself,
  // which the manager receives as PathChanger_obj.
  Volume enable = s.AddVolume("Enable", 310.0f, eTRIGGER_STATE::DirectionChangeEnable, &junction);
  enable.trigger->mDirection = eDIRECTION_TO_CHANGE::Left;
  Volume disable = s.AddVolume("Disable", 340.0f, eTRIGGER_STATE::DirectionChangeDisable);
  disable.trigger->mDirection = eDIRECTION_TO_CHANGE::Left;
  Volume fake = s.AddVolume("Fake", 370.0f, eTRIGGER_STATE::DirectionChangeEnable, &fake_junction);
  fake.trigger->mDirection = eDIRECTION_TO_CHANGE::Left;
  // With this flag set the manager gets mFakeDirection, so the test gives the two directions
  // different values: Right must arrive, not Left.
  fake.trigger->mb_IsFakeDirectionAvalaiable = true;
  fake.trigger->mFakeDirection = eDIRECTION_TO_CHANGE::Right;

  ReachForward(s, 310.0f);
  EXPECT_EQ(s.manager->PathChanger_obj.Get(), &junction);
  EXPECT_EQ(s.manager->mDirectionToChange, eDIRECTION_TO_CHANGE::Left);
  ReachForward(s, 340.0f);
  EXPECT_FALSE(s.manager->PathChanger_obj);
  EXPECT_EQ(s.manager->mDirectionToChange, eDIRECTION_TO_CHANGE::None);  // forward: cleared
  ReachForward(s, 370.0f);
  EXPECT_EQ(s.manager->PathChanger_obj.Get(), &fake_junction);
  EXPECT_EQ(s.manager->mDirectionToChange, eDIRECTION_TO_CHANGE::Right);
}

// In reverse the train meets the disabling volume first, and that volume now supplies its
// direction instead of clearing it. The junction object follows only at the enabling volume, which
// also replaces the direction: Right with no object, then Left with the object.
TEST(TriggerDispatch, ReversingIntoAJunctionArmsItsDirectionBeforeItsObject) {
  TrainScene s;
  // Set after the scene is built, because the constructor puts the direction back to 1.
  LevelEnabler::TrainDirection = -1;
  SceneObject& junction = s.Make("Junction");
  Volume disable = s.AddVolume("Disable", 260.0f, eTRIGGER_STATE::DirectionChangeDisable);
  disable.trigger->mDirection = eDIRECTION_TO_CHANGE::Right;
  Volume enable = s.AddVolume("Enable", 230.0f, eTRIGGER_STATE::DirectionChangeEnable, &junction);
  enable.trigger->mDirection = eDIRECTION_TO_CHANGE::Left;

  PassBackward(s, 260.0f);
  EXPECT_EQ(s.manager->mDirectionToChange, eDIRECTION_TO_CHANGE::Right);
  EXPECT_FALSE(s.manager->PathChanger_obj);
  PassBackward(s, 230.0f);
  EXPECT_EQ(s.manager->PathChanger_obj.Get(), &junction);
  EXPECT_EQ(s.manager->mDirectionToChange, eDIRECTION_TO_CHANGE::Left);
}

TEST(TriggerDispatch, SignalsTurnRedOnceAndPassingAtRedCostsOnce) {
  TrainScene s;
  // The cab box added below is centred 4.9 m ahead of the car's centre and is 2 m long, so it ends
  // at 5.9 m, level with the car's own box. Each volume can therefore see two entries in one step,
  // and the balance must still drop only from 500 to 400.
  s.manager->mi_XPPoint = 500;
  // A cab box with the same front as the car's: two of the engine's colliders enter together.
  s.train.cars[0]->Object().AddComponent<sw::Collider>(Vec3(2.0f, 1.0f, 2.0f),
                                                       Vec3(0.0f, 3.0f, 4.9f));
  Volume alert = s.AddVolume("SignalAlert", 310.0f, eTRIGGER_STATE::TrainSignalAlert);
  alert.object->AddComponent<TrainSignalController>();
  Volume bare_alert = s.AddVolume("BareAlert", 320.0f, eTRIGGER_STATE::TrainSignalAlert);
  s.AddVolume("SignalExit", 330.0f, eTRIGGER_STATE::TrainSignalAlertExit);

  PassForward(s, 330.0f);
  EXPECT_FALSE(alert.collider->Enabled());
  EXPECT_TRUE(bare_alert.collider->Enabled());  // no signal on it: no reaction
  EXPECT_EQ(s.manager->mi_XPPoint, 400);
  EXPECT_EQ(s.engine.Find("SignalExit"), nullptr);

  // Going back over all three positions and forward again shows that the penalty isn't repeated on
  // a later pass.
  PassBackward(s, 300.0f);
  PassForward(s, 340.0f);
  EXPECT_EQ(s.manager->mi_XPPoint, 400);
}

TEST(TriggerDispatch, PlatformSideAndStaticCameraVolumes) {
  TrainScene s;
  s.AddVolume("RightPlatform", 310.0f, eTRIGGER_STATE::RightTrainStationTrigger);
  s.AddVolume("LeftPlatform", 330.0f, eTRIGGER_STATE::LeftTrainStationTrigger);
  // This volume has no TrainStaticCamera component, so entering it must leave the camera mode
  // alone; the marked zone at 370 is the one that switches it.
  s.AddVolume("NoMarker", 350.0f, eTRIGGER_STATE::StaticCameraEntry);
  Volume zone = s.AddVolume("CameraZone", 370.0f, eTRIGGER_STATE::StaticCameraEntry);
  zone.trigger->cammode = e_CAMERA_MODE::BridgeView_1;
  zone.object->AddComponent<TrainStaticCamera>()._staticCameraTransform = &s.Make("Anchor");
  s.AddVolume("CameraZoneExit", 390.0f, eTRIGGER_STATE::StaticCameraExit);

  ReachForward(s, 310.0f);
  EXPECT_FALSE(s.manager->mb_IsStationLeftSide);
  ReachForward(s, 330.0f);
  EXPECT_TRUE(s.manager->mb_IsStationLeftSide);
  ReachForward(s, 350.0f);
  EXPECT_FALSE(s.manager->isStaticCamera);
  ReachForward(s, 370.0f);
  EXPECT_TRUE(s.manager->isStaticCamera);
  ReachForward(s, 390.0f);
  EXPECT_FALSE(s.manager->isStaticCamera);
}

TEST(TriggerDispatch, AStopZoneIsArmedOnEntryAndOnlyTheRememberedOneIsSwitchedOffOnExit) {
  TrainScene s;
  // Two overlapping zones: the engine enters the second before it leaves the first.
  Volume first = s.AddVolume("FirstStop", 310.0f, eTRIGGER_STATE::StationStop);
  Volume second = s.AddVolume("SecondStop", 312.0f, eTRIGGER_STATE::StationStop);
  // The zones cover 309 to 311 and 311 to 313. The nose stops less than half a metre past 309, so
  // only the first zone has been entered.
  ReachForward(s, 309.0f);
  EXPECT_TRUE(s.handlers[0]->mb_IsStationTriggered);
  EXPECT_EQ(s.handlers[0]->_cCollider.Get(), first.collider);
  ReachForward(s, 311.0f);
  EXPECT_EQ(s.handlers[0]->_cCollider.Get(), second.collider);

  s.train.consist->SetSpeed(kCruise_mps);
  // The rear has cleared the first zone, which ends at 311, but is still inside the second.
  // Leaving the first clears the armed flag, yet its collider stays on because the handler now
  // remembers the second.
  ASSERT_TRUE(s.StepUntil([&] { return EngineRearZ(s) > 311.0f + 0.5f; }));
  EXPECT_FALSE(s.handlers[0]->mb_IsStationTriggered);
  EXPECT_TRUE(first.collider->Enabled());
  PassForward(s, 312.0f);
  EXPECT_FALSE(s.handlers[0]->_cCollider);
  EXPECT_FALSE(second.collider->Enabled());
  s.handlers[0]->DisableCollider();  // nothing remembered: nothing to do
}

TEST(TriggerDispatch, WagonsIgnoreEveryVolume) {
  TrainScene s;
  // Clearing the flag on the first car leaves the scene with no engine, so a reaction from either
  // car would show up below.
  s.handlers[0]->IsEngine = false;
  s.manager->mi_XPPoint = 500;
  s.AddVolume("Limit30", 310.0f, eTRIGGER_STATE::SpeedLimiter).trigger->SpeedLimit = 30;
  Volume zone = s.AddVolume("StationStop", 320.0f, eTRIGGER_STATE::StationStop);
  s.AddVolume("SignalExit", 330.0f, eTRIGGER_STATE::TrainSignalAlertExit);
  s.AddVolume("RightPlatform", 340.0f, eTRIGGER_STATE::RightTrainStationTrigger);
  PassForward(s, 400.0f);
  // 10 is the limit the motion script starts with, and the left side checked below is likewise the
  // starting value.
  EXPECT_EQ(s.movement->m_iSpeedLimiterValue, 10);
  EXPECT_TRUE(zone.collider->Enabled());
  EXPECT_NE(s.engine.Find("SignalExit"), nullptr);
  EXPECT_EQ(s.manager->mi_XPPoint, 500);
  EXPECT_TRUE(s.manager->mb_IsStationLeftSide);
  for (const TrainCollisionHandler* handler : s.handlers)
    EXPECT_FALSE(handler->_TriggerScript);
}

// The step a tutorial volume shows; the junction steps are shown as their common card.
e_INSTRUCTION_STATE ShownStep() {
  // Both junction steps set mInsState to ChangeDirection and keep the side in mInsSubState, so the
  // sub-state has to be read to tell Left from Right.
  return GlobalVariables::mInsState == e_INSTRUCTION_STATE::ChangeDirection
             ? GlobalVariables::mInsSubState
             : GlobalVariables::mInsState;
}

struct LessonCase {
  e_INSTRUCTION_TRIGGER kind;
  e_INSTRUCTION_STATE step;
};

class TutorialVolumeTest : public testing::TestWithParam<LessonCase> {};

TEST_P(TutorialVolumeTest, ShowsItsStepOnceAndSwitchesItselfOff) {
  TrainScene s;
  // The scene's reset doesn't touch mInsSubState, so a side left by an earlier case could satisfy
  // this one. The preset is a step that none of the cases expects.
  GlobalVariables::mInsSubState = e_INSTRUCTION_STATE::CameraFreeHandMode;
  SceneObject& volume = s.Make("Lesson");
  volume.SetPosition({0.0f, 1.5f, 310.0f});
  volume.AddComponent<InstructionTriggerScript>().mTriggerState = GetParam().kind;
  // Same box as AddVolume makes, built by hand so that the object carries an
  // InstructionTriggerScript and no train trigger properties.
  sw::Collider& box = volume.AddComponent<sw::Collider>(Vec3(6, 4, 2), Vec3(0.0f), true);
  ReachForward(s, 310.0f);
  EXPECT_EQ(ShownStep(), GetParam().step);
  EXPECT_FALSE(box.Enabled());
}

INSTANTIATE_TEST_SUITE_P(
    TriggerDispatch, TutorialVolumeTest,
    testing::Values(
        LessonCase{e_INSTRUCTION_TRIGGER::SpeedTrigger, e_INSTRUCTION_STATE::SpeedLimit},
        LessonCase{e_INSTRUCTION_TRIGGER::ChangeDirectionLeft_Trigger,
                   e_INSTRUCTION_STATE::ChangeDirection_Left},
        LessonCase{e_INSTRUCTION_TRIGGER::ChangeDirectionRight_Trigger,
                   e_INSTRUCTION_STATE::ChangeDirection_Right},
        LessonCase{e_INSTRUCTION_TRIGGER::HornTrigger, e_INSTRUCTION_STATE::Horn},
        LessonCase{e_INSTRUCTION_TRIGGER::StationStopTrigger, e_INSTRUCTION_STATE::Break},
        LessonCase{e_INSTRUCTION_TRIGGER::AITrainSignalTrigger, e_INSTRUCTION_STATE::Signals}),
    [](const auto& info) { return std::string(EnumName(info.param.kind)); });

TEST(TriggerDispatch, ANoTriggerTutorialVolumeNeverFiresAndStaysOn) {
  TrainScene s;
  SceneObject& volume = s.Make("Lesson");
  volume.SetPosition({0.0f, 1.5f, 310.0f});
  // The trigger kind is left at its default, which must neither show a step nor switch the
  // collider off.
  volume.AddComponent<InstructionTriggerScript>();
  sw::Collider& box = volume.AddComponent<sw::Collider>(Vec3(6, 4, 2), Vec3(0.0f), true);
  PassForward(s, 310.0f);
  EXPECT_EQ(GlobalVariables::mInsState, e_INSTRUCTION_STATE::NoInstruction);
  EXPECT_TRUE(box.Enabled());
}

// Looks at direct children only, so the Sparks template at the scene's root isn't counted among
// the copies attached to a car.
std::vector<SceneObject*> ChildrenNamed(const SceneObject& parent, const std::string& name) {
  std::vector<SceneObject*> found;
  for (SceneObject* child : parent.Children()) {
    if (child->Name() == name) found.push_back(child);
  }
  return found;
}

TEST(Crash, AnObstacleHitWhileDrivingFailsTheLevelOnce) {
  TrainScene s;
  SceneObject& sparks = s.Make("Sparks");
  sparks.SetPosition({0.0f, -50.0f, 0.0f});
  s.handlers[0]->_Particle = &sparks;
  // Only bodies in this list are released by a crash; the wagon gets a constraint first so that
  // its removal can be seen.
  s.movement->_rigidBodiesToRemoveConsrtrain.emplace_back(s.train.cars[1]);
  s.train.cars[1]->SetConstraints(sw::BodyConstraints::kFreezeRotation);
  auto& seen = s.train.cars[0]->Object().AddComponent<sw::test::PhysicsRecorder>(&s.journal, "");
  sw::Collider& rock = s.AddObstacle("Rock", 320.0f, "Obstacle");

  s.train.consist->SetSpeed(kCruise_mps);
  ASSERT_TRUE(s.StepUntil([] { return GlobalVariables::mGameState == eGAME_STATE::LevelFailed; }));
  ASSERT_EQ(seen.contacts.size(), 1u);
  // A copy: the released wagon runs into the engine later and adds its own contact.
  const std::vector<Vec3> points = seen.contacts[0].points;
  SceneObject& engine_car = s.train.cars[0]->Object();

  EXPECT_TRUE(s.manager->mb_isCrashed);
  EXPECT_TRUE(s.manager->mb_IsBreak);  // the failure brakes the train
  EXPECT_EQ(s.train.cars[1]->Constraints(), sw::BodyConstraints::kNone);
  // One copy of the effect is expected per contact point, in the same order as the points, so the
  // loop can pair them by index.
  const std::vector<SceneObject*> effects = ChildrenNamed(engine_car, "Sparks");
  ASSERT_EQ(effects.size(), points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_NEAR(glm::distance(effects[i]->Position(), points[i]), 0.0f, 1e-4f);
  }
  // The obstacle was created as a bare collider, so a body found here was added by the crash.
  sw::Body* rock_body = rock.AttachedBody();
  ASSERT_NE(rock_body, nullptr);
  EXPECT_EQ(rock_body->Mass(), 500.0f);
  SceneObject* view = s.engine.Find("LevelFailedCameraView");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Parent(), &engine_car);
  EXPECT_NEAR(glm::distance(view->Position(), points.front()), 0.0f, 1e-4f);

  s.train.consist->SetSpeed(kCruise_mps);  // keep pressing into it
  // Two more seconds of contact must add neither a second camera view nor more sparks.
  s.Steps(100);
  EXPECT_EQ(ChildrenNamed(engine_car, "LevelFailedCameraView").size(), 1u);
  EXPECT_EQ(ChildrenNamed(engine_car, "Sparks").size(), points.size());
}

TEST(Crash, AWagonBackingIntoAnObstacleCrashesTheLevelToo) {
  TrainScene s;
  // The wagon's rear starts near z 275 and the rock's near face is at 265.5, so the wagon touches
  // it before the engine could. The camera view must then hang on the wagon, the car that was hit.
  s.AddObstacle("Rock", 265.0f, "Obstacle");
  s.train.consist->SetSpeed(-kCruise_mps);
  ASSERT_TRUE(s.StepUntil([] { return GlobalVariables::mGameState == eGAME_STATE::LevelFailed; }));
  EXPECT_EQ(ChildrenNamed(s.train.cars[1]->Object(), "LevelFailedCameraView").size(), 1u);
}

struct ContactCase {
  const char* name;
  const char* object;
  const char* tag;
  eGAME_STATE state;
  bool freezes;
  bool crashes;
};

class ContactTest : public testing::TestWithParam<ContactCase> {};

// Freezing and crashing are checked separately because one contact can cause both, as with an AI
// blocker tagged Obstacle. A case that doesn't crash must also leave the game state as it was set.
TEST_P(ContactTest, RoadBlockersFreezeTheTrainAndObstaclesCrashItOnlyWhileDriving) {
  const ContactCase& c = GetParam();
  TrainScene s;
  GlobalVariables::mGameState = c.state;
  s.AddObstacle(c.object, 320.0f, c.tag);
  s.train.consist->SetSpeed(kCruise_mps);
  // The nose has about 19.6 m to go to the obstacle's face at 319.5, which takes roughly 2 s at 10
  // m/s and leaves about a second of contact.
  s.Steps(150);  // 3 s: well into it
  for (sw::Body* car : s.train.cars)
    EXPECT_EQ(car->IsKinematic(), c.freezes) << car->Object().Name();
  EXPECT_EQ(GlobalVariables::mGameState, c.crashes ? eGAME_STATE::LevelFailed : c.state);
  EXPECT_EQ(s.engine.Find("LevelFailedCameraView") != nullptr, c.crashes);
}

INSTANTIATE_TEST_SUITE_P(
    Crash, ContactTest,
    testing::Values(
        ContactCase{"AiRoadBlocker", "RoadBlockers_Ai", "Untagged", eGAME_STATE::GamePlay, true,
                    false},
        ContactCase{"AiRoadBlockerThatIsAnObstacle", "RoadBlockers_Ai", "Obstacle",
                    eGAME_STATE::GamePlay, true, true},
        ContactCase{"MenuRoadBlockerEvenIfAnObstacle", "Menu_roadblock", "Obstacle",
                    eGAME_STATE::GamePlay, true, false},
        ContactCase{"UntaggedBuffer", "Buffer", "Untagged", eGAME_STATE::GamePlay, false, false},
        ContactCase{"ObstacleAtAStation", "Rock", "Obstacle", eGAME_STATE::Station, false, false},
        ContactCase{"ObstacleWhilePaused", "Rock", "Obstacle", eGAME_STATE::Pause, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::test
