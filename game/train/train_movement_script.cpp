/*
 * Each physics step reads the game state, measures wheel 0, freezes a braked train near rest, then
 * applies torque and looks for a station stop. Order matters: torque and the stop check use the
 * speed just measured, while Drive copies the brake flag after the freeze test, so a new brake
 * press counts towards freezing one step later. Throttle and brake come from GamePlayManager, the
 * direction from LevelEnabler. InfreezeState is static and stays set until UnfreezeeTrain clears
 * it, so the freeze is not repeated every step.
 */
#include "game/train/train_movement_script.h"

#include <algorithm>

#include "game/core/global_variables.h"
#include "game/gameplay/game_play_manager.h"
#include "game/gameplay/level_enabler.h"
#include "game/train/train_collision_handler.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/physics/body.h"
#include "platform/render/light.h"
#include "platform/tween/tween_system.h"

namespace game {
namespace {

constexpr float kBrakeTorque = -5.0f;
constexpr float kStandstillWheelSpeed = 1.0f;  // m/s: the stop check's "first wheel nearly still"

bool IsHaltedState(eGAME_STATE state) {
  switch (state) {
    case eGAME_STATE::InitialDelay:
    case eGAME_STATE::LevelComplete:
    case eGAME_STATE::LevelFailed:
    case eGAME_STATE::Station:
    case eGAME_STATE::ExitPopUp:
    case eGAME_STATE::Rate:
      return true;
    default:
      return false;
  }
}

bool IsDrivingState(eGAME_STATE state) {
  return state == eGAME_STATE::GamePlay || state == eGAME_STATE::Pause ||
         state == eGAME_STATE::Instruction;
}

float Lerp(float from, float to, float t) {
  return from + (to - from) * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

void TrainMovementScript::OnCreate() {
  if (!Instance) Instance = this;
}

void TrainMovementScript::OnStart() {
  if (!Instance) Instance = this;
  SetLights(false);
  OpenDoor();
  ResetSpeedLimiterValues(10);
}

void TrainMovementScript::OnStep() {
  const eGAME_STATE state = GlobalVariables::mGameState;
  // ISKinematic only remembers which group of states came last, so the constraints are cleared
  // once on entering a halted state, not every step. A state in neither group leaves it unchanged.
  if (ISKinematic && IsDrivingState(state)) {
    ISKinematic = false;
  } else if (!ISKinematic && IsHaltedState(state)) {
    ISKinematic = true;
    if (sw::Body* engine = _EngineRigidBody.Get()) {
      engine->SetConstraints(sw::BodyConstraints::kNone);
    }
  }

  // The camera tour: no torque, and the smoothed drive starts again from rest.
  if (state == eGAME_STATE::InitialDelay) {
    if (!_WheelRigidBodys.empty()) _fTrainMoveVelocity = 0.0f;
    return;
  }

  if (_WheelRigidBodys.empty()) return;
  sw::Body* lead_wheel = _WheelRigidBodys.front().Get();
  if (!lead_wheel) return;

  const int64_t squared_speed = MeasureSpeed(*lead_wheel);
  // The squared speed is already truncated, so 4 admits anything below 5, about 2.24 m/s.
  if (squared_speed <= 4 && ISBreak && !InfreezeState) {
    SetTrainKinematic(true);
    InfreezeState = true;
  }
  // Outside GamePlay no torque is added and ISBreak keeps its last value, so a braked train can
  // still freeze in another state.
  if (state == eGAME_STATE::GamePlay) Drive();
  CheckForStationStop();
}

int64_t TrainMovementScript::MeasureSpeed(const sw::Body& lead_wheel) {
  const sw::Vec3 velocity = lead_wheel.Velocity();
  // Clamped so that the truncation stays defined; no train comes near it.
  const float squared = std::min(glm::dot(velocity, velocity), 1.0e12f);
  const auto truncated = static_cast<int64_t>(squared);
  // At 12 m/s the square is 144 and the integer division gives a read-out of 28. Any square below
  // 5 reads 0, so 0 does not mean standing still.
  m_fTrainSpeed = static_cast<float>(truncated / 5);
  return truncated;
}

void TrainMovementScript::Drive() {
  GamePlayManager* manager = GamePlayManager::Instance.Get();
  if (!manager) {
    if (!warned_no_manager_) {
      sw::LogWarning("TrainMovementScript: no GamePlayManager; the train does not drive");
      warned_no_manager_ = true;
    }
    return;
  }
  RedefineMaximumLimitOfTrain();
  ISBreak = manager->mb_IsBreak;
  const float step_s = Time().StepOrFrameDelta();
  for (const sw::Ref<sw::Body>& wheel : _WheelRigidBodys) {
    if (sw::Body* body = wheel.Get()) DriveWheel(*body, manager->f_DiffInSpeed, step_s);
  }
}

void TrainMovementScript::DriveWheel(sw::Body& wheel, float throttle, float step_s) {
  if (ISBreak) {
    // Overwriting the eased torque means that forward drive after a release starts from -5 and
    // eases towards its target, instead of resuming its old push.
    _fTrainMoveVelocity = kBrakeTorque;
    wheel.AddRelativeTorque({kBrakeTorque, 0.0f, 0.0f});
    return;
  }
  const float max_torque = static_cast<float>(_iConstantForMoveVelocity);
  if (LevelEnabler::TrainDirection == 1) {
    fTrainMaximumTorque = throttle * max_torque;
    if (m_fTrainSpeed > 40.0f) {
      dragSpeed = kForwardEaseAtSpeed;
    } else if (m_fTrainSpeed < 5.0f) {
      dragSpeed = kForwardEaseFromRest;
    } else {
      dragSpeed = kForwardEase;
    }
    // With a target of 50, an ease of 0.1 and a step of 0.02 s, the first wheel moves the torque
    // from 0 to 0.1 and the second to about 0.2, since the wheels share one value.
    _fTrainMoveVelocity = Lerp(_fTrainMoveVelocity, fTrainMaximumTorque, dragSpeed * step_s);
    // Easing goes on at or above the cap; only the push is withheld, so the torque returns at its
    // eased value once the speed falls.
    if (m_fTrainSpeed < currentMaxSpeed) wheel.AddRelativeTorque({_fTrainMoveVelocity, 0, 0});
  } else if (LevelEnabler::TrainDirection == -1) {
    const bool reverse_done = LevelEnabler::ReverseDone;
    fTrainMaximumTorque = max_torque * 0.5f * throttle;
    if (reverse_done) {
      dragSpeed = kReverseEaseHeld;
    } else if (m_fTrainSpeed > 1.0f) {
      dragSpeed = kReverseEase;
    }
    _fTrainMoveVelocity = Lerp(_fTrainMoveVelocity, fTrainMaximumTorque, dragSpeed * step_s);
    // Once the reverse has come to rest, reverse running is held below speed 5.
    if ((m_fTrainSpeed < currentMaxSpeed && !reverse_done) ||
        (m_fTrainSpeed < 5.0f && reverse_done)) {
      wheel.AddRelativeTorque({-_fTrainMoveVelocity, 0, 0});
    }
  }
}

void TrainMovementScript::RedefineMaximumLimitOfTrain() {
  const GamePlayManager* manager = GamePlayManager::Instance.Get();
  const float throttle = manager ? manager->f_DiffInSpeed : 0.0f;
  // A maximum of 60 gives 30 at throttle 0.5, stays 60 at 1.5 and drops to 0 for a negative
  // throttle or without a manager.
  currentMaxSpeed = std::max(0.0f, std::min(_fMaxSpeedOfTrain * throttle, _fMaxSpeedOfTrain));
}

void TrainMovementScript::ResetSpeedLimiterValues(int32_t limit) {
  m_iSpeedLimiterValue = limit;
  if (GamePlayManager* manager = GamePlayManager::Instance.Get()) manager->SetSpeedLimit(limit);
}

void TrainMovementScript::SetLights(bool on) {
  for (const sw::Ref<sw::Light>& light : _TrainLights) {
    if (sw::Light* l = light.Get()) l->SetEnabled(on);
  }
}

void TrainMovementScript::UnfreezeeTrain() {
  InfreezeState = false;
  SetTrainKinematic(false);
}

void TrainMovementScript::OnCollisionDisableLimits() {
  // Our cars run on the rail whatever their constraints: to tip and roll they must also leave it.
  for (const sw::Ref<sw::Body>& body : _rigidBodiesToRemoveConsrtrain) {
    if (sw::Body* b = body.Get()) {
      b->SetConstraints(sw::BodyConstraints::kNone);
      b->Release();
    }
  }
}

void TrainMovementScript::SetTrainKinematic(bool kinematic) {
  sw::SceneObject* root = nullptr;
  if (!_WheelRigidBodys.empty() && _WheelRigidBodys.front()) {
    root = &_WheelRigidBodys.front()->Object();
    // Wheel to bogie, bogie to car, car to root: three steps. The loop stops early if a parent is
    // missing, and then no body is changed.
    for (int level = 0; level < 3 && root; ++level)
      root = root->Parent();
  }
  if (!root) {
    sw::LogWarning("TrainMovementScript on \"" + Object().Name() +
                   "\": no train root three levels above wheel 0");
    return;
  }
  for (sw::SceneObject* car : root->Children()) {
    if (sw::Body* body = car->GetComponent<sw::Body>()) body->SetKinematic(kinematic);
  }
}

void TrainMovementScript::CheckForStationStop() {
  if (GlobalVariables::mGameState != eGAME_STATE::GamePlay) return;
  if (m_fTrainSpeed > 0.0f) return;
  TrainCollisionHandler* handler = _scrEngineColliderScript.Get();
  if (!handler || !handler->mb_IsStationTriggered) return;
  if (_WheelRigidBodys.empty() || !_WheelRigidBodys.front()) return;
  // A read-out of 0 still allows about 2.2 m/s, so the wheel's real speed must also be at most 1
  // m/s.
  if (glm::length(_WheelRigidBodys.front()->Velocity()) > kStandstillWheelSpeed) return;

  // Cleared before the manager is told, so one station trigger gives one stop.
  handler->mb_IsStationTriggered = false;
  if (GamePlayManager* manager = GamePlayManager::Instance.Get()) manager->OnStationStop();
  handler->DisableCollider();
}

void TrainMovementScript::OpenDoor() {
  MoveDoors(true);
}

void TrainMovementScript::CloseDoor() {
  MoveDoors(false);
}

// Each call shifts the doors from their present local position, so openings and closings must
// alternate, each after the last glide has ended and with the same station side. With an x offset
// of 0.5, a left door at 0 goes to -0.5 and back to 0.
void TrainMovementScript::MoveDoors(bool opening) {
  const GamePlayManager* manager = GamePlayManager::Instance.Get();
  if (!manager) return;
  const float x = opening ? _fDoorOpenXVal : -_fDoorOpenXVal;
  const float z = opening ? _fDoorOpenZVal : -_fDoorOpenZVal;
  const sw::TweenOptions glide{.duration_s = doorOpenTimer, .ease = sw::EaseType::kLinear};
  sw::TweenSystem& tweens = GetEngine().Tweens();
  auto move = [&](const sw::Ref<sw::SceneObject>& door, sw::Vec3 offset) {
    if (sw::SceneObject* d = door.Get()) tweens.MoveToLocal(*d, d->LocalPosition() + offset, glide);
  };
  for (const Doors& doors : _CompartmentDoors) {
    if (manager->mb_IsStationLeftSide) {
      move(doors._DoorLF, {-x, 0.0f, z});
      move(doors._DoorLB, {-x, 0.0f, -z});
    } else {
      move(doors._DoorRF, {x, 0.0f, z});
      move(doors._DoorRB, {x, 0.0f, -z});
    }
  }
}

}  // namespace game
