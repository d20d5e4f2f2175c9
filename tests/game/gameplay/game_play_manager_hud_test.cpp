/*
 * Checks what the player sees, hears and presses during a run: the speed text, engine sounds,
 * throttle and junction sliders, floating warnings, buttons, tutorial steps and camera views.
 * Tests start a level, usually begin driving, set a slider or call the manager, then advance the
 * backend by frames or seconds before reading the result. Much of the state lives in statics such
 * as GlobalVariables and LevelEnabler, so tables that loop within one level must set what they
 * depend on again for every row. Timed effects are bracketed by one check shortly before the
 * expected moment and another shortly after it.
 */
#include <gtest/gtest.h>

#include "game/train/track_change_handler.h"
#include "gameplay_fixture.h"

namespace game::test {
namespace {

constexpr sw::Vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

// Adds the height of the warning text to the shared fixture, because the float-up animation can be
// observed only through the object's position.
class HudTest : public GameplayTest {
 protected:
  float WarningHeight() { return Named("WarningText").Position().y; }
};

// The limit itself still counts as allowed: 40 at a limit of 40 stays normal and 41 turns to the
// warning colour. Reverse puts an R before the number and uses the same limit rule.
TEST_F(HudTest, SpeedReadOut) {
  struct Case {
    int32_t direction;
    float speed;
    int32_t limit;
    const char* text;
    sw::Vec4 colour;
    bool reverse_done;
  };
  const Case cases[] = {
      {1, 30.0f, 40, "30", kNormalColor, false},   {1, 40.0f, 40, "40", kNormalColor, false},
      {1, 41.0f, 40, "41", kWarningColor, false},  {-1, 0.0f, 40, "R0", kNormalColor, true},
      {-1, 12.0f, 40, "R12", kNormalColor, false}, {-1, 45.0f, 40, "R45", kWarningColor, false},
  };
  StartLevel();
  Drive();
  for (const Case& c : cases) {
    LevelEnabler::TrainDirection = c.direction;
    // The flag is static and the rows share one level. Without this reset, the true left by the R0
    // row would still be there for the R12 row, which expects false.
    LevelEnabler::ReverseDone = false;
    SetSpeed(c.speed, c.limit);
    backend.RunFrames(1);
    EXPECT_EQ(TextOf("SpeedText").String(), c.text);
    EXPECT_EQ(TextOf("SpeedText").Color(), c.colour) << c.text;
    EXPECT_EQ(LevelEnabler::ReverseDone, c.reverse_done) << c.text;
  }
}

// With the train object gone the read-out must fall back to plain 0, so the HUD update has to
// survive a missing train.
TEST_F(HudTest, SpeedReadOutWithoutATrainIsZero) {
  StartLevel();
  train().Object().Destroy();
  backend.RunFrames(2);
  EXPECT_EQ(TextOf("SpeedText").String(), "0");
}

TEST_F(HudTest, EachEngineSoundStartsOnce) {
  StartLevel();
  Drive();
  // The first two speeds belong to the fast loop, the next two to the slow loop and 0 to the idle
  // loop. Three frames per speed would expose a sound that restarts on every frame or on every
  // change of speed within its band.
  for (float speed : {50.0f, 60.0f, 30.0f, 20.0f, 0.0f}) {
    SetSpeed(speed);
    backend.RunFrames(3);
  }
  EXPECT_EQ(sounds,
            (std::vector<std::string>{"TrainFastSound", "TrainSlowSound", "playTrainidle"}));

  // Braking at a standstill restarts the idle loop.
  sounds.clear();
  // The brake call is logged too, so it heads the expected list. The idle loop has to follow it
  // although the speed has stayed at 0 throughout.
  SoundController::Instance->PlayBreakSound();
  backend.RunFrames(3);
  EXPECT_EQ(sounds, (std::vector<std::string>{"PlayBreakSound", "playTrainidle"}));
}

TEST_F(HudTest, BrakingFromSpeedStartsTheSlowLoopAt49AndTheIdleLoopAtRest) {
  StartLevel();
  Drive(60.0f, 80);
  backend.RunFrames(1);
  // Drops what the run at 60 has already started, so the lists below begin with the brake.
  sounds.clear();
  SoundController::Instance->PlayBreakSound();
  const std::pair<float, std::vector<std::string>> steps[] = {
      {55.0f, {"PlayBreakSound"}},
      {49.0f, {"PlayBreakSound", "TrainSlowSound"}},
      {10.0f, {"PlayBreakSound", "TrainSlowSound"}},
      {0.0f, {"PlayBreakSound", "TrainSlowSound", "playTrainidle"}},
  };
  // The log is not cleared between steps, so each row lists everything heard since the brake. At
  // 55 nothing is added, 49 adds the slow loop, 10 adds nothing more and 0 adds the idle loop.
  for (const auto& [speed, heard] : steps) {
    SCOPED_TRACE(speed);
    SetSpeed(speed, 80);
    backend.RunFrames(2);
    EXPECT_EQ(sounds, heard);
  }
}

// f_DiffInSpeed is the value the slider hands on. Reverse and some tutorial steps cut that link,
// and the acceleration step restores it until the player has pushed far enough.
TEST_F(HudTest, ThrottleFollowsTheSliderAndIsGatedByTheTutorial) {
  StartLevel();
  Drive();
  sw::Slider& throttle = SliderOf("Accelerometer");
  throttle.SetValue(-0.5f);
  backend.RunFrames(1);
  EXPECT_FLOAT_EQ(gm().f_DiffInSpeed, -0.5f);
  // The slider still stands at -0.5, so the change of direction alone brings the result to 0.
  LevelEnabler::TrainDirection = -1;
  backend.RunFrames(1);
  EXPECT_FLOAT_EQ(gm().f_DiffInSpeed, 0.0f);
  LevelEnabler::TrainDirection = 1;

  gm().ChangeInstructionState(e_INSTRUCTION_STATE::CameraButton);
  // Full throttle during the camera lesson must leave the value at 0.
  throttle.SetValue(1.0f);
  backend.RunFrames(1);
  EXPECT_FLOAT_EQ(gm().f_DiffInSpeed, 0.0f);

  gm().ChangeInstructionState(e_INSTRUCTION_STATE::Accelration);
  throttle.SetValue(0.4f);
  backend.RunFrames(1);
  EXPECT_FLOAT_EQ(gm().f_DiffInSpeed, 0.4f);
  EXPECT_EQ(GlobalVariables::mInsState, e_INSTRUCTION_STATE::Accelration);
  // 0.4 passes through without ending the step. 0.6 ends it, and that value is still handed on in
  // the same frame, which is why 0.6 is what remains later.
  throttle.SetValue(0.6f);
  backend.RunFrames(1);
  EXPECT_EQ(GlobalVariables::mInsState, e_INSTRUCTION_STATE::Break);
  throttle.SetValue(0.0f);  // ignored again from the brake step on
  backend.RunFrames(1);
  EXPECT_FLOAT_EQ(gm().f_DiffInSpeed, 0.6f);
}

// A left offer needs a swipe below -0.1. A swipe to the other side, or one that stops exactly on
// the edge, leaves the junction as it was.
TEST_F(HudTest, JunctionSwitchesOnlyForTheOfferedBranch) {
  StartLevel();
  Drive();
  sw::SceneObject& junction = engine.CreateObject("Junction");
  junction.AddComponent<TrackChangeHandler>();
  // The arrow is a child of the junction, and its active flag is the visible sign that the switch
  // took place.
  sw::SceneObject& arrow = engine.CreateObject("Arrow", &junction);
  gm().PathChanger_obj = &junction;
  gm().ResetDirectionChangeValue(eDIRECTION_TO_CHANGE::Left);

  sw::Slider& swipe = SliderOf("DirectionChangeSlider");
  // 0.5 and 0.1 point away from the offered branch, and -0.1 lies on the boundary, which does not
  // count.
  for (float ignored : {0.5f, 0.1f, -0.1f}) {
    swipe.SetValue(ignored);
    backend.RunFrames(1);
    EXPECT_TRUE(arrow.IsActiveSelf()) << ignored;
  }
  swipe.SetValue(-0.11f);
  backend.RunFrames(1);
  EXPECT_FALSE(arrow.IsActiveSelf());
  // Taking the branch does not withdraw the offer; the direction stays set.
  EXPECT_EQ(gm().mDirectionToChange, eDIRECTION_TO_CHANGE::Left);
}

// The text starts at its resting height, has risen by about 200 units at 0.75 s and is emptied at
// about 1.5 s: still there after 0.75 + 0.7 = 1.45 s, gone after 1.55 s.
TEST_F(HudTest, WarningFloatsUpAndClears) {
  StartLevel();
  gm().SetWarningText("- 100XP", kRed, 0);
  const float rest = gm().OnWarningTextYPosition;
  EXPECT_FLOAT_EQ(WarningHeight(), rest);
  EXPECT_EQ(TextOf("WarningText").Color(), kRed);
  backend.RunFor(0.75);
  EXPECT_NEAR(WarningHeight(), rest + 200.0f, 10.0f);
  backend.RunFor(0.7);
  EXPECT_EQ(TextOf("WarningText").String(), "- 100XP");
  backend.RunFor(0.1);
  EXPECT_EQ(TextOf("WarningText").String(), "");
}

// A new warning puts the height back to rest, but the clearing already scheduled by the first one
// still runs. The second text therefore disappears about 1.5 s after the first call, having been
// visible for only about 1 s.
TEST_F(HudTest, ASecondWarningRestartsButTheFirstClearsOnTime) {
  StartLevel();
  gm().SetWarningText("250XP", kNormalColor, 0);
  const float rest = gm().OnWarningTextYPosition;
  backend.RunFor(0.5);
  EXPECT_GT(WarningHeight(), rest + 50.0f);
  gm().SetWarningText("Signal broke -100xp", kRed, 0);
  EXPECT_FLOAT_EQ(WarningHeight(), rest);
  backend.RunFor(0.2);
  // The climb began again from rest: 0.2 s into the second warning the text is still less than 100
  // units up.
  EXPECT_LT(WarningHeight(), rest + 100.0f);
  backend.RunFor(0.75);  // 1.45 s after the first
  EXPECT_EQ(TextOf("WarningText").String(), "Signal broke -100xp");
  backend.RunFor(0.1);
  EXPECT_EQ(TextOf("WarningText").String(), "");
}

// The delay of 3 s holds back the movement, not the text or its clearing. The words show at once
// and are gone by 1.6 s, so what moves later is an empty text.
TEST_F(HudTest, ADelayedWarningIsClearedBeforeItMoves) {
  StartLevel();
  gm().SetWarningText("Go Ahead for Next Station", kNormalColor, 3);
  const float rest = gm().OnWarningTextYPosition;
  backend.RunFor(1.4);
  EXPECT_EQ(TextOf("WarningText").String(), "Go Ahead for Next Station");
  EXPECT_FLOAT_EQ(WarningHeight(), rest);
  backend.RunFor(0.2);
  EXPECT_EQ(TextOf("WarningText").String(), "");
  // 1.4 + 0.2 + 2.15 = 3.75 s, which is 0.75 s after the delay ends, so the climb is well under
  // way.
  backend.RunFor(2.15);
  EXPECT_GT(WarningHeight(), rest + 100.0f);
}

// Every button name is tied to certain game states. A press elsewhere must leave no trace: same
// state, no sound, no ad and no change of view. An unknown name is ignored in the same way.
TEST_F(HudTest, CommandsOutsideTheirStateDoNothing) {
  struct Case {
    eGAME_STATE state;
    const char* name;
  };
  const Case cases[] = {
      {eGAME_STATE::GamePlay, "Resume"},         {eGAME_STATE::GamePlay, "Halt"},
      {eGAME_STATE::Pause, "PauseButton"},       {eGAME_STATE::Pause, "NextLevel"},
      {eGAME_STATE::LevelFailed, "NextLevel"},   {eGAME_STATE::LevelComplete, "Resume"},
      {eGAME_STATE::Station, "Resume"},          {eGAME_STATE::Station, "PauseButton"},
      {eGAME_STATE::Instruction, "PauseButton"}, {eGAME_STATE::InitialDelay, "CameraButton"},
      {eGAME_STATE::GamePlay, "Unknown"},
  };
  StartLevel();
  for (const Case& c : cases) {
    // The state is written directly, so each row starts from its own state. The sound and ad logs
    // are not cleared, so a stray entry would also fail the rows after it.
    GlobalVariables::mGameState = c.state;
    gm().OnButtonClick(c.name);
    EXPECT_EQ(GlobalVariables::mGameState, c.state) << c.name;
    EXPECT_TRUE(sounds.empty()) << c.name;
    EXPECT_TRUE(ads.empty()) << c.name;
    EXPECT_EQ(gm().iCameraCurrentView, 0) << c.name;
  }
}

TEST_F(HudTest, SoundButtonInPauseTogglesTheSavedSwitchAndItsImage) {
  StartLevel();
  GlobalVariables::mGameState = eGAME_STATE::Pause;
  const sw::Image& button = *Named("Sound").GetComponent<sw::Image>();
  gm().OnButtonClick("Sound");
  // The stored value is inverted: 1 means muted, with the off icon and a master volume of 0, and 0
  // means sound on.
  EXPECT_EQ(Store().GetInt("CheckForSounds"), 1);
  EXPECT_EQ(button.Sprite(), "icon_sound_off");
  EXPECT_FLOAT_EQ(engine.Audio().MasterVolume(), 0.0f);
  gm().OnButtonClick("Sound");
  EXPECT_EQ(Store().GetInt("CheckForSounds"), 0);
  EXPECT_EQ(button.Sprite(), "icon_sound_on");
  // Both presses ask for the click sound, including the one that mutes.
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "OnButtonClick"), 2);
}

