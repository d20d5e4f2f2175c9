#include "game/train/train_collision_handler.h"

#include <algorithm>
#include <cmath>
#include <vector>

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
// A hit counts as head-on when its normal is within about 45 degrees of the car's axis.
constexpr float kHeadOnCosine = 0.7f;
// A head-on crash throws the cars nearest it aside, up and over, each by these shares of the
// closing speed (m/s, and rad/s of roll per m/s); each car after the first gets kThrowFade of
// the one before.
constexpr int kThrownCars = 3;
constexpr float kSideThrow = 0.35f;
constexpr float kUpThrow = 0.3f;
constexpr float kRollThrow_rad = 0.15f;
constexpr float kYawThrow_rad = 0.04f;
constexpr float kThrowFade = 0.6f;
// The pile-up is over when no thrown car moves along the line at more than this share of the
// closing speed, or after this many physics steps.
constexpr float kPiledUp = 0.2f;
constexpr int kPileUpSteps = 50;
// Contact points this far off the car's middle line pick the side it is thrown to.
constexpr float kOffCentre_m = 0.05f;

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
  ThrowCarsOffTheLine(contact);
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

void TrainCollisionHandler::ThrowCarsOffTheLine(const sw::Contact& contact) {
  const sw::SceneObject& hit = Object();
  const sw::Vec3 forward = hit.Forward();
  if (std::abs(glm::dot(contact.normal, forward)) < kHeadOnCosine) return;
  const sw::SceneObject* train = hit.Parent();
  if (!train || contact.points.empty()) return;
  // The released cars, nearest the hit first.
  std::vector<sw::Ref<sw::Body>> cars;
  for (sw::SceneObject* car : train->Children()) {
    sw::Body* body = car->GetComponent<sw::Body>();
    if (body && !body->IsOnRail() && !body->IsKinematic()) cars.emplace_back(body);
  }
  const auto from_hit = [&](const sw::Ref<sw::Body>& body) {
    return glm::distance(body->Object().Position(), hit.Position());
  };
  std::sort(cars.begin(), cars.end(),
            [&](const auto& a, const auto& b) { return from_hit(a) < from_hit(b); });
  if (cars.size() > static_cast<size_t>(kThrownCars)) cars.resize(kThrownCars);
  // Away from where it was struck: the side of the line the hit leans to, else the right.
  sw::Vec3 struck(0.0f);
  for (const sw::Vec3& point : contact.points)
    struck += point;
  struck /= static_cast<float>(contact.points.size());
  const sw::Vec3 right = hit.Right();
  const float side = glm::dot(struck - hit.Position(), right) > kOffCentre_m ? -1.0f : 1.0f;
  StartRoutine(ThrowAfterImpact(std::move(cars),
                                std::abs(glm::dot(contact.relative_velocity, forward)), forward,
                                right, side));
}

sw::Routine TrainCollisionHandler::ThrowAfterImpact(std::vector<sw::Ref<sw::Body>> cars,
                                                    float speed_mps, sw::Vec3 forward,
                                                    sw::Vec3 right, float side) {
  // Thrown while the closing speed is still being taken up, a car is held on the line by the
  // friction of the face it is pressed against: the cars are thrown once the pile-up is over.
  const auto piling_up = [&] {
    return std::any_of(cars.begin(), cars.end(), [&](const sw::Ref<sw::Body>& car) {
      return car && std::abs(glm::dot(car->Velocity(), forward)) > kPiledUp * speed_mps;
    });
  };
  for (int step = 0; step < kPileUpSteps && piling_up(); ++step)
    co_await sw::NextStep();
  float share = speed_mps;
  for (const sw::Ref<sw::Body>& car : cars) {
    sw::Body* body = car.Get();
    if (!body) continue;
    // Aside, up, tipping towards the side it flies to and its rear swinging out.
    body->SetVelocity(body->Velocity() + right * (side * kSideThrow * share) +
                      sw::kUp * (kUpThrow * share));
    body->SetAngularVelocity(body->AngularVelocity() - forward * (side * kRollThrow_rad * share) +
                             sw::kUp * (side * kYawThrow_rad * share));
    // Coupled cars fold the other way, as a jackknife does.
    side = -side;
    share *= kThrowFade;
  }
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
