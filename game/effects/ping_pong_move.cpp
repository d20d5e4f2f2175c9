/*
 * Fixes both end points at start, then sets the position outright from the clock, so no drift
 * builds up.
 */
#include "game/effects/ping_pong_move.h"

#include <cmath>

#include "platform/core/clock.h"
#include "platform/core/scene_object.h"

namespace game {

void pingPongMove::OnStart() {
  const sw::Vec3 at = Object().Position();
  qStart = at + startPos;
  qEnd = at + endPos;
}

void pingPongMove::OnUpdate() {
  if (isTriggerControled) return;
  const float wave = static_cast<float>(std::sin(Time().GameTime() * speed));
  // Maps the sine from -1..1 to 0..1; a factor of 0.5 narrows that to 0.25..0.75.
  Object().SetPosition(glm::mix(qStart, qEnd, (wave * factor + 1.0f) / 2.0f));
}

}  // namespace game
