// A gamepad in a real window: controller events pushed through SDL's event queue, read by the
// desktop backend, played by the gamepad driver through the HUD's controls of a shipped level,
// and the menu walked by d-pad.

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/game_setup.h"
#include "app/gamepad_driver.h"
#include "game/core/global_variables.h"
#include "game/gameplay/game_play_manager.h"
#include "game/settings/settings_page.h"
#include "game/train/train_movement_script.h"
#include "platform/backend/desktop.h"
#include "platform/engine/engine.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"

namespace app {
namespace {

using game::GlobalVariables;

class GamepadWindow : public testing::Test {
 protected:
  void SetUp() override {
    sw::WindowOptions options;
    options.size_px = {640, 360};
    options.audio = false;
    options.fixed_frame_s = 1.0f / 60.0f;
    backend = sw::DesktopBackend::Open(engine, options);
    ASSERT_TRUE(backend);
    levels = SetUpGame(engine, {STEELWAY_ASSETS_DIR, std::nullopt, {}});
    pad = &AddGamepadDriver(engine);
  }
  void Frames(int count) { backend->RunFixedFrames(count); }
  void Button(SDL_GameControllerButton button, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    event.cbutton.button = static_cast<Uint8>(button);
    event.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    Frames(4);
  }
  void Press(SDL_GameControllerButton button) {
    Button(button, true);
    Button(button, false);
  }
  void Axis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.axis = static_cast<Uint8>(axis);
    event.caxis.value = value;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    Frames(4);
  }
  bool Shown(const char* name) {
    const auto element = engine.Ui().FindTopmost(name);
    return element && element->visible;
  }

  sw::Engine engine;
  std::unique_ptr<sw::DesktopBackend> backend;
  std::shared_ptr<const sw::LevelLibrary> levels;
  GamepadDriver* pad = nullptr;
};

TEST_F(GamepadWindow, DrivesALevelThroughTheHud) {
  StartLevel(engine, 2, 0);
  for (int i = 0; i < 60 * 30 && GlobalVariables::mGameState != game::eGAME_STATE::GamePlay; ++i)
    Frames(1);
  ASSERT_EQ(GlobalVariables::mGameState, game::eGAME_STATE::GamePlay);
  sw::Slider& throttle = *engine.Find("Accelerometer")->GetComponent<sw::Slider>();

  Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767 / 2);
  EXPECT_NEAR(throttle.Value(), 0.5f * throttle.MaxValue(), 0.03f * throttle.MaxValue());
  EXPECT_TRUE(throttle.IsPressed());
  Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  EXPECT_FLOAT_EQ(throttle.Value(), throttle.MaxValue());
  Frames(240);
  EXPECT_GT(game::TrainMovementScript::Instance->m_fTrainSpeed, 0.0f);

  Button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_TRUE(game::GamePlayManager::Instance->mb_IsBreak);
  Button(SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_FALSE(game::GamePlayManager::Instance->mb_IsBreak);
  Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  EXPECT_FALSE(throttle.IsPressed());

  Press(SDL_CONTROLLER_BUTTON_START);
  backend->RunFixedFrames(90);
  EXPECT_EQ(GlobalVariables::mGameState, game::eGAME_STATE::Pause);
}

// Switching away from the window while driving pauses the game; on the menu it does nothing.
TEST_F(GamepadWindow, LosingTheFocusWhileDrivingPauses) {
  AddKeyboardDriver(engine);
  StartLevel(engine, 2, 0);
  for (int i = 0; i < 60 * 30 && GlobalVariables::mGameState != game::eGAME_STATE::GamePlay; ++i)
    Frames(1);
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  backend->RunFixedFrames(90);
  EXPECT_EQ(GlobalVariables::mGameState, game::eGAME_STATE::Pause);
  EXPECT_TRUE(Shown("Resume"));
}

// On the menu the d-pad walks a focus over the buttons and A taps the focused one; on the page
// it opened, B (the back key) closes it.
TEST_F(GamepadWindow, WalksTheMenuByDpad) {
  StartGame(engine, *levels, {.level = std::nullopt, .train = 0, .scene = "MenuScene"});
  backend->RunFixedFrames(240);
  // From the top left, the first press lands on the nearest button; right then reaches the
  // settings button at the top right.
  for (int i = 0; i < 4 && pad->Focused() != "SettingsButton"; ++i)
    Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  ASSERT_EQ(pad->Focused(), "SettingsButton");
  Press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(Shown(game::SettingsPage::kSound));
  Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_TRUE(pad->Focused().rfind("Settings", 0) == 0) << pad->Focused();
  Press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(Shown(game::SettingsPage::kSound));
}

}  // namespace
}  // namespace app
