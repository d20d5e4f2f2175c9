/*
 * Adds the same torque to each wheel body, skipping references that no longer lead to one.
 */
#include "game/traffic/train_ai.h"

#include "platform/physics/body.h"

namespace game {

void Train_ai::OnUpdate() {
  const sw::Vec3 torque(static_cast<float>(_iConstantForMoveVelocity), 0.0f, 0.0f);
  for (const sw::Ref<sw::Body>& wheel : _WheelRigidBodys) {
    if (sw::Body* body = wheel.Get()) body->AddRelativeTorque(torque);
  }
}

}  // namespace game
