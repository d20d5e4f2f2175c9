/*
 * Taps the gameplay HUD and checks what reaches the gameplay controller, the global game state and
 * the canvases. The fixture runs one frame after building the scene, so the controller has found
 * its HUD elements before a test begins. The game state, the freeze flag and the name of the next
 * scene are static and outlive a fixture, so they are set before a test relies on them.
 */
#include <gtest/gtest.h>

#include "game/core/global_variables.h"
#include "game/gameplay/game_play_manager.h"
#include "game/gameplay/level_enabler.h"
#include "game/train/train_movement_script.h"
#include "platform/core/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "tests/content/hud/hud_fixture.h"

namespace sw::test {
namespace {

using game::eGAME_STATE;
using game::GamePlayManager;
using game::GlobalVariables;

// The HUD with the gameplay controller and the pop-ups' dispatcher made after it, as in a gameplay
// scene, and a bare train for the throttle to unfreeze.
struct GameplayFixture : HudFixture {
  // The base class builds the objects first; the state is then set before the first frame.
  // Otherwise that frame would run with whatever an earlier test left behind, such as LevelFailed.
  GameplayFixture()
      : HudFixture([](Scene& scene) {
          scene.CreateObject("GamePlayManager").AddComponent<GamePlayManager>();
          scene.CreateObject("LevelEnabler").AddComponent<game::LevelEnabler>();
          scene.CreateObject("Train").AddComponent<game::TrainMovementScript>();
        }) {
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    GamePlayManager::IsInstructionAvlaiable = false;
    backend.RunFrames(1);
  }
  GamePlayManager& manager() { return *GamePlayManager::Instance; }
  // Reads the canvas's own switch, since a hidden pop-up remains in the scene and can still be
  // found. The name must belong to an object that has a Canvas.
  bool Shown(const char* canvas) { return engine.Find(canvas)->GetComponent<Canvas>()->Enabled(); }
};

TEST(GameplayHudBindings, TheControllerFindsEveryHudElementAtStartUp) {
  GameplayFixture f;
  GamePlayManager& m = f.manager();
  EXPECT_TRUE(m._gAccelSlider && m._gDirectionChangeSlider && m._gSpeed && m._SpeedLimitText &&
              m._WarningText && m._SoundBtn && m._XPText);
  EXPECT_TRUE(m._star1 && m._star2 && m._star3 && m._LC_S1 && m._LC_S2 && m._LC_S3);
  EXPECT_TRUE(m._LC_XP && m._LC_Rewards && m._LC_XP1 && m._LC_XP2 && m._LC_XP3);
  EXPECT_TRUE(m._LC_LevelNo && m._LF_LevelNo && m._LF_Title && m._CurrentLevel);
  EXPECT_TRUE(m._LevelCompletePopUp && m._LevelFailedPopUp && m._PausePopUp && m._GamePlayUICanvas);
  // The checks above only show that something was bound; this one shows it is the Image on the
  // right object.
  EXPECT_EQ(m._SoundBtn.Get(), f.engine.Find("Sound")->GetComponent<Image>());
  for (const char* popup : {"LevelComplete", "LevelFailed", "PausePopUp"}) {
    EXPECT_FALSE(f.Shown(popup)) << popup;
  }
}

TEST(GameplayHudBindings, HudButtonsAndTheThrottleReachTheController) {
  GameplayFixture f;
  f.Tap("Light");
  EXPECT_TRUE(f.manager().isLightsOn);
  f.Tap("CameraButton");
  EXPECT_EQ(f.manager().iCameraCurrentView, 1);

  // Frozen first, so that the flag can only read false afterwards because of the touch on the
  // throttle.
  game::TrainMovementScript::InfreezeState = true;
  f.Tap("Accelerometer");
  EXPECT_FALSE(game::TrainMovementScript::InfreezeState);
}

TEST(GameplayHudBindings, PauseAndResumeGoThroughThePausePopUp) {
  GameplayFixture f;
  f.Tap("PauseButton");
  EXPECT_TRUE(f.Shown("PausePopUp"));
  EXPECT_FALSE(f.Shown("GamePlayUICanvas"));
  // The card pops in and the dimmer fades in, also once time has stopped.
  const SceneObject& card = *f.engine.Find("PausePopUpCard");
  EXPECT_LT(card.LocalScale().x, 1.0f);
  f.backend.RunFor(1.0);
  ASSERT_EQ(GlobalVariables::mGameState, eGAME_STATE::Pause);
  EXPECT_FLOAT_EQ(card.LocalScale().x, 1.0f);
  EXPECT_GT(f.engine.Find("PausePopUpDimmer")->GetComponent<Image>()->Alpha(), 0.5f);

  f.Tap("Resume");
  // The state and the HUD come back with the tap itself, while the pop-up gets half a second to
  // fade before it must be hidden.
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  EXPECT_TRUE(f.Shown("GamePlayUICanvas"));
  f.backend.RunFor(0.5);
  EXPECT_FALSE(f.Shown("PausePopUp"));
  EXPECT_FLOAT_EQ(f.engine.Find("PausePopUpDimmer")->GetComponent<Image>()->Alpha(), 0.0f);
}

TEST(GameplayHudBindings, ASharedButtonNameActsOnTheShownPopUp) {
  GameplayFixture f;
  GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
  // The state was set by hand rather than reached by play, so the canvases have to be switched by
  // hand to match it.
  f.manager().SetVisibleLayer(f.engine.Find("LevelFailed"));
  f.manager().SetInviisbleLayer(f.engine.Find("GamePlayUICanvas"));
  // Reset first, so that a scene name left by an earlier test cannot satisfy the check.
  GlobalVariables::sSceneToBeLoaded = "";
  f.Tap("Home");
  EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, "MenuScene");
}

TEST(GameplayHudBindings, AButtonWithNoControllerLogsAndDoesNothing) {
  HudFixture f;
  // The sink has to exist before the tap to catch the message.
  LogSink log;
  f.Tap("Light");
  EXPECT_TRUE(log.Contains("no gameplay controller"));
}

}  // namespace
}  // namespace sw::test
