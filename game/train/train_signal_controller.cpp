/*
 * SetSignaltoRed arms a countdown, OnUpdate adds frame time while it is armed, and UpdateNewSignal
 * then shows green and schedules disableEffect. mb_IsEnableUpdate is the gate: while it is false
 * OnUpdate does nothing, so an idle signal stays as it was.
 */
#include "game/train/train_signal_controller.h"

#include <string>

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/tween/tween_system.h"

namespace game {
namespace {

// These angles serve the turns made after creation. The starting pose uses the per-signal angle
// fields instead, so changing those does not alter the later turns.
constexpr float kRedTurn_deg = 0.0f;
constexpr float kGreenTurn_deg = 90.0f;

}  // namespace

void TrainSignalController::BindMethods(sw::MethodTable<TrainSignalController>& t) {
  // UpdateNewSignal schedules the method by this string, so the two spellings must match.
  t.Add("disableEffect", &TrainSignalController::disableEffect);
}

void TrainSignalController::OnCreate() {
  ShowEffects(false, false);
  sw::SceneObject* indicator = mg_signalIndicator.Get();
  if (!indicator) {
    sw::LogWarning("TrainSignalController on \"" + Object().Name() + "\": no indicator");
    return;
  }
  float angle_deg = 0.0f;
  switch (mCurrentSignal) {
    case e_TRAIN_SIGNAL::Red:
      angle_deg = f_AngelRed;
      break;
    case e_TRAIN_SIGNAL::Green:
      angle_deg = f_AngleGreen;
      break;
    case e_TRAIN_SIGNAL::Yellow:
      angle_deg = f_AngleYellow;
      break;
    default:
      return;  // no aspect: the indicator stays as placed
  }
  indicator->SetLocalRotation(sw::EulerDegrees({angle_deg, 0.0f, 0.0f}));
}

void TrainSignalController::OnUpdate() {
  if (!mb_IsEnableUpdate) return;
  mf_Timer += Time().DeltaTime();
  if (mf_Timer <= mf_TargetTime) return;
  mCurrentSignal = e_TRAIN_SIGNAL::Green;
  mf_Timer = 0.0f;
  mb_IsEnableUpdate = false;
  UpdateNewSignal();
}

void TrainSignalController::SetSignaltoRed() {
  TurnIndicator(kRedTurn_deg);
  ShowEffects(true, false);
  // The timer is not reset here: a second call during the countdown keeps the time already passed,
  // while a finished countdown has left it at 0.
  mb_IsEnableUpdate = true;
}

void TrainSignalController::UpdateNewSignal() {
  if (sw::Collider* exit = _trainAlertExitCollider.Get()) exit->SetEnabled(false);
  TurnIndicator(kGreenTurn_deg);
  ShowEffects(false, true);
  CallLater("disableEffect", kGreenEffect_s);
}

void TrainSignalController::disableEffect() {
  // Only the green effect is touched, so a red one lit in the meantime stays on.
  if (sw::SceneObject* green = SignalEffect[1].Get()) green->SetActive(false);
}

void TrainSignalController::TurnIndicator(float angle_deg) {
  sw::SceneObject* indicator = mg_signalIndicator.Get();
  if (!indicator) return;
  GetEngine().Tweens().RotateToLocal(*indicator, sw::Vec3(angle_deg, 0.0f, 0.0f),
                                     {.duration_s = kTurn_s, .ease = sw::EaseType::kLinear});
}

void TrainSignalController::ShowEffects(bool red, bool green) {
  if (sw::SceneObject* effect = SignalEffect[0].Get()) effect->SetActive(red);
  if (sw::SceneObject* effect = SignalEffect[1].Get()) effect->SetActive(green);
}

}  // namespace game
