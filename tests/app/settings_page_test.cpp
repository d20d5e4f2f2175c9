// The settings page in the shipped game, headless: opened from the menu and from the pause
// pop-up, each click saved at once and taking effect, the back key closing it.

#include <gtest/gtest.h>

#include "app/game_setup.h"
#include "app/hud_control_driver.h"
#include "game/audio/sound_controller.h"
#include "game/core/global_variables.h"
#include "game/settings/game_settings.h"
#include "game/settings/graphics_quality.h"
#include "game/settings/settings_page.h"
#include "platform/audio/audio_system.h"
#include "platform/backend/headless.h"
#include "platform/engine/engine.h"
#include "platform/services/services.h"
#include "platform/storage/save_store.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace app {
namespace {

using game::GameSettings;
using game::GlobalVariables;
using game::SettingsPage;

// Plays the settings page through the running game without a window, finding controls by name, and
// compares what a click shows, what it saves and what it changes in the audio or platform state.
// The fixture sets the game up, and each test then starts its own scene or level. Taps run a few
// frames before returning, so the checks after them see the click's result.
class SettingsPageTest : public testing::Test {
 protected:
  void SetUp() override { levels = SetUpGame(engine, {STEELWAY_ASSETS_DIR, std::nullopt, {}}); }
  // A failed assertion here leaves only this helper; the test records the failure and goes on.
  void Tap(const char* name) {
    ASSERT_TRUE(controls.Tap(name)) << name << " is not shown";
    Frames(3);
  }
  // The driver is pumped before every frame, which the backend's own run calls do not do; those
  // serve for plain waits.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      controls.Pump();
      backend.RunFrames(1);
    }
  }
  // A control that does not exist counts as not shown, the same as a hidden one.
  bool Shown(const char* name) {
    const auto element = engine.Ui().FindTopmost(name);
    return element && element->visible;
  }
  std::string Label(const char* name) {
    return engine.Find(std::string(name) + "Label")->GetComponent<sw::Text>()->String();
  }
  // Loads from the store on each call, so it proves the click was written and not just held by the
  // page.
  GameSettings Saved() { return GameSettings::Load(engine.Store()); }

  // Declared first because the backend and the driver are constructed from it, and members are
  // destroyed in reverse order.
  sw::Engine engine;
  sw::HeadlessBackend backend{engine};
  HudControlDriver controls{engine};
  std::shared_ptr<const sw::LevelLibrary> levels;
};

TEST_F(SettingsPageTest, FromTheMenuEachClickIsSavedAndTakesEffect) {
  StartGame(engine, *levels, {.level = std::nullopt, .train = 0, .scene = "MenuScene"});
  backend.RunFor(4.0);
  EXPECT_FALSE(Shown(SettingsPage::kSound));
  Tap("SettingsButton");
  ASSERT_TRUE(Shown(SettingsPage::kSound));
  EXPECT_EQ(Label(SettingsPage::kMusic), "Music: 100%");

  // The sound switch is the game's own: the controller's toggle, its saved key, the master.
  Tap(SettingsPage::kSound);
  // The saved 1 means muted: the master volume is 0 and the label reads Off.
  EXPECT_EQ(engine.Store().GetInt(GlobalVariables::sSoundsString), 1);
  EXPECT_FLOAT_EQ(engine.Audio().MasterVolume(), 0.0f);
  EXPECT_EQ(Label(SettingsPage::kSound), "Sound: Off");

  // Music by quarters, wrapping to silence after full; the background music follows.
  const float scene_volume = game::SoundController::Instance->_BGSource->Volume();
  // The volume measured at 100% is the reference. The first tap wraps to 0 and the second gives
  // 25, so the source must play at a quarter of it.
  Tap(SettingsPage::kMusic);
  EXPECT_EQ(Saved().music_volume, 0);
  EXPECT_FLOAT_EQ(game::SoundController::Instance->_BGSource->Volume(), 0.0f);
  Tap(SettingsPage::kMusic);
  EXPECT_EQ(Saved().music_volume, 25);
  EXPECT_FLOAT_EQ(game::SoundController::Instance->_BGSource->Volume(), scene_volume * 0.25f);
  EXPECT_EQ(Label(SettingsPage::kMusic), "Music: 25%");

  // The preset reaches the renderer's options at once.
  EXPECT_EQ(engine.Platform().RenderWanted(), game::RenderOptionsOf(game::GraphicsQuality::kHigh));
  Tap(SettingsPage::kQuality);
  EXPECT_EQ(Saved().quality, game::GraphicsQuality::kLow);
  EXPECT_EQ(engine.Platform().RenderWanted(), game::RenderOptionsOf(game::GraphicsQuality::kLow));
  Tap(SettingsPage::kFullScreen);
  EXPECT_TRUE(engine.Platform().FullScreenWanted());
  Tap(SettingsPage::kFrameRate);
  EXPECT_TRUE(Saved().show_fps);
  EXPECT_TRUE(engine.Find("FPSDisplay")->GetComponent<sw::Text>()->Enabled());

  // Back goes straight to the input, not through Tap, so the frames to handle it are run by hand.
  engine.GetInput().FeedBack();
  Frames(2);
  EXPECT_FALSE(Shown(SettingsPage::kSound));
  EXPECT_TRUE(Shown("Play"));
}

TEST_F(SettingsPageTest, ThePausePopUpOpensItAndCloseReturnsToThePause) {
  StartLevel(engine, 2, 0);
  // Waits at most 1800 frames for play to begin, so a level that never starts fails below instead
  // of hanging.
  for (int i = 0; i < 60 * 30 && GlobalVariables::mGameState != game::eGAME_STATE::GamePlay; ++i)
    Frames(1);
  Tap("PauseButton");
  backend.RunFor(1.5);
  ASSERT_EQ(GlobalVariables::mGameState, game::eGAME_STATE::Pause);
  Tap("SettingsButton");
  ASSERT_TRUE(Shown(SettingsPage::kEffects));
  Tap(SettingsPage::kEffects);
  EXPECT_EQ(Saved().effects_volume, 0);
  Tap(SettingsPage::kClose);
  EXPECT_FALSE(Shown(SettingsPage::kEffects));
  // Closing must take away only the settings page: the pop-up beneath is still shown and the game
  // is still paused.
  EXPECT_TRUE(Shown("Resume"));
  EXPECT_EQ(GlobalVariables::mGameState, game::eGAME_STATE::Pause);
}

}  // namespace
}  // namespace app
