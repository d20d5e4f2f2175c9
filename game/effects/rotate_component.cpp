/*
 * Turns the three angles into a fixed step at start and multiplies it onto the local rotation
 * every update.
 */
#include "game/effects/rotate_component.h"

#include "platform/core/clock.h"
#include "platform/core/scene_object.h"

namespace game {

void rotateComponent::OnStart() {
  const float step = speed * Time().DeltaTime();
  // Overwrites the configured angles, so changing speed later has no effect.
  xx *= step;
  yy *= step;
  zz *= step;
}

void rotateComponent::OnUpdate() {
  Object().SetLocalRotation(Object().LocalRotation() * sw::EulerDegrees({xx, yy, zz}));
}

}  // namespace game
