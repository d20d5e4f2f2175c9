// Keyboard driving on a shipped level, headless: keys fed as a backend feeds them, checked by
// what the HUD's controls and the game did with the touches.

#include "app/keyboard_driver.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/game_setup.h"
#include "game/core/global_variables.h"
#include "game/gameplay/game_play_manager.h"
#include "game/gameplay/level_enabler.h"
#include "game/train/horn_check_script.h"
#include "game/train/train_movement_script.h"
#include "platform/backend/headless.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"

namespace app {
namespace {

using game::eGAME_STATE;
using game::GlobalVariables;
using sw::Key;

constexpr float kStep = KeyboardDriver::kThrottleStep;

class KeyboardDriving : public testing::Test {
 protected:
  void SetUp() override {
    SetUpGame(engine, {STEELWAY_ASSETS_DIR, std::nullopt, {}});
    AddKeyboardDriver(engine);
    StartLevel(engine, 2, 0);
    backend.RunFrames(1);
  }

  sw::Input& Input() { return engine.GetInput(); }
  void Frames(int count) { backend.RunFrames(count); }
  void RunUntilPlaying() {
    for (int i = 0; i < 60 * 30 && GlobalVariables::mGameState != eGAME_STATE::GamePlay; ++i)
      Frames(1);
    ASSERT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  }
  // Frames enough for the key to arrive and for its touch's events, one a frame.
  void Down(Key key) {
    Input().FeedKey(key, true);
    Frames(4);
  }
  void Up(Key key) {
    Input().FeedKey(key, false);
    Frames(4);
  }
  void Tap(Key key) {
    Input().FeedKey(key, true);
    Input().FeedKey(key, false);
    Frames(6);
  }
  void Hold(Key key, double seconds) {
    Input().FeedKey(key, true);
    backend.RunFor(seconds);
    Up(key);
  }
  sw::Slider& SliderNamed(const char* name) {
    return *engine.Find(name)->GetComponent<sw::Slider>();
  }
  sw::Vec2 CentreOf(const char* name) {
    return engine.Ui().FindTopmost(name)->screen_rect.Center();
  }
  game::GamePlayManager& Manager() { return *game::GamePlayManager::Instance; }

