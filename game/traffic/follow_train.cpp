/*
 * Blends the object's position towards the trailing point by a share that grows with the step
 * time.
 */
#include "game/traffic/follow_train.h"

#include <algorithm>

#include "platform/core/clock.h"
#include "platform/core/scene_object.h"

namespace game {

namespace {
constexpr float kTrailDistance_m = 10.0f;
constexpr float kCatchUpRate = 10.0f;  // share of the gap closed per second
}  // namespace

void followTrain::OnStep() {
  const sw::SceneObject* train = Mytrain.Get();
  if (!train) return;
  sw::SceneObject& self = Object();
  const sw::Vec3 from = self.Position();
  const sw::Vec3 to(train->Position().x, from.y, train->Position().z - kTrailDistance_m);
  // Capped so that a long step cannot overshoot: 0.02 s closes 0.2 of the gap, 0.1 s all of it.
  const float share = std::min(kCatchUpRate * Time().StepOrFrameDelta(), 1.0f);
  self.SetPosition(glm::mix(from, to, share));
}

}  // namespace game
