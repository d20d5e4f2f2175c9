#include "game/train/train_collision_handler.h"

#include "game/camera/train_static_camera.h"
#include "game/core/global_variables.h"
#include "game/gameplay/game_play_manager.h"
#include "game/gameplay/level_enabler.h"
#include "game/traffic/train_ai_enable_on_trigger.h"
#include "game/train/instruction_trigger_script.h"
#include "game/train/on_trigger_functionalities.h"
#include "game/train/train_movement_script.h"
#include "game/train/train_signal_controller.h"
#include "game/train/trigger_properties_for_train.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"

namespace game {
namespace {

constexpr char kRoadBlockersAi[] = "RoadBlockers_Ai";
constexpr char kMenuRoadblock[] = "Menu_roadblock";
constexpr char kLevelFailedCameraView[] = "LevelFailedCameraView";
constexpr float kObstacleMass_kg = 500.0f;

GamePlayManager* Manager(std::string_view reaction) {
  GamePlayManager* manager = GamePlayManager::Instance.Get();
  if (!manager) {
    sw::LogWarning("TrainCollisionHandler: no GamePlayManager for " + std::string(reaction));
  }
  return manager;
}

}  // namespace

void TrainCollisionHandler::OnTriggerEnter(sw::Collider& other) {
  if (!IsEngine) return;
  const sw::SceneObject& volume = other.Object();
  TriggerPropertiesForTrain* trigger = volume.GetComponent<TriggerPropertiesForTrain>();
  _TriggerScript = trigger;
  if (trigger) {
    OnTrackTrigger(*trigger, other);
  } else if (const auto* lesson = volume.GetComponent<InstructionTriggerScript>()) {
    OnInstructionTrigger(*lesson, other);
  }
}

void TrainCollisionHandler::OnTrackTrigger(const TriggerPropertiesForTrain& trigger,
                                           sw::Collider& volume_collider) {
  // A kind whose receiver the volume lacks produces no reaction.
  sw::SceneObject& volume = volume_collider.Object();
  switch (trigger.mTriggerState) {
    case eTRIGGER_STATE::None:
      break;
    case eTRIGGER_STATE::SpeedLimiter:
      if (TrainMovementScript* train = TrainMovementScript::Instance.Get()) {
        train->ResetSpeedLimiterValues(trigger.SpeedLimit);
      }
      break;
    case eTRIGGER_STATE::Horn:
      if (GamePlayManager* manager = Manager("a horn zone")) manager->OnResetHornBool(true);
      break;
    case eTRIGGER_STATE::HornGateClose:
      if (auto* gates = volume.GetComponent<OnTriggerFunctionalities>()) gates->OnTriggered();
      break;
    case eTRIGGER_STATE::DirectionChangeEnable:
      if (GamePlayManager* manager = Manager("a junction")) {
        manager->PathChanger_obj = volume.Parent();
        manager->ResetDirectionChangeValue(
            trigger.mb_IsFakeDirectionAvalaiable ? trigger.mFakeDirection : trigger.mDirection);
      }
      break;
    case eTRIGGER_STATE::StationStop:
      _cCollider = &volume_collider;
      mb_IsStationTriggered = true;
      break;
    case eTRIGGER_STATE::DirectionChangeDisable:
      if (GamePlayManager* manager = Manager("a junction")) {
        manager->PathChanger_obj.Reset();
        if (LevelEnabler::TrainDirection == 1) {
          manager->ResetDirectionChangeValue(eDIRECTION_TO_CHANGE::None);
        } else if (LevelEnabler::TrainDirection == -1) {
          manager->ResetDirectionChangeValue(trigger.mDirection);
        }
      }
      break;
    case eTRIGGER_STATE::AITrainStart:
    case eTRIGGER_STATE::AICarStart:
      if (auto* traffic = volume.GetComponent<TrainAIEnableOnTrigger>()) {
        traffic->OnTriggerToEnableAIMovement();
      }
      break;
    case eTRIGGER_STATE::TrainSignalAlert:
      if (auto* signal = volume.GetComponent<TrainSignalController>()) {
        signal->SetSignaltoRed();
        if (auto* box = volume.GetComponent<sw::Collider>()) box->SetEnabled(false);
      }
      break;
    case eTRIGGER_STATE::TrainSignalAlertExit:
      // Another collider of the engine may enter in the same step: one penalty per volume.
      if (volume.IsDestroyed()) break;
      volume.Destroy();
      if (GamePlayManager* manager = Manager("a signal passed at red")) manager->OnSignalBroke();
      break;
    case eTRIGGER_STATE::LeftTrainStationTrigger:
    case eTRIGGER_STATE::RightTrainStationTrigger:
      if (GamePlayManager* manager = Manager("a platform side")) {
        manager->mb_IsStationLeftSide =
            trigger.mTriggerState == eTRIGGER_STATE::LeftTrainStationTrigger;
      }
      break;
    case eTRIGGER_STATE::StaticCameraEntry:
      if (auto* zone = volume.GetComponent<TrainStaticCamera>()) {
        if (GamePlayManager* manager = Manager("a static camera zone")) {
          manager->OnStaticCameraEntry(zone->_staticCameraTransform.Get(), trigger.cammode);
        }
      }
      break;
    case eTRIGGER_STATE::StaticCameraExit:
      if (GamePlayManager* manager = Manager("a static camera zone")) manager->OnStaticCameraExit();
      break;
    case eTRIGGER_STATE::AICurveTrigger:
      if (auto* traffic = volume.GetComponent<TrainAIEnableOnTrigger>()) traffic->OnTriggerMoveAi();
      break;
  }
}

void TrainCollisionHandler::OnInstructionTrigger(const InstructionTriggerScript& trigger,
                                                 sw::Collider& volume) {
  e_INSTRUCTION_STATE step = e_INSTRUCTION_STATE::NoInstruction;
  switch (trigger.mTriggerState) {
    case e_INSTRUCTION_TRIGGER::SpeedTrigger:
      step = e_INSTRUCTION_STATE::SpeedLimit;
      break;
    case e_INSTRUCTION_TRIGGER::ChangeDirectionLeft_Trigger:
      step = e_INSTRUCTION_STATE::ChangeDirection_Left;
      break;
    case e_INSTRUCTION_TRIGGER::ChangeDirectionRight_Trigger:
      step = e_INSTRUCTION_STATE::ChangeDirection_Right;
      break;
    case e_INSTRUCTION_TRIGGER::HornTrigger:
      step = e_INSTRUCTION_STATE::Horn;
      break;
    case e_INSTRUCTION_TRIGGER::StationStopTrigger:
      step = e_INSTRUCTION_STATE::Break;
      break;
    case e_INSTRUCTION_TRIGGER::AITrainSignalTrigger:
      step = e_INSTRUCTION_STATE::Signals;
      break;
    case e_INSTRUCTION_TRIGGER::NoTrigger:
      return;
  }
  GamePlayManager* manager = Manager("a tutorial volume");
  if (!manager) return;
  if (trigger.mTriggerState == e_INSTRUCTION_TRIGGER::SpeedTrigger) {
    GlobalVariables::mInsTrigger = e_INSTRUCTION_TRIGGER::SpeedTrigger;
  }
  volume.SetEnabled(false);  // each tutorial volume fires once
  manager->SetInstructionVisibleOnTrigger(step);
}

void TrainCollisionHandler::OnTriggerExit(sw::Collider& other) {
  if (!IsEngine) return;
  sw::SceneObject& volume = other.Object();
  TriggerPropertiesForTrain* trigger = volume.GetComponent<TriggerPropertiesForTrain>();
  _TriggerScript = trigger;
  if (!trigger) return;
  if (trigger->mTriggerState == eTRIGGER_STATE::StationStop) {
    // Left without stopping: the zone is off for the rest of the level.
    if (_cCollider == &other) {
      other.SetEnabled(false);
      _cCollider.Reset();
    }
    mb_IsStationTriggered = false;
  } else if (trigger->mTriggerState == eTRIGGER_STATE::Horn) {
    if (GamePlayManager* manager = Manager("a horn zone")) {
      manager->OnResetHornBool(false);
      volume.SetActive(false);
    }
  }
}

void TrainCollisionHandler::OnContact(const sw::Contact& contact) {
  sw::Collider& other = *contact.other;
  const std::string& name = other.Object().Name();
  if (name == kRoadBlockersAi) FreezeTrain();
  if (name == kMenuRoadblock) {
    FreezeTrain();
    return;
  }
  if (GlobalVariables::mGameState != eGAME_STATE::GamePlay) return;
  if (!other.Object().CompareTag(_sObstacleTag)) return;
  Crash(contact, other);
}

void TrainCollisionHandler::FreezeTrain() {
  const sw::SceneObject* train = Object().Parent();
  if (!train) return;
  for (sw::SceneObject* car : train->Children()) {
    if (sw::Body* body = car->GetComponent<sw::Body>()) body->SetKinematic(true);
  }
}

void TrainCollisionHandler::Crash(const sw::Contact& contact, sw::Collider& obstacle) {
  if (TrainMovementScript* train = TrainMovementScript::Instance.Get()) {
    train->OnCollisionDisableLimits();
  }
  if (_Particle) {
    for (const sw::Vec3& point : contact.points) {
      CreateParticleOnCollision(point);
    }
  } else {
    sw::LogWarning("TrainCollisionHandler on \"" + Object().Name() + "\": no crash particle");
  }

  sw::Body* body = obstacle.AttachedBody();
  if (!body) body = &obstacle.Object().AddComponent<sw::Body>();
  body->SetMass(kObstacleMass_kg);

  // The crash camera looks this object up by name and aims at it.
  sw::SceneObject& view = GetEngine().CreateObject(kLevelFailedCameraView, &Object());
  view.SetPosition(contact.points.empty() ? Object().Position() : contact.points.front());
  lFailCall();
}

void TrainCollisionHandler::DisableCollider() {
  if (sw::Collider* zone = _cCollider.Get()) zone->SetEnabled(false);
}

void TrainCollisionHandler::CreateParticleOnCollision(sw::Vec3 position) {
  const sw::SceneObject* effect = _Particle.Get();
  if (!effect) return;
  // The template waits inactive in the scene; its copy plays.
  GetEngine().Instantiate(*effect, position, effect->Rotation(), &Object()).SetActive(true);
}

void TrainCollisionHandler::lFailCall() {
  GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
  if (GamePlayManager* manager = Manager("a crash")) {
    manager->mb_isCrashed = true;
    manager->OnLevelFailed();
  }
}

}  // namespace game