// A tutorial step accepts only its own control. During the speed card neither light nor horn
// responds, and in the horn step the horn pays its 250 XP.
TEST_F(HudTest, LightsAndHornHonourTheTutorialGate) {
  StartLevel();
  Drive();
  gm().OnButtonClick("Light");
  EXPECT_TRUE(gm().isLightsOn);

  // The horn is armed before the blocked press, so the 0 XP below can only be due to the tutorial
  // step.
  gm().mb_HornEnabled = true;
  gm().ChangeInstructionState(e_INSTRUCTION_STATE::Speed);
  gm().OnButtonClick("Light");
  gm().OnButtonClick("Horn");
  EXPECT_TRUE(gm().isLightsOn);
  EXPECT_EQ(gm().mi_XPPoint, 0);
  gm().ChangeInstructionState(e_INSTRUCTION_STATE::Horn);
  gm().OnButtonClick("Horn");
  EXPECT_EQ(gm().mi_XPPoint, 250);
}

TEST_F(HudTest, OkButtonWalksTheOpeningCards) {
  StartLevel();
  Drive();
  // Accelration stands twice at the end because the fifth press must not move on: that step ends
  // through the throttle, not the OK button. The brake step below ignores OK as well.
  const e_INSTRUCTION_STATE chain[] = {
      e_INSTRUCTION_STATE::TimeForLevels, e_INSTRUCTION_STATE::SpeedLimit,
      e_INSTRUCTION_STATE::Speed,         e_INSTRUCTION_STATE::XpPoints,
      e_INSTRUCTION_STATE::Accelration,   e_INSTRUCTION_STATE::Accelration,
  };
  gm().ChangeInstructionState(chain[0]);
  for (size_t i = 1; i < std::size(chain); ++i) {
    gm().OnButtonClick("InsOkButton");
    EXPECT_EQ(GlobalVariables::mInsState, chain[i]) << i;
  }
  gm().ChangeInstructionState(e_INSTRUCTION_STATE::Break);
  gm().OnButtonClick("InsOkButton");
  EXPECT_EQ(GlobalVariables::mInsState, e_INSTRUCTION_STATE::Break);
}

