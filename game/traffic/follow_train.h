#pragma once
// Keeps its object trailing the player's train: each physics step it closes part of the way to
// a point 10 m behind the train on z, at its own height.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sw {
class SceneObject;
}  // namespace sw

namespace game {

class followTrain : public sw::Behaviour<followTrain> {
 public:
  sw::Ref<sw::SceneObject> Mytrain;

  void OnStep() override;
};

}  // namespace game
