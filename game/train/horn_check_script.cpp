/*
 * Pointer events switch the horn sound and a held flag, which the frame update turns into horn
 * commands.
 */
#include "game/train/horn_check_script.h"

#include "game/audio/sound_controller.h"
#include "game/gameplay/game_play_manager.h"

namespace game {

void HornCheckScript::OnPointerDown(const sw::PointerEvent& /*event*/) {
  isHornClick = true;
  if (SoundController* sound = SoundController::Instance.Get()) sound->StartHorn();
}

void HornCheckScript::OnPointerUp(const sw::PointerEvent& /*event*/) {
  // Cleared whether or not there is a sound controller, so the commands end with the hold.
  isHornClick = false;
  if (SoundController* sound = SoundController::Instance.Get()) sound->StopHorn();
}

void HornCheckScript::OnUpdate() {
  if (!isHornClick) return;
  if (GamePlayManager* manager = GamePlayManager::Instance.Get()) manager->OnHornClick();
}

}  // namespace game
