/*
 * Runs the level countdown. UpdateTime loads the seconds, OnUpdate takes the frame time off them,
 * and RefreshDigits turns what is left into the minutes and seconds shown. The same remaining time
 * drives the colour blink and, once below zero, the handover to GamePlayManager.
 */
#include "game/gameplay/game_timer_handler.h"

#include "game/core/global_variables.h"
#include "game/gameplay/clock_digits.h"
#include "game/gameplay/game_play_manager.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"

namespace game {

namespace {
constexpr float kAlertPhase_s = 5.0f;
}  // namespace

void GameTimerHandler::OnCreate() {
  Instance = this;
  timer_text_ = Object().GetComponent<sw::Text>();
  if (!timer_text_) sw::LogWarning("GameTimerHandler: no text on \"" + Object().Name() + "\"");
}

void GameTimerHandler::OnStart() {
  ShowTime();
}

// Loads the time and shows it at once, but does not start the countdown: isStartUpdate has to be
// set separately.
void GameTimerHandler::UpdateTime(int32_t seconds) {
  mf_LevelCompleteTimer = static_cast<float>(seconds);
  RefreshDigits();
}

void GameTimerHandler::OnUpdate() {
  if (!isStartUpdate || GlobalVariables::mGameState != eGAME_STATE::GamePlay) return;
  const float dt = Time().DeltaTime();
  mf_LevelCompleteTimer -= dt;
  // Exactly zero does not fail the level yet; the time must fall below it.
  if (mf_LevelCompleteTimer < 0.0f) {
    // The state leaves GamePlay here, so the countdown cannot time out twice.
    GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
    if (GamePlayManager* manager = GamePlayManager::Instance.Get()) {
      // Cleared before OnLevelFailed so that the flag already rules out a crash when that call
      // runs.
      manager->mb_isCrashed = false;
      manager->OnLevelFailed();
    } else {
      sw::LogWarning("GameTimerHandler: no gameplay controller to fail the level");
    }
  }

  // Loading more than five seconds during the alert ends it on the next running update and
  // restores the base colour.
  if (mf_LevelCompleteTimer <= kAlertPhase_s && !isColorChange) {
    isColorChange = true;
  } else if (mf_LevelCompleteTimer > kAlertPhase_s && isColorChange) {
    isColorChange = false;
    if (timer_text_) timer_text_->SetColor(BaseColor);
  }
  if (isColorChange) {
    // The counter starts equal to the one-second default period, so the first alert colour appears
    // at once instead of a second late.
    _fColorChnageTimeCu += dt;
    if (_fColorChnageTimeCu >= _fColorChnageTime) {
      if (timer_text_) timer_text_->SetColor(colorVal == 0 ? AlertColor : BaseColor);
      colorVal = colorVal == 0 ? 1 : 0;
      _fColorChnageTimeCu = 0.0f;
    }
  }
  RefreshDigits();
}

void GameTimerHandler::RefreshDigits() {
  const ClockDigits digits = ClockDigitsOf(mf_LevelCompleteTimer);
  min = digits.min;
  sec = digits.sec;
  ShowTime();
}

void GameTimerHandler::ShowTime() {
  if (timer_text_) timer_text_->SetString(TwoDigits(min) + ":" + TwoDigits(sec));
}

}  // namespace game
