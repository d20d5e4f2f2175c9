// The HUD's cues and timer bar in shipped levels, driven flat out between stops through the real
// theme scenes: the horn pulses through its frames at a level crossing, the arrow to swipe at a
// junction, the timer bar shortens with the segment's time and the pause card shows the time
// driven.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <string>

#include "content/hud/stop_distance.h"
#include "game/gameplay/game_play_manager.h"
#include "game/gameplay/game_timer_handler.h"
#include "game/gameplay/timer_for_levels.h"
#include "game/train/train_movement_script.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "tests/content/scenes/scenes_fixture.h"

namespace sw::test {
namespace {

using game::GamePlayManager;

class HudInPlay : public ThemeSceneFixture {
 protected:
  // Full throttle, braking where the stop read-out says the marker is near and waking the train
  // at each stop, until `done` holds or the level ends.
  bool DriveUntil(const std::function<bool(const GamePlayManager&)>& done, float limit_s) {
    for (float t = 0.0f; t < limit_s; t += backend.FrameLength()) {
      backend.RunFrames(1);
      GamePlayManager* manager = GamePlayManager::Instance.Get();
      if (!manager || !manager->_gAccelSlider) continue;
      if (done(*manager)) return true;
      const bool brake = StopIsNear();
      manager->mb_IsBreak = brake;
      manager->_gAccelSlider->SetValue(brake ? 0.0f : 1.0f);
      if (!brake && game::TrainMovementScript::InfreezeState) manager->OnAccelSliderClick();
      const auto state = game::GlobalVariables::mGameState;
      if (state == game::eGAME_STATE::LevelComplete || state == game::eGAME_STATE::LevelFailed)
        return false;
    }
    return false;
  }

  // The cheapest train stops in about 26 m from its top speed.
  bool StopIsNear() {
    const SceneObject* readout = engine.Find(kStopDistanceText);
    if (!readout) return false;
    const std::string text = readout->GetComponent<Text>()->String();
    if (text == "STOP HERE") return true;
    int metres = 0;
    return std::sscanf(text.c_str(), "STOP %d m", &metres) == 1 && metres <= 28;
  }

  // The sprites and the spread of scale the object shows over `seconds`.
  struct Seen {
    std::set<std::string> sprites;
    float swing = 0.0f;
  };
  Seen Watch(const std::string& name, double seconds) {
    SceneObject& object = *engine.Find(name);
    Seen seen;
    float low = 10.0f, high = 0.0f;
    for (double t = 0.0; t < seconds; t += backend.FrameLength()) {
      backend.RunFrames(1);
      seen.sprites.insert(object.GetComponent<Image>()->Sprite());
      low = std::min(low, object.LocalScale().x);
      high = std::max(high, object.LocalScale().x);
    }
    seen.swing = high - low;
    return seen;
  }
};

TEST_F(HudInPlay, AtALevelCrossingTheHornPulsesThroughItsFramesUntilSounded) {
  LoadLevel(3);
  const Seen driving = Watch("HornIcon", 1.0);
  EXPECT_EQ(driving.sprites, std::set<std::string>{"icon_horn"});
  EXPECT_LT(driving.swing, 1e-4f);
  ASSERT_TRUE(DriveUntil([](const GamePlayManager& m) { return m.mb_HornEnabled; }, 240.0f));
  const Seen waiting = Watch("HornIcon", 0.8);
  EXPECT_EQ(waiting.sprites, (std::set<std::string>{"icon_horn", "icon_sound_on"}));
  EXPECT_GT(waiting.swing, 0.15f);
  GamePlayManager::Instance->OnHornClick();
  const Seen sounded = Watch("HornIcon", 0.5);
  EXPECT_EQ(sounded.sprites, std::set<std::string>{"icon_horn"});
  EXPECT_LT(sounded.swing, 1e-4f);
}

TEST_F(HudInPlay, AtAJunctionTheArrowToSwipePulses) {
  LoadLevel(11);
  ASSERT_TRUE(DriveUntil(
      [](const GamePlayManager& m) {
        return m.PathChanger_obj.Get() && m.mDirectionToChange != game::eDIRECTION_TO_CHANGE::None;
      },
      600.0f));
  const bool right =
      GamePlayManager::Instance->mDirectionToChange == game::eDIRECTION_TO_CHANGE::Right;
  const Seen lit = Watch(right ? "DirectionArrowRight" : "DirectionArrowLeft", 0.8);
  const Seen other = Watch(right ? "DirectionArrowLeft" : "DirectionArrowRight", 0.8);
  EXPECT_GT(lit.swing, 0.15f);
  EXPECT_LT(other.swing, 1e-4f);
}

TEST_F(HudInPlay, TheTimerBarIsTheShareOfTheSegmentsTimeLeftAndPauseShowsTheTimeDriven) {
  LoadLevel(3);
  ASSERT_TRUE(DriveUntil(
      [](const GamePlayManager&) {
        return game::GlobalVariables::mGameState == game::eGAME_STATE::GamePlay;
      },
      60.0f));
  backend.RunFrames(2);
  RectTransform& bar = *engine.Find("TimerBar")->GetComponent<RectTransform>();
  const float full = bar.SizeDelta().x;
  const float segment_s = game::GameTimerHandler::Instance->mf_LevelCompleteTimer;
  ASSERT_GT(segment_s, 20.0f);
  DriveUntil([](const GamePlayManager&) { return false; }, 10.0f);
  const float left_s = game::GameTimerHandler::Instance->mf_LevelCompleteTimer;
  EXPECT_LT(left_s, segment_s - 9.0f);
  EXPECT_NEAR(bar.SizeDelta().x, full * left_s / segment_s, 0.5f);

  // Both clocks run only while driving, so the run's time is what the segment has lost.
  GamePlayManager::Instance->OnButtonClick("PauseButton");
  backend.RunFor(1.0);
  EXPECT_TRUE(engine.Find("PausePopUp")->GetComponent<Canvas>()->Enabled());
  SceneObject& driven = *engine.Find("DrivingTime");
  const float driven_s = driven.GetComponent<game::TimerForLevels>()->mf_TimerVal;
  EXPECT_NEAR(driven_s, segment_s - game::GameTimerHandler::Instance->mf_LevelCompleteTimer, 0.1f);
  EXPECT_GT(driven_s, 10.0f);
  char expected[32];
  std::snprintf(expected, sizeof(expected), "Time - 00 : %02d",
                static_cast<int>(std::ceil(driven_s)));
  EXPECT_EQ(driven.GetComponent<Text>()->String(), expected);
}

}  // namespace
}  // namespace sw::test
