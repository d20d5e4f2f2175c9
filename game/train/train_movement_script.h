#pragma once
// The player's train: drives the wheel bodies with torque once per physics step, measures the
// displayed speed, caps it by the throttle, brakes, reverses, freezes the train when braked to
// rest, and releases body constraints in halted states or a crash. It also owns the doors and
// the station stop check. Instance is the train of the running level.
//
// The driven wheels sit three levels below the train root (root / car / bogie / wheel); the
// root's direct children carry the car bodies that freezing makes kinematic. Outside a level run
// (no gameplay controller) the train neither drives nor moves its doors.

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sw {
class Body;
class Light;
}  // namespace sw

namespace game {

class TrainCollisionHandler;

// The four doors of one compartment.
struct Doors {
  sw::Ref<sw::SceneObject> _DoorLF, _DoorLB, _DoorRF, _DoorRB;
};

class TrainMovementScript : public sw::Behaviour<TrainMovementScript> {
 public:
  static inline sw::Ref<TrainMovementScript> Instance;
  static inline bool InfreezeState = false;

  // How fast the drive torque eases towards its target, per second and per driven wheel (it is
  // eased once per wheel, so four driven wheels ease four times a step): gentle from rest,
  // brisker once rolling, gentle again at speed. In reverse it eases in quickly, but over a
  // second or so rather than in one step, so no single kick overruns the hold at 5.
  static constexpr float kForwardEaseFromRest = 0.1f;  // read-out below 5
  static constexpr float kForwardEase = 0.2f;          // 5 to 40
  static constexpr float kForwardEaseAtSpeed = 0.1f;   // above 40
  static constexpr float kReverseEase = 0.25f;         // rolling back, not yet come to rest
  static constexpr float kReverseEaseHeld = 0.5f;      // held below 5 once it has

  // Set with each train model.
  sw::Ref<sw::Body> _EngineRigidBody;
  int32_t _iConstantForMoveVelocity = 0;
  std::vector<sw::Ref<sw::Body>> _WheelRigidBodys;  // driven wheels; wheel 0 gives the speed
  float _fMaxSpeedOfTrain = 0.0f;                   // displayed-speed units
  std::vector<sw::Ref<sw::Light>> _TrainLights;
  std::vector<sw::Ref<sw::SceneObject>> _LeftSideDoorPoints;
  std::vector<sw::Ref<sw::SceneObject>> _RightSideDoorPoints;
  sw::Ref<TrainCollisionHandler> _scrEngineColliderScript;
  std::vector<sw::Ref<sw::Body>> _rigidBodiesToRemoveConsrtrain;
  std::vector<Doors> _CompartmentDoors;
  float _fDoorOpenXVal = 0.0f;
  float _fDoorOpenZVal = 0.0f;
  float doorOpenTimer = 0.5f;

  // Run state.
  int32_t m_iSpeedLimiterValue = 25;
  float m_fTrainSpeed = 0.0f;
  float _fTrainMoveVelocity = 0.0f;
  bool ISKinematic = false;
  float fTrainMaximumTorque = 0.0f;
  bool ISBreak = false;
  float dragSpeed = kForwardEase;
  float currentMaxSpeed = 0.0f;

  void OnCreate() override;
  void OnStart() override;
  void OnStep() override;

  void ResetSpeedLimiterValues(int32_t limit);
  void SetLights(bool on);
  void UnfreezeeTrain();
  void OnCollisionDisableLimits();
  void RedefineMaximumLimitOfTrain();
  void CheckForStationStop();
  void OpenDoor();
  void CloseDoor();

 private:
  // Squared speed of wheel 0 truncated to an integer; the displayed speed is a fifth of it.
  int64_t MeasureSpeed(const sw::Body& lead_wheel);
  void Drive();
  void DriveWheel(sw::Body& wheel, float throttle, float step_s);
  // The bodies on the direct children of the train root, kinematic or not.
  void SetTrainKinematic(bool kinematic);
  // `opening`: the doors of the platform side move by the open offsets, else by the close ones.
  void MoveDoors(bool opening);

  bool warned_no_manager_ = false;
};

}  // namespace game
