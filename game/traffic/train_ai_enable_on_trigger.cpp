/*
 * Turns trigger calls into a start flag, StartMove calls or an enabled component. Each delayed
 * mover gets its own routine, so the delays run side by side.
 */
#include "game/traffic/train_ai_enable_on_trigger.h"

#include "game/traffic/ai_way_point_movement.h"
#include "game/traffic/ho_move.h"
#include "game/traffic/train_ai.h"

namespace game {

namespace {
constexpr float kMinDelayedStart_s = 1.0f;  // shorter delays start at once
}  // namespace

void TrainAIEnableOnTrigger::OnTriggerToEnableAIMovement() {
  if (AIWayPointMovement* train = _TrainAIScript.Get()) {
    train->mb_IsStart = true;
    return;
  }
  for (const sw::Ref<hoMove>& ref : _CarsAIScript) {
    hoMove* mover = ref.Get();
    if (!mover) continue;
    if (mover->delaytime >= kMinDelayedStart_s) {
      // The routine takes the reference rather than the pointer, because the mover may be gone
      // when the wait ends.
      StartRoutine(afterdelay(ref, mover->delaytime));
    } else {
      mover->StartMove();
    }
  }
}

void TrainAIEnableOnTrigger::OnTriggerMoveAi() {
  if (Train_ai* train = TrainAi.Get()) train->SetEnabled(true);
}

sw::Routine TrainAIEnableOnTrigger::afterdelay(sw::Ref<hoMove> mover, float seconds) {
  co_await sw::Wait(seconds);
  if (hoMove* m = mover.Get()) m->StartMove();
}

}  // namespace game
