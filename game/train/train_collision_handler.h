#pragma once
// On each car of the player's train. The engine car's handler hands every track trigger volume
// it enters to the volume's owner by the volume's kind (speed limit, horn, crossing, junction,
// station stop, AI start, signal, platform side, static camera, tutorial) and handles leaving a
// stop zone or a horn zone. Every car's handler reacts to contacts: the road blockers freeze
// the train; an obstacle hit while driving is a crash that fails the level, once. A head-on
// crash throws the cars nearest it off the line, harder the faster they met.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace sw {
class Body;
class Collider;
class SceneObject;
}  // namespace sw

namespace game {

class TriggerPropertiesForTrain;
class InstructionTriggerScript;

class TrainCollisionHandler : public sw::Behaviour<TrainCollisionHandler> {
 public:
  bool IsEngine = false;
  bool mb_IsStationTriggered = false;                 // inside an armed stop zone
  sw::Ref<TriggerPropertiesForTrain> _TriggerScript;  // of the volume last entered or left
  sw::Ref<sw::Collider> _cCollider;                   // the stop zone the engine is in
  std::string _sObstacleTag = "Obstacle";
  sw::Ref<sw::SceneObject> _Particle;  // crash effect, copied once per contact point

  void OnTriggerEnter(sw::Collider& other) override;
  void OnTriggerExit(sw::Collider& other) override;
  void OnContact(const sw::Contact& contact) override;

  // Switches off the remembered stop zone, if any.
  void DisableCollider();
  // A copy of _Particle at the world position, attached to this car.
  void CreateParticleOnCollision(sw::Vec3 position);
  void lFailCall();

 private:
  void OnTrackTrigger(const TriggerPropertiesForTrain& trigger, sw::Collider& volume);
  void OnInstructionTrigger(const InstructionTriggerScript& trigger, sw::Collider& volume);
  // Every car of this car's train (the children of its parent) stops dead.
  void FreezeTrain();
  void Crash(const sw::Contact& contact, sw::Collider& obstacle);
  void ThrowCarsOffTheLine(const sw::Contact& contact);
  sw::Routine ThrowAfterImpact(std::vector<sw::Ref<sw::Body>> cars, float speed_mps,
                               sw::Vec3 forward, sw::Vec3 right, float side);
};

}  // namespace game