// In the lesson the second press goes from view 1 back to view 0, whereas outside it the button
// would go on to view 2. The first press changes only the sub-state; the second opens the next
// card.
TEST_F(HudTest, OpeningCameraLessonTakesTwoPressesAndWrapsToTheFirstView) {
  StartLevel({.level = 1});
  Drive();
  // The rest makes sense only if driving on level 1 has opened the camera lesson, so the test
  // stops here otherwise.
  ASSERT_EQ(GlobalVariables::mInsState, e_INSTRUCTION_STATE::CameraButton);
  gm().OnButtonClick("CameraButton");
  EXPECT_EQ(GlobalVariables::mInsSubState, e_INSTRUCTION_STATE::CameraDriverMode);
  EXPECT_EQ(GlobalVariables::mInsState, e_INSTRUCTION_STATE::CameraButton);
  EXPECT_EQ(gm().iCameraCurrentView, 1);
  gm().OnButtonClick("CameraButton");
  EXPECT_EQ(GlobalVariables::mInsState, e_INSTRUCTION_STATE::TimeForLevels);
  EXPECT_EQ(GlobalVariables::mInsSubState, e_INSTRUCTION_STATE::CameraFreeHandMode);
  EXPECT_EQ(gm().iCameraCurrentView, 0);
  EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::FreeHandView);
  gm().OnButtonClick("CameraButton");  // not this card's control
  EXPECT_EQ(gm().iCameraCurrentView, 0);
}

