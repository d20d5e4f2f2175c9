/*
 * Presses and releases the brake and reverse buttons through their handlers and checks the brake
 * flag, throttle, direction, sounds and icons. Both buttons are TrainBreakScript and share static
 * state, such as waitForbreak, with each other. A press acts at once, whereas the throttle slider
 * reaches f_DiffInSpeed on the next frame, so checks made before and after a frame can differ.
 * Switching back to forward also leaves a timed brake release pending.
 */
#include <gtest/gtest.h>

#include "controls_fixture.h"

namespace game::test {
namespace {

class TrainBreakScriptTest : public ControlsTest {};

TEST_F(TrainBreakScriptTest, BrakeHoldsWhilePressed) {
  StartWithButtons();
  Drive(30.0f);
  // The slider's value shows up in f_DiffInSpeed after a frame. Starting from 2 lets the press
  // below show that it changes both.
  SliderOf("Accelerometer").SetValue(2.0f);
  backend.RunFrames(1);
  ASSERT_FLOAT_EQ(gm().f_DiffInSpeed, 2.0f);

  Press(*brake_);
  EXPECT_TRUE(gm().mb_IsBreak);
  // The press writes -1 straight to the speed difference and 0 to the slider. The -1 lasts until
  // the next frame, when the slider's 0 replaces it.
  EXPECT_FLOAT_EQ(gm().f_DiffInSpeed, -1.0f);
  EXPECT_FLOAT_EQ(Throttle(), 0.0f);
  EXPECT_TRUE(Heard("PlayBreakSound"));
  backend.RunFrames(3);
  EXPECT_TRUE(gm().mb_IsBreak);
  EXPECT_FLOAT_EQ(gm().f_DiffInSpeed, 0.0f);  // the HUD reads the slider again

  Release(*brake_);
  EXPECT_FALSE(gm().mb_IsBreak);
  EXPECT_TRUE(Heard("StopBreakSound"));
}

TEST_F(TrainBreakScriptTest, PressesCountOnlyWhileDrivingAndReleasesAlways) {
  StartWithButtons();
  for (eGAME_STATE state : {eGAME_STATE::InitialDelay, eGAME_STATE::Station, eGAME_STATE::Pause,
                            eGAME_STATE::LevelComplete, eGAME_STATE::LevelFailed}) {
    GlobalVariables::mGameState = state;
    SliderOf("Accelerometer").SetValue(2.0f);
    Press(*brake_);
    Press(*reverse_);
    EXPECT_FALSE(gm().mb_IsBreak) << static_cast<int>(state);
    EXPECT_EQ(LevelEnabler::TrainDirection, 1);
    EXPECT_FLOAT_EQ(Throttle(), 2.0f);

    // The press was ignored, so the flag is set by hand to give the release something to clear. A
    // release has to work in these states too, or a brake held when the game is paused would stay
    // on.
    gm().mb_IsBreak = true;
    Release(*brake_);
    EXPECT_FALSE(gm().mb_IsBreak) << static_cast<int>(state);
  }
  EXPECT_FALSE(Heard("PlayBreakSound"));
}

TEST_F(TrainBreakScriptTest, BrakeDuringATutorial) {
  struct Case {
    int32_t level;
    e_INSTRUCTION_STATE step;
    bool brakes;
    float throttle_value;
    bool tutorial_after;
  };
  const Case cases[] = {
      // The brake step ends and the brake goes on, without the reverse throttle.
      {1, e_INSTRUCTION_STATE::Break, true, 0.0f, false},
      // Any other step ignores the brake.
      {1, e_INSTRUCTION_STATE::Accelration, false, 2.0f, true},
      {1, e_INSTRUCTION_STATE::Horn, false, 2.0f, true},
      // Level 3 drops whatever hint is up and brakes as usual.
      {3, e_INSTRUCTION_STATE::Accelration, true, -1.0f, true},
      {3, e_INSTRUCTION_STATE::Break, true, -1.0f, true},
  };
  for (const Case& c : cases) {
    StartWithButtons({.level = c.level});
    Drive();
    gm().ChangeInstructionState(c.step);
    // A starting value that tells the outcomes apart: an ignored press leaves 2, the tutorial's
    // brake step gives 0 and a plain brake gives -1. No frame runs before the checks, as the HUD
    // would then overwrite it from the slider.
    gm().f_DiffInSpeed = 2.0f;
    Press(*brake_);
    const std::string label =
        std::to_string(c.level) + "/" + std::to_string(static_cast<int>(c.step));
    EXPECT_EQ(gm().mb_IsBreak, c.brakes) << label;
    EXPECT_FLOAT_EQ(gm().f_DiffInSpeed, c.throttle_value) << label;
    // True for the two level 1 rows whose press is ignored: there the hint must stay up.
    EXPECT_EQ(GamePlayManager::IsInstructionAvlaiable, c.level != 3 && !c.brakes) << label;
    // Level 3 clears only the flag: the step itself stays as it was.
    EXPECT_EQ(GlobalVariables::mInsState != e_INSTRUCTION_STATE::NoInstruction, c.tutorial_after)
        << label;
  }
}

TEST_F(TrainBreakScriptTest, CreationFacesForward) {
  // SetUp has already put both statics at rest. They are turned the other way here, since
  // otherwise the checks would pass even if nothing reset them.
  LevelEnabler::TrainDirection = -1;
  TrainBreakScript::waitForbreak = true;
  StartWithButtons();
  EXPECT_EQ(LevelEnabler::TrainDirection, 1);
  EXPECT_FALSE(TrainBreakScript::waitForbreak);
  EXPECT_EQ(ReverseSprite(), kForwardSprite);
  // The brake button's image is not the switch's: it keeps its own.
  EXPECT_EQ(brake_->Object().GetComponent<sw::Image>()->Sprite(), "");
}

TEST_F(TrainBreakScriptTest, ReverseBrakesWhileHeld) {
  StartWithButtons();
  Drive();
  // Set so that the press can be seen to clear it.
  LevelEnabler::ReverseDone = true;
  Press(*reverse_);
  EXPECT_EQ(LevelEnabler::TrainDirection, -1);
  EXPECT_FALSE(LevelEnabler::ReverseDone);
  EXPECT_FLOAT_EQ(Throttle(), 3.0f);
  EXPECT_TRUE(gm().mb_IsBreak);
  EXPECT_TRUE(Heard("PlayBreakSound"));
  EXPECT_EQ(ReverseSprite(), kBackwardSprite);
  EXPECT_TRUE(IndicationShown());
  EXPECT_FALSE(TrainBreakScript::waitForbreak);

  backend.RunFor(1.0);
  EXPECT_TRUE(gm().mb_IsBreak);
  Release(*reverse_);
  EXPECT_FALSE(gm().mb_IsBreak);
}

TEST_F(TrainBreakScriptTest, BackToForwardBrakesForHalfASecondThenOpensTheThrottle) {
  StartWithButtons();
  Drive();
  Press(*reverse_);
  Release(*reverse_);
  // The first press turned the train to -1, so the next one turns it back to 1. The flag is raised
  // again to show that this direction clears it as well.
  LevelEnabler::ReverseDone = true;

  // Second press, held throughout.
  Press(*reverse_);
  EXPECT_EQ(LevelEnabler::TrainDirection, 1);
  EXPECT_FALSE(LevelEnabler::ReverseDone);
  EXPECT_TRUE(TrainBreakScript::waitForbreak);
  EXPECT_TRUE(gm().mb_IsBreak);
  EXPECT_FLOAT_EQ(Throttle(), 0.1f);
  EXPECT_EQ(ReverseSprite(), kForwardSprite);
  EXPECT_FALSE(IndicationShown());

  // A pause holds the pending release; so does the brake button's release.
  engine.Time().SetTimeScale(0.0f);
  // Two seconds of frames at time scale 0 add nothing to the half-second wait, which therefore
  // runs on scaled time.
  backend.RunFor(2.0);
  engine.Time().SetTimeScale(1.0f);
  Release(*brake_);
  // 0.45 s is just short of the half second and the 0.1 s below takes it to 0.55 s, so the release
  // must fall between the two checks. Until then the throttle stays at 0.1.
  backend.RunFor(0.45);
  EXPECT_TRUE(gm().mb_IsBreak);
  EXPECT_FLOAT_EQ(Throttle(), 0.1f);

  backend.RunFor(0.1);
  EXPECT_FALSE(gm().mb_IsBreak);
  EXPECT_FLOAT_EQ(Throttle(), 3.0f);
  EXPECT_FALSE(TrainBreakScript::waitForbreak);
  // The slider is already at 3; the game manager picks it up on this frame.
  backend.RunFrames(1);
  EXPECT_FLOAT_EQ(gm().f_DiffInSpeed, 3.0f);
}

TEST_F(TrainBreakScriptTest, ReverseWaitsForTheLevelTimer) {
  StartWithButtons();
  Drive();
  timer().isStartUpdate = false;
  LevelEnabler::ReverseDone = true;
  // 1 is neither the 0.1 nor the 3 that a switch of direction sets, so a throttle change by the
  // refused press would show.
  SliderOf("Accelerometer").SetValue(1.0f);
  Press(*reverse_);
  EXPECT_EQ(LevelEnabler::TrainDirection, 1);
  EXPECT_TRUE(LevelEnabler::ReverseDone);
  EXPECT_FALSE(gm().mb_IsBreak);
  EXPECT_FLOAT_EQ(Throttle(), 1.0f);
  EXPECT_FALSE(IndicationShown());

  timer().isStartUpdate = true;
  Press(*reverse_);
  EXPECT_EQ(LevelEnabler::TrainDirection, -1);
}

}  // namespace
}  // namespace game::test
