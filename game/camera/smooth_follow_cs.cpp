#include "game/camera/smooth_follow_cs.h"

#include <algorithm>

#include "game/camera/camera_smooth_follow_with_rotation.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"
#include "platform/physics/body.h"

namespace game {
namespace {

constexpr float kTakePlayerDelay_s = 2.0f;

float Clamp01(float t) {
  return std::clamp(t, 0.0f, 1.0f);
}

sw::Quat YawRotation(sw::Quat rotation) {
  return glm::angleAxis(glm::radians(sw::ToEulerDegrees(rotation).y), sw::kUp);
}

}  // namespace

void SmoothFollowCs::BindMethods(sw::MethodTable<SmoothFollowCs>& table) {
  table.Add("Takeplayer", &SmoothFollowCs::Takeplayer);
}

void SmoothFollowCs::OnCreate() {
  if (!mee) mee = this;
}

void SmoothFollowCs::OnStart() {
  CallLater("Takeplayer", kTakePlayerDelay_s);
  Normaldistance = distance;
}

void SmoothFollowCs::Takeplayer() {
  // The driver anchor rides on the engine car. The train's root stays where the train was
  // spawned while the consist moves the cars, so the car is what the long views must follow.
  const CameraSmoothFollowWithRotation* camera = CameraSmoothFollowWithRotation::Instance.Get();
  sw::SceneObject* car = camera ? camera->_tDriverView.Get() : nullptr;
  while (car && !car->GetComponent<sw::Body>())
    car = car->Parent();
  if (!car) {
    sw::LogWarning("SmoothFollowCs: no train car under the driver anchor; the long views stay put");
    return;
  }
  player = car;
}

void SmoothFollowCs::OnLateUpdate() {
  if (Islongview == 0) return;
  const float dt_s = Time().DeltaTime();
  // The camera is placed with last frame's preset values, then they move on.
  if (player) PositionStep(dt_s);
  PresetStep(dt_s);
}

void SmoothFollowCs::PositionStep(float dt_s) {
  sw::SceneObject& camera = Object();
  const sw::Vec3 target = player->Position();
  const sw::Quat wanted_turn =
      YawRotation(player->Rotation()) * glm::angleAxis(glm::radians(angle), sw::kUp);
  // Slerp between two turns about the vertical goes the shorter way round.
  const sw::Quat turn =
      glm::slerp(YawRotation(camera.Rotation()), wanted_turn, Clamp01(rotationDamping * dt_s));
  const float new_height =
      glm::mix(camera.Position().y, target.y + height, Clamp01(heightDamping * dt_s));

  sw::Vec3 position = target - turn * sw::kForward * distance;
  position.y = new_height;
  camera.SetPosition(position);
  camera.LookAt(target);
}

void SmoothFollowCs::PresetStep(float dt_s) {
  float wanted_distance = 0.0f;
  float wanted_angle = 10.0f;
  float rate = 1.0f;
  switch (Islongview) {
    case 1:
      Fardistance = 10.0f;
      height = 100.0f;
      wanted_distance = 10.0f;
      break;
    case 2:
      Fardistance = 50.0f;
      height = 10.0f;
      wanted_distance = 75.0f;
      break;
    case 3:
      Fardistance = 100.0f;
      height = 150.0f;
      wanted_distance = 150.0f;
      wanted_angle = 40.0f;
      rate = 0.5f;
      break;
    case 4:
      // The way out of a long view: back to the scene's own distance and the resting angle.
      Fardistance = 80.0f;
      height = 5.0f;
      wanted_distance = Normaldistance;
      wanted_angle = 20.0f;
      break;
    case 5:
      Fardistance = 25.0f;
      height = 30.0f;
      wanted_distance = 37.5f;
      break;
    case 6:
      wanted_distance = Fardistance * 1.5f;
      break;
    default:
      return;
  }
  const float t = Clamp01(rate * dt_s);
  distance = glm::mix(distance, wanted_distance, t);
  angle = glm::mix(angle, wanted_angle, t);
}

}  // namespace game
