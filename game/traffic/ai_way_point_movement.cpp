/*
 * Each frame this settles which waypoint to head for, then steps straight towards it; waypointID
 * carries the progress from frame to frame.
 */
#include "game/traffic/ai_way_point_movement.h"

#include <algorithm>

#include "game/core/global_variables.h"
#include "platform/core/clock.h"
#include "platform/core/scene_object.h"

namespace game {

void AIWayPointMovement::OnUpdate() {
  if (GlobalVariables::mGameState != eGAME_STATE::GamePlay || !mb_IsStart) return;
  if (_WayPoints.empty()) return;
  const int32_t last = static_cast<int32_t>(_WayPoints.size()) - 1;
  waypointID = std::clamp(waypointID, 0, last);
  sw::SceneObject& self = Object();
  const sw::SceneObject* target = _WayPoints[waypointID].Get();
  if (!target) return;
  // At most one waypoint is passed per frame, and the last is never passed, which keeps the index
  // in range.
  if (glm::distance(self.Position(), target->Position()) <= _fWayPointRadius && waypointID < last) {
    ++waypointID;
    target = _WayPoints[waypointID].Get();
    if (!target) return;
  }
  const sw::Vec3 to_target = target->Position() - self.Position();
  const float distance = glm::length(to_target);
  if (distance <= 0.0f) return;
  const float step = mf_Speed * Time().DeltaTime();
  // A step that would overshoot lands on the waypoint: 2 m/s over 0.1 s is 0.2 m, more than a gap
  // of 0.15 m.
  self.SetPosition(step >= distance ? target->Position()
                                    : self.Position() + to_target * (step / distance));
  if (mb_IsOrientToPath) self.LookAt(target->Position());
}

}  // namespace game