// The trigger sets the step at once, but the game state and the time scale change only after a
// short delay. Within that gap OK still moves the cards on, and the freeze comes all the same.
TEST_F(HudTest, TrackTutorialStepFreezesAfterAFifthOfASecond) {
  StartLevel();
  Drive();
  gm().SetInstructionVisibleOnTrigger(e_INSTRUCTION_STATE::SpeedLimit);
  gm().OnButtonClick("InsOkButton");  // before the freeze: the card chain moves on
  EXPECT_EQ(GlobalVariables::mInsState, e_INSTRUCTION_STATE::Speed);
  backend.RunFor(0.25);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Instruction);
  EXPECT_FLOAT_EQ(engine.Time().TimeScale(), 0.0f);
  // Halt works here because the state is now Instruction; in GamePlay the same press does nothing.
  // It has to undo the whole freeze: state, time scale, step and flag.
  gm().OnButtonClick("Halt");
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  EXPECT_FLOAT_EQ(engine.Time().TimeScale(), 1.0f);
  EXPECT_EQ(GlobalVariables::mInsState, e_INSTRUCTION_STATE::NoInstruction);
  EXPECT_FALSE(GamePlayManager::IsInstructionAvlaiable);

  gm().SetInstructionVisibleOnTrigger(e_INSTRUCTION_STATE::ChangeDirection_Right);
  // A step for one side is split in two: the general step goes into mInsState and the side into
  // mInsSubState.
  EXPECT_EQ(GlobalVariables::mInsState, e_INSTRUCTION_STATE::ChangeDirection);
  EXPECT_EQ(GlobalVariables::mInsSubState, e_INSTRUCTION_STATE::ChangeDirection_Right);
  backend.RunFor(0.25);
  // A scene-bound OK button that ends the step also lets time run again.
  gm().OnInstructionOkButtonClick(e_INSTRUCTION_STATE::NoInstruction);
  EXPECT_FLOAT_EQ(engine.Time().TimeScale(), 1.0f);
  EXPECT_FALSE(GamePlayManager::IsInstructionAvlaiable);
}

