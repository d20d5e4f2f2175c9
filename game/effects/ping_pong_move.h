#pragma once
// A scenery swing: the object moves to and fro between its start position + startPos and + endPos
// following a sine of game time; `factor` below 1 keeps it to the middle of that span.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace game {

class pingPongMove : public sw::Behaviour<pingPongMove> {
 public:
  float speed = 1.5f;
  float frictionFactor = 0.999f;
  float factor = 1.0f;
  sw::Vec3 qStart{0.0f};
  sw::Vec3 qEnd{0.0f};
  sw::Vec3 startPos{0.0f};
  sw::Vec3 endPos{0.0f};
  bool isTriggerControled = false;  // something else moves it
  sw::Ref<sw::SceneObject> MoveObj;

  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace game
