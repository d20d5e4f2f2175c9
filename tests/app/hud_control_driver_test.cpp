// The one HUD control driver on a shipped level's HUD, headless: touches that never clash
// between drivers, and one event a touch a frame so quick gestures still reach the controls.

#include "app/hud_control_driver.h"

#include <gtest/gtest.h>

#include "app/game_setup.h"
#include "game/core/global_variables.h"
#include "game/gameplay/game_play_manager.h"
#include "platform/backend/headless.h"
#include "platform/engine/engine.h"
#include "platform/ui/slider.h"

namespace app {
namespace {

using game::eGAME_STATE;
using game::GlobalVariables;
using Share = HudControlDriver::Share;

class HudControls : public testing::Test {
 protected:
  void SetUp() override {
    SetUpGame(engine, {STEELWAY_ASSETS_DIR, std::nullopt, {}});
    StartLevel(engine, 2, 0);
    for (int i = 0; i < 60 * 30 && GlobalVariables::mGameState != eGAME_STATE::GamePlay; ++i)
      backend.RunFrames(1);
    ASSERT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      first.Pump();
      second.Pump();
      backend.RunFrames(1);
    }
  }

  sw::Engine engine;
  sw::HeadlessBackend backend{engine};
  HudControlDriver first{engine};
  HudControlDriver second{engine};
};

// Two drivers on one button: one that gives way leaves it alone; one alongside gets a touch of
// its own, and either lift ends only its own touch.
TEST_F(HudControls, DriversNeverEndEachOthersTouches) {
  ASSERT_TRUE(first.Press("Break"));
  Frames(2);
  EXPECT_TRUE(game::GamePlayManager::Instance->mb_IsBreak);
  EXPECT_TRUE(second.HeldByAnotherTouch("Break"));
  EXPECT_FALSE(second.Press("Break", std::nullopt, Share::kGiveWay));
  EXPECT_FALSE(first.Press("Break")) << "already held by this driver";
  ASSERT_TRUE(second.Press("Break"));
  Frames(2);
  ASSERT_EQ(engine.GetInput().TouchCount(), 2u);
  first.Release("Break");
  Frames(2);
  ASSERT_EQ(engine.GetInput().TouchCount(), 1u);
  EXPECT_FALSE(first.Release("Break"));
  second.ReleaseAll();
  Frames(2);
  EXPECT_EQ(engine.GetInput().TouchCount(), 0u);
  EXPECT_FALSE(first.Press("NoSuchControl"));
}

// A press, a slide and a lift asked for in one frame reach the slider one a frame, so it ends
// on the value's own pixel (its end of the range), not where the press landed inside its rect.
TEST_F(HudControls, AGestureAskedAtOnceReachesTheSliderWhole) {
  sw::Slider& throttle = *first.SliderNamed("Accelerometer");
  ASSERT_TRUE(first.Slide("Accelerometer", throttle.MaxValue()));
  EXPECT_FALSE(first.Arrived("Accelerometer"));
  first.Release("Accelerometer");
  Frames(4);
  EXPECT_FLOAT_EQ(throttle.Value(), throttle.MaxValue());
  EXPECT_FALSE(throttle.IsPressed());

  ASSERT_TRUE(first.Slide("Accelerometer", throttle.MinValue()));
  Frames(3);
  EXPECT_TRUE(first.Arrived("Accelerometer"));
  EXPECT_FLOAT_EQ(throttle.Value(), throttle.MinValue());
  first.Release("Accelerometer");
  Frames(2);
  EXPECT_FALSE(throttle.IsPressed());
}

}  // namespace
}  // namespace app
