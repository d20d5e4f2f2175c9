#pragma once
// On each car: turns the visible wheel meshes with the physics wheels once per physics step.
// Visible wheel i takes physics wheel i's spin about its local x axis and keeps its own other
// turns, so it does not follow the physics wheel's steering or wobble. A step that turns none
// puts it to sleep until one of its wheels, physics or visible, moves (a parked train's wheels
// cost nothing a step).

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace game {

class TrainWheels : public sw::Behaviour<TrainWheels>, public sw::MoveListener {
 public:
  std::vector<sw::Ref<sw::SceneObject>> _WheelColliders;  // the physics wheels
  std::vector<sw::Ref<sw::SceneObject>> _Wheels;          // the visible wheels, by the same index

  void OnEnable() override;
  void OnDisable() override;
  void OnStep() override;
  void Moved(sw::SceneObject& object) override;

 private:
  // Watches every wheel (or stops) and sleeps until one moves.
  void Watch(bool watch);
  // What wheel i's two rotations were after its last turn: while both stand, it needs none.
  // Zero, no rotation, until the first.
  struct Turned {
    sw::Quat physics{0.0f, 0.0f, 0.0f, 0.0f};
    sw::Quat visible{0.0f, 0.0f, 0.0f, 0.0f};
  };
  std::vector<Turned> turned_;
};

}  // namespace game