// The views run 0, 1, 2, 3 and back to 0. The crash view has number 10, outside that cycle, and
// one press leads from it to view 0 rather than to 11.
TEST_F(HudTest, CameraButtonCyclesTheFourViewsAndLeavesTheCrashView) {
  struct Case {
    int32_t from, to;
    e_CAMERA_MODE mode;
  };
  const Case cases[] = {{0, 1, e_CAMERA_MODE::DriverView},
                        {1, 2, e_CAMERA_MODE::StationView},
                        {2, 3, e_CAMERA_MODE::TrainFullView},
                        {3, 0, e_CAMERA_MODE::FreeHandView},
                        {10, 0, e_CAMERA_MODE::FreeHandView}};
  StartLevel();
  Drive();
  for (const Case& c : cases) {
    // Only the number is set here, so the camera mode checked below has to come from the press
    // itself.
    gm().iCameraCurrentView = c.from;
    gm().OnButtonClick("CameraButton");
    EXPECT_EQ(gm().iCameraCurrentView, c.to) << c.from;
    EXPECT_EQ(GlobalVariables::mCameraMode, c.mode) << c.from;
  }
}

// Starts each test driving, with the camera rig present and the driver view (1) chosen. Because a
// level starts in view 0, a zone that restored the default instead of the player's choice would be
// noticed.
class CameraZoneTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    StartLevel({.with_camera = true});
    Drive();
    gm().SetCameraBasedOnTag(1);
  }
  // The reference comes from an unchecked component lookup, so the level must have been started
  // with with_camera set, as SetUp does.
  CameraSmoothFollowWithRotation& Controller() {
    return *Named("CameraManager").GetComponent<CameraSmoothFollowWithRotation>();
  }
  SmoothFollowCs& LongView() { return *Named("CameraManager").GetComponent<SmoothFollowCs>(); }
};

