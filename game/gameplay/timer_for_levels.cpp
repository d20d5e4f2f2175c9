/*
 * Adds each frame's delta time to a running total during GamePlay and writes it as minutes and
 * seconds to the Text found at creation.
 */
#include "game/gameplay/timer_for_levels.h"

#include "game/core/global_variables.h"
#include "game/gameplay/clock_digits.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"

namespace game {

void TimerForLevels::OnCreate() {
  text_ = Object().GetComponent<sw::Text>();
  if (!text_) sw::LogWarning("TimerForLevels: no text on \"" + Object().Name() + "\"");
}

void TimerForLevels::OnUpdate() {
  if (GlobalVariables::mGameState != eGAME_STATE::GamePlay) return;
  mf_TimerVal += Time().DeltaTime();
  const ClockDigits digits = ClockDigitsOf(mf_TimerVal);
  min = digits.min;
  sec = digits.sec;
  // Without a Text the total and the digits still advance; only the display is skipped.
  if (text_) text_->SetString("Time - " + TwoDigits(min) + " : " + TwoDigits(sec));
}

}  // namespace game
