/*
 * Turns presses and releases of one button into changes on the gameplay controller: the mb_IsBreak
 * flag and the throttle slider. OnPointerDown chooses the action by isReverse, and the delayed
 * pickup finishes what a change to forward began. waitForbreak and LevelEnabler::TrainDirection
 * are static, so the brake button and the switch share them: while a change settles, releasing
 * either one leaves the brake on.
 */
#include "game/train/train_break_script.h"

#include "game/audio/sound_controller.h"
#include "game/core/global_variables.h"
#include "game/gameplay/game_play_manager.h"
#include "game/gameplay/game_timer_handler.h"
#include "game/gameplay/level_enabler.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

namespace game {

namespace {
constexpr int32_t kTutorialFreeBrakeLevel = 3;
constexpr float kBrakeThrottle = -1.0f;
constexpr float kTutorialBrakeThrottle = 0.0f;
constexpr float kBrakeSlider = 0.0f;
constexpr float kReverseSlider = 3.0f;
constexpr float kForwardSettleSlider = 0.1f;
constexpr float kOpenSlider = 3.0f;
constexpr float kForwardSettle_s = 0.5f;
constexpr int32_t kForward = 1;
constexpr int32_t kReverse = -1;

GamePlayManager* Manager() {
  GamePlayManager* manager = GamePlayManager::Instance.Get();
  if (!manager) sw::LogWarning("TrainBreakScript: no gameplay controller");
  return manager;
}
}  // namespace

void TrainBreakScript::BindMethods(sw::MethodTable<TrainBreakScript>& table) {
  // The name must match the string OnReversePress gives to CallLater.
  table.Add("pickup", &TrainBreakScript::pickup);
}

void TrainBreakScript::OnCreate() {
  // A static outlives the button, so a value left true would make releases stop freeing the brake.
  waitForbreak = false;
  LevelEnabler::TrainDirection = kForward;
  if (isReverse) ShowButtonSprite(kForward);
}

void TrainBreakScript::OnPointerDown(const sw::PointerEvent& /*event*/) {
  if (GlobalVariables::mGameState != eGAME_STATE::GamePlay) return;
  GamePlayManager* manager = Manager();
  if (!manager) return;
  if (isReverse) {
    OnReversePress(*manager);
  } else {
    OnBreakPress(*manager);
  }
}

void TrainBreakScript::OnPointerUp(const sw::PointerEvent& /*event*/) {
  // The game state is not checked here, unlike on a press, so a button held as driving ends still
  // frees the brake.
  if (!waitForbreak) {
    if (GamePlayManager* manager = Manager()) manager->mb_IsBreak = false;
  }
  if (SoundController* sound = SoundController::Instance.Get()) sound->StopBreakSound();
}

void TrainBreakScript::OnBreakPress(GamePlayManager& manager) {
  // On level 3 a press always ends any tutorial hint first, then brakes as usual.
  if (GlobalVariables::iCurrentLevel == kTutorialFreeBrakeLevel) {
    GamePlayManager::IsInstructionAvlaiable = false;
  }
  // While a hint is up, a press counts only at the Break step, which it also ends; at other steps
  // it does nothing.
  if (!GamePlayManager::IsInstructionAvlaiable) {
    Brake(manager, kBrakeThrottle);
  } else if (GlobalVariables::mInsState == e_INSTRUCTION_STATE::Break) {
    manager.ChangeInstructionState(e_INSTRUCTION_STATE::NoInstruction);
    Brake(manager, kTutorialBrakeThrottle);
  }
}

void TrainBreakScript::OnReversePress(GamePlayManager& manager) {
  const GameTimerHandler* timer = GameTimerHandler::Instance.Get();
  // Tested before anything changes, so an early press does not flip the direction.
  if (!timer || !timer->isStartUpdate) return;
  LevelEnabler::ReverseDone = false;
  // Relies on the value being 1 or -1: from 1 the first press gives -1, reversing, and the next
  // gives 1.
  LevelEnabler::TrainDirection = -LevelEnabler::TrainDirection;
  const bool reversing = LevelEnabler::TrainDirection == kReverse;
  ShowButtonSprite(LevelEnabler::TrainDirection);
  if (sw::SceneObject* indication = reverseIndication.Get()) indication->SetActive(reversing);
  if (reversing) {
    // Held like the brake: released with the button.
    SetThrottleSlider(manager, kReverseSlider);
    manager.mb_IsBreak = true;
    if (SoundController* sound = SoundController::Instance.Get()) sound->PlayBreakSound();
  } else {
    // Set so that a release within the half second does not clear mb_IsBreak before pickup runs.
    waitForbreak = true;
    manager.mb_IsBreak = true;
    SetThrottleSlider(manager, kForwardSettleSlider);
    CallLater("pickup", kForwardSettle_s);
  }
}

void TrainBreakScript::pickup() {
  if (GamePlayManager* manager = Manager()) {
    manager->mb_IsBreak = false;
    SetThrottleSlider(*manager, kOpenSlider);
  }
  // Outside the controller check, so releases work normally again even when no controller was
  // found.
  waitForbreak = false;
}

void TrainBreakScript::Brake(GamePlayManager& manager, float throttle) {
  manager.f_DiffInSpeed = throttle;
  SetThrottleSlider(manager, kBrakeSlider);
  manager.mb_IsBreak = true;
  if (SoundController* sound = SoundController::Instance.Get()) sound->PlayBreakSound();
}

void TrainBreakScript::SetThrottleSlider(GamePlayManager& manager, float value) {
  // Without a slider only this step is skipped; callers still set the brake flag.
  if (sw::Slider* slider = manager._gAccelSlider.Get()) slider->SetValue(value);
}

void TrainBreakScript::ShowButtonSprite(int32_t direction) {
  if (sw::Image* image = Object().GetComponent<sw::Image>()) {
    image->SetSprite(ReverseButtons[direction == kReverse ? 0 : 1]);
  }
}

}  // namespace game
