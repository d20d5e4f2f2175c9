/*
 * Attaches listeners to buttons and sliders that forward each event to a gameplay object. They
 * capture nothing and find their target at the moment of the event, so a control may exist before
 * its target or outlive it.
 */
#include "content/hud/gameplay_bindings.h"

#include <string>

#include "game/gameplay/game_play_manager.h"
#include "game/gameplay/level_enabler.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"

namespace sw {
namespace {

// Logs when there is no manager and returns null, so callers need only test the result. `control`
// serves the log line alone.
game::GamePlayManager* Controller(const char* control) {
  game::GamePlayManager* manager = game::GamePlayManager::Instance.Get();
  if (!manager) LogWarning(std::string("HUD: no gameplay controller for ") + control);
  return manager;
}

}  // namespace

void BindToGameplayDispatcher(Button& button) {
  button.OnClick().Add([](const std::string& name) {
    if (game::GamePlayManager* manager = Controller(name.c_str())) manager->OnButtonClick(name);
  });
}

void BindToLevelDispatcher(Button& button) {
  button.OnClick().Add([](const std::string& name) {
    // This dispatcher has an instance of its own, so Controller() cannot serve here.
    if (game::LevelEnabler* enabler = game::LevelEnabler::mee.Get()) {
      enabler->OnButtonClick(name);
    } else {
      LogWarning("HUD: no level dispatcher for " + name);
    }
  });
}

void BindThrottlePress(Slider& throttle) {
  throttle.OnPress().Add([] {
    if (game::GamePlayManager* manager = Controller("the throttle")) manager->OnAccelSliderClick();
  });
}

void BindDirectionPress(Slider& direction) {
  direction.OnPress().Add([] {
    if (game::GamePlayManager* manager = Controller("the junction slider")) {
      manager->OnDirectionChnageSliderClick();
    }
  });
}

}  // namespace sw
