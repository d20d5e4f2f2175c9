#pragma once
// On each car: turns the visible wheel meshes with the physics wheels once per physics step.
// Visible wheel i takes physics wheel i's spin about its local x axis and keeps its own other
// turns, so it does not follow the physics wheel's steering or wobble.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace game {

class TrainWheels : public sw::Behaviour<TrainWheels> {
 public:
  std::vector<sw::Ref<sw::SceneObject>> _WheelColliders;  // the physics wheels
  std::vector<sw::Ref<sw::SceneObject>> _Wheels;          // the visible wheels, by the same index

  void OnStep() override;

 private:
  // What wheel i's two rotations were after its last turn: while both stand, it needs none
  // (a parked train's wheels cost a comparison a step). Zero, no rotation, until the first.
  struct Turned {
    sw::Quat physics{0.0f, 0.0f, 0.0f, 0.0f};
    sw::Quat visible{0.0f, 0.0f, 0.0f, 0.0f};
  };
  std::vector<Turned> turned_;
};

}  // namespace game