  sw::Engine engine;
  sw::HeadlessBackend backend{engine};
};

// Paused, the pop-up hides the HUD: its keys press nothing; P resumes through the pop-up.
TEST_F(KeyboardDriving, PausedTheHudKeysPressNothingAndPResumes) {
  RunUntilPlaying();
  Tap(Key::kP);
  backend.RunFor(1.5);
  ASSERT_EQ(GlobalVariables::mGameState, eGAME_STATE::Pause);
  for (Key key : {Key::kW, Key::kSpace, Key::kH, Key::kD, Key::kR, Key::kC}) {
    Input().FeedKey(key, true);
    Frames(2);
    EXPECT_EQ(Input().TouchCount(), 0u) << sw::KeyName(key);
    Up(key);
  }
  EXPECT_FLOAT_EQ(SliderNamed("Accelerometer").Value(), 0.0f);
  EXPECT_EQ(game::LevelEnabler::TrainDirection, 1);
  Tap(Key::kP);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  EXPECT_EQ(engine.Time().TimeScale(), 1.0f);
}

TEST_F(KeyboardDriving, ThrottleStepsPerPressRepeatsWhileHeldAndFollowsTheBrake) {
  RunUntilPlaying();
  sw::Slider& throttle = SliderNamed("Accelerometer");
  Tap(Key::kW);
  EXPECT_NEAR(throttle.Value(), kStep, 0.01f);
  EXPECT_FALSE(throttle.IsPressed());
  Tap(Key::kUp);
  EXPECT_NEAR(throttle.Value(), 2 * kStep, 0.01f);
  Tap(Key::kS);
  EXPECT_NEAR(throttle.Value(), kStep, 0.01f);

  // Held: the first step at once, the next ones after the delay, up to the top of the range.
  Input().FeedKey(Key::kW, true);
  backend.RunFor(KeyboardDriver::kRepeatDelay_s - 0.05);
  EXPECT_NEAR(throttle.Value(), 2 * kStep, 0.01f);
  EXPECT_TRUE(throttle.IsPressed());
  backend.RunFor(0.05 + 3 * KeyboardDriver::kRepeatInterval_s);
  EXPECT_GT(throttle.Value(), 3.5f * kStep);
  backend.RunFor(2.0);
  EXPECT_FLOAT_EQ(throttle.Value(), throttle.MaxValue());
  Up(Key::kW);
  EXPECT_FALSE(throttle.IsPressed());
  Frames(60);
  EXPECT_GT(game::TrainMovementScript::Instance->m_fTrainSpeed, 0.0f);

  // The brake zeroes the slider; the next press steps from there.
  Tap(Key::kSpace);
  EXPECT_FLOAT_EQ(throttle.Value(), 0.0f);
  Tap(Key::kW);
  EXPECT_NEAR(throttle.Value(), kStep, 0.01f);
  Tap(Key::kDown);
  Tap(Key::kDown);
  EXPECT_FLOAT_EQ(throttle.Value(), throttle.MinValue());
}

TEST_F(KeyboardDriving, ButtonsAreHeldOrTappedAsAFingerWould) {
  RunUntilPlaying();
  game::HornCheckScript& horn = *engine.Find("Horn")->GetComponent<game::HornCheckScript>();
  Down(Key::kSpace);
  Down(Key::kH);
  EXPECT_TRUE(Manager().mb_IsBreak);
  EXPECT_TRUE(horn.isHornClick);
  Up(Key::kSpace);
  EXPECT_FALSE(Manager().mb_IsBreak);
  EXPECT_TRUE(horn.isHornClick);
  Up(Key::kH);
  EXPECT_FALSE(horn.isHornClick);

  Tap(Key::kR);
  EXPECT_EQ(game::LevelEnabler::TrainDirection, -1);
  Tap(Key::kR);
  EXPECT_EQ(game::LevelEnabler::TrainDirection, 1);

  Tap(Key::kC);
  EXPECT_EQ(GlobalVariables::mCameraMode, game::e_CAMERA_MODE::DriverView);

  Tap(Key::kL);
  EXPECT_TRUE(Manager().isLightsOn);
  Tap(Key::kL);
  EXPECT_FALSE(Manager().isLightsOn);

  EXPECT_EQ(Input().TouchCount(), 0u);  // every touch the keys made has ended
}

TEST_F(KeyboardDriving, JunctionKeysSwipeToAnEndAndLetGo) {
  RunUntilPlaying();
  sw::Slider& junction = SliderNamed("DirectionChangeSlider");
  const struct {
    Key key;
    float end;
  } cases[] = {{Key::kA, junction.MinValue()},
               {Key::kLeft, junction.MinValue()},
               {Key::kD, junction.MaxValue()},
               {Key::kRight, junction.MaxValue()}};
  for (const auto& [key, end] : cases) {
    SCOPED_TRACE(sw::KeyName(key));
    junction.SetValue(0.0f);
    Down(key);
    EXPECT_FLOAT_EQ(junction.Value(), end);
    EXPECT_TRUE(junction.IsPressed());
    Up(key);
    EXPECT_FALSE(junction.IsPressed());
  }
}

TEST_F(KeyboardDriving, KeysLeaveAnotherTouchAlone) {
  RunUntilPlaying();
  sw::Slider& throttle = SliderNamed("Accelerometer");
  // The mouse holds the throttle: the throttle keys do nothing, the brake key still brakes,
  // and the mouse's touch stays where it is, down.
  const sw::Vec2 point = throttle.ScreenPointForValue(0.3f);
  Input().FeedTouch(0, sw::TouchPhase::kBegan, point);
  Frames(2);
  Tap(Key::kW);
  Hold(Key::kUp, 1.0);
  EXPECT_NEAR(throttle.Value(), 0.3f, 0.01f);
  Tap(Key::kSpace);
  ASSERT_NE(Input().FindTouch(0), nullptr);
  EXPECT_EQ(Input().FindTouch(0)->position, point);
  EXPECT_TRUE(throttle.IsPressed());
  Input().FeedTouch(0, sw::TouchPhase::kEnded, point);
  Frames(2);

  // The mouse holds the brake: a press and release of Space leaves it braking.
  Input().FeedTouch(0, sw::TouchPhase::kBegan, CentreOf("Break"));
  Frames(2);
  ASSERT_TRUE(Manager().mb_IsBreak);
  Tap(Key::kSpace);
  EXPECT_TRUE(Manager().mb_IsBreak);
  Input().FeedTouch(0, sw::TouchPhase::kEnded, CentreOf("Break"));
  Frames(2);
  EXPECT_FALSE(Manager().mb_IsBreak);
}

}  // namespace
}  // namespace app
