#pragma once
// An AI train that needs no physics: once started it runs from waypoint to waypoint in straight
// lines at a constant speed, only while the game is in play, and stays at the last waypoint.

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sw {
class SceneObject;
}  // namespace sw

namespace game {

class AIWayPointMovement : public sw::Behaviour<AIWayPointMovement> {
 public:
  bool mb_IsStart = false;
  bool mb_IsOrientToPath = false;
  std::vector<sw::Ref<sw::SceneObject>> _WayPoints;
  float mf_Speed = 2.0f;  // m/s
  float _fWayPointRadius = 1.0f;
  int32_t waypointID = 0;  // the waypoint being approached

  void OnUpdate() override;
};

}  // namespace game
