#include "game/frontend/menu_train_movement.h"

#include <algorithm>

#include "platform/core/clock.h"
#include "platform/physics/body.h"

namespace game {

namespace {
// Clamped so that the truncation stays defined; no diorama train comes near it.
constexpr float kMaxSquaredSpeed = 1.0e12f;
}  // namespace

void MenuTrainMovement::OnUpdate() {
  if (_WheelRigidBodys.empty()) return;
  const sw::Body* lead = _WheelRigidBodys.front().Get();
  if (!lead) return;
  const sw::Vec3 velocity = lead->Velocity();
  const auto squared =
      static_cast<int64_t>(std::min(glm::dot(velocity, velocity), kMaxSquaredSpeed));
  m_fTrainSpeed = static_cast<float>(squared / 5);

  const float t = std::clamp(Time().DeltaTime(), 0.0f, 1.0f);
  const auto target = static_cast<float>(_iConstantForMoveVelocity);
  // One easing step per wheel, so more wheels reach the target sooner; each wheel turns with the
  // value of its own step.
  for (const sw::Ref<sw::Body>& wheel : _WheelRigidBodys) {
    _fTrainMoveVelocity += (target - _fTrainMoveVelocity) * t;
    if (m_fTrainSpeed < currentMaxSpeed) {
      if (sw::Body* body = wheel.Get()) body->AddRelativeTorque({_fTrainMoveVelocity, 0.0f, 0.0f});
    }
  }
}

}  // namespace game
