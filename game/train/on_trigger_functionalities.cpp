/*
 * Closes the crossing by handing each barrier to the tween system, which carries out the turn.
 * OnTriggered guards this with mTriggerState; a direct call to OnHornTriggerEnter skips that
 * guard.
 */
#include "game/train/on_trigger_functionalities.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/tween/tween_system.h"

namespace game {

namespace {
constexpr size_t kBarrierCount = 2;
constexpr float kBarrierClose_s = 1.0f;
}  // namespace

void OnTriggerFunctionalities::OnTriggered() {
  if (mTriggerState == eTRIGGER_STATE::HornGateClose) OnHornTriggerEnter();
  // Cleared whatever the kind was, so a second report starts no new tween.
  mTriggerState = eTRIGGER_STATE::None;
}

void OnTriggerFunctionalities::OnHornTriggerEnter() {
  for (size_t i = 0; i < kBarrierCount; ++i) {
    // A short list gives null just as an empty reference does: with one entry, barrier 0 closes
    // and barrier 1 is logged.
    sw::SceneObject* barrier = i < _ArrayOfObjects.size() ? _ArrayOfObjects[i].Get() : nullptr;
    if (!barrier) {
      sw::LogWarning("OnTriggerFunctionalities on \"" + Object().Name() + "\": no barrier " +
                     std::to_string(i));
      continue;
    }
    // Level the arm: only the pitch changes.
    sw::Vec3 euler = sw::ToEulerDegrees(barrier->Rotation());
    euler.x = 0.0f;
    GetEngine().Tweens().RotateTo(*barrier, euler,
                                  {.duration_s = kBarrierClose_s, .ease = sw::EaseType::kLinear});
  }
}

}  // namespace game