// While a zone holds the camera the button must not change the chosen view, and leaving the zone
// brings that view back. FrontView depends on its anchor: with one it shows BridgeView_1, and
// without one the driver view stays, yet the zone still blocks the button.
TEST_F(CameraZoneTest, FixedViewZoneBlocksTheButtonAndRestoresTheView) {
  struct Case {
    e_CAMERA_MODE zone;
    bool with_anchor;
    e_CAMERA_MODE shown;
  };
  const Case cases[] = {{e_CAMERA_MODE::BridgeView_2, true, e_CAMERA_MODE::BridgeView_2},
                        {e_CAMERA_MODE::BridgeView_3, true, e_CAMERA_MODE::BridgeView_3},
                        {e_CAMERA_MODE::FrontView, true, e_CAMERA_MODE::BridgeView_1},
                        {e_CAMERA_MODE::FrontView, false, e_CAMERA_MODE::DriverView}};
  sw::SceneObject& anchor = engine.CreateObject("ZoneAnchor");
  for (const Case& c : cases) {
    gm().OnStaticCameraEntry(c.with_anchor ? &anchor : nullptr, c.zone);
    EXPECT_TRUE(gm().isStaticCamera);
    EXPECT_EQ(GlobalVariables::mCameraMode, c.shown);
    gm().OnButtonClick("CameraButton");
    // An accepted press would have moved the view from 1 to 2.
    EXPECT_EQ(gm().iCameraCurrentView, 1);
    gm().OnStaticCameraExit();
    EXPECT_FALSE(gm().isStaticCamera);
    EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::DriverView);
  }
}

// Leaving from preset 2 first switches to preset 4 and gives control back to the normal camera. A
// delayed second call of the same exit method then sets the preset to 0, between 0.9 and 1.1 s
// later.
TEST_F(CameraZoneTest, LongViewZoneEndsInTwoStepsASecondApart) {
  gm().OnStaticCameraEntry(nullptr, e_CAMERA_MODE::smoothfollow2);
  EXPECT_FALSE(Controller().Enabled());
  EXPECT_EQ(LongView().Islongview, 2);

  gm().OnStaticCameraExit();
  EXPECT_EQ(LongView().Islongview, 4);
  EXPECT_TRUE(Controller().Enabled());
  EXPECT_FALSE(gm().isStaticCamera);
  EXPECT_EQ(gm().iCameraCurrentView, 1);
  backend.RunFor(0.9);
  EXPECT_EQ(LongView().Islongview, 4);
  backend.RunFor(0.2);
  EXPECT_EQ(LongView().Islongview, 0);
  // The second pass must not schedule a third, or the exit would keep calling itself.
  EXPECT_FALSE(gm().IsCallPending("OnStaticCameraExit"));
}

// Preset 4 is already the closing stage of the two-step exit, so leaving from it goes straight to
// 0 and leaves no delayed call behind.
TEST_F(CameraZoneTest, LongViewPresetFourEndsAtOnce) {
  gm().OnStaticCameraEntry(nullptr, e_CAMERA_MODE::smoothfollow4);
  EXPECT_EQ(LongView().Islongview, 4);
  gm().OnStaticCameraExit();
  EXPECT_EQ(LongView().Islongview, 0);
  EXPECT_FALSE(gm().IsCallPending("OnStaticCameraExit"));
  EXPECT_TRUE(Controller().Enabled());
}

}  // namespace
}  // namespace game::test
