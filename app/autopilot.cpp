#include "app/autopilot.h"

#include <algorithm>
#include <cmath>

#include "game/core/global_variables.h"
#include "game/gameplay/game_play_manager.h"
#include "game/train/train_movement_script.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/body.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"

namespace app {
namespace {

using game::GlobalVariables;

constexpr char kThrottle[] = "Accelerometer";
constexpr char kBrake[] = "Break";
constexpr char kHorn[] = "Horn";
// The horn is held from a little way into a zone, so the engine's trigger has surely entered it.
constexpr float kHornInside_m = 12.0f;
// How far ahead a lower limit is looked for, and how far below a limit the driver keeps.
constexpr float kLimitLookAhead_m = 150.0f;
constexpr float kBelowLimit = 3.0f;
// The approach to a stop: the speed allowed per metre left, and where the brake goes on.
constexpr float kApproachSpeedPerMetre = 0.22f;
constexpr float kBrakeFor_m = 9.0f;
// The trickle of XP is paid only above this speed, so the driver keeps above it when it can.
constexpr float kTrickleSpeed = 11.0f;
constexpr float kSampleStep_m = 1.0f;
constexpr size_t kSearchWindow = 60;  // samples either side of the last match

}  // namespace

void Autopilot::SetActive(bool on) {
  if (on_ == on) return;
  on_ = on;
  if (!on) ReleaseAll();
}

bool Autopilot::PrepareLevel() {
  if (level_ && level_number_ == GlobalVariables::iCurrentLevel) return true;
  level_number_ = GlobalVariables::iCurrentLevel;
  level_ = levels_->Find(level_number_);
  if (!level_) return false;
  samples_ = sw::RouteGeometry(level_->route).Sample(kSampleStep_m);
  last_sample_ = 0;
  return true;
}

float Autopilot::DistanceAlongRoute(sw::Vec3 position) {
  const size_t from = last_sample_ > kSearchWindow ? last_sample_ - kSearchWindow : 0;
  const size_t to = std::min(samples_.size(), last_sample_ + kSearchWindow);
  float best = INFINITY;
  for (size_t i = from; i < to; ++i) {
    const sw::Vec3 d = samples_[i].position - position;
    const float distance = glm::dot(d, d);
    if (distance < best) {
      best = distance;
      last_sample_ = i;
    }
  }
  return samples_.empty() ? 0.0f : samples_[last_sample_].distance_m;
}

std::optional<float> Autopilot::StopPoint() const {
  const game::GamePlayManager* manager = game::GamePlayManager::Instance.Get();
  const auto index = static_cast<size_t>(manager->_iStationNo);
  if (index >= level_->stations.size()) return std::nullopt;
  const sw::StationEvent& station = level_->stations[index];
  return station.at_m + station.zone_length_m * 0.5f;
}

float Autopilot::TargetSpeed(float distance_m, float limit) const {
  float target = limit - kBelowLimit;
  for (const sw::SpeedLimitEvent& sign : level_->speed_limits) {
    const float ahead = sign.at_m - distance_m;
    if (ahead > 0 && ahead < kLimitLookAhead_m) {
      target = std::min(target, static_cast<float>(sign.limit) - kBelowLimit);
    }
  }
  target = std::max(target, std::min(kTrickleSpeed, limit));
  if (const auto stop = StopPoint()) {
    target = std::min(target, std::max(0.0f, (*stop - distance_m) * kApproachSpeedPerMetre));
  }
  return target;
}

bool Autopilot::InHornZone(float distance_m) const {
  return std::any_of(
      level_->horn_zones.begin(), level_->horn_zones.end(), [&](const sw::HornZoneEvent& zone) {
        return distance_m > zone.at_m + kHornInside_m && distance_m < zone.End_m() - kHornInside_m;
      });
}

void Autopilot::OnUpdate() {
  if (!on_) return;
  if (!game::GamePlayManager::Instance || !game::TrainMovementScript::Instance || !PrepareLevel()) {
    ReleaseAll();
    return;
  }
  switch (GlobalVariables::mGameState) {
    case game::eGAME_STATE::GamePlay:
      Drive();
      break;
    case game::eGAME_STATE::Station:
      SetHeld(brake_, kBrake, false);
      ReleaseThrottle();  // a fresh press wakes the frozen train when it may go on
      break;
    default:
      ReleaseAll();
      break;
  }
}

void Autopilot::Drive() {
  game::TrainMovementScript& train = *game::TrainMovementScript::Instance;
  if (game::TrainMovementScript::InfreezeState && throttle_.held) {
    // Braked to rest, the train stays frozen until the throttle is pressed anew: lift the
    // finger this frame, press again in the next.
    SetHeld(brake_, kBrake, false);
    ReleaseThrottle();
    return;
  }
  const sw::Body* engine = train._EngineRigidBody.Get();
  const float distance =
      DistanceAlongRoute(engine ? engine->Object().Position() : train.Object().Position());
  const float speed = train.m_fTrainSpeed;
  const float target = TargetSpeed(distance, static_cast<float>(train.m_iSpeedLimiterValue));
  const auto stop = StopPoint();
  const bool at_stop = stop && *stop - distance < kBrakeFor_m;
  const bool brake = at_stop || speed > target + 2.0f;
  SetHeld(brake_, kBrake, brake);
  SetHeld(horn_, kHorn, InHornZone(distance));
  if (brake) {
    SetThrottle(0.0f);
  } else {
    SetThrottle(std::clamp(target / std::max(1.0f, train._fMaxSpeedOfTrain), 0.0f, 1.0f));
  }
}

void Autopilot::SetThrottle(float value) {
  sw::Engine& engine = GetEngine();
  const sw::SceneObject* object = engine.Find(kThrottle);
  sw::Slider* slider = object ? object->GetComponent<sw::Slider>() : nullptr;
  if (!slider) return;
  const sw::Vec2 point = slider->ScreenPointForValue(value);
  if (!throttle_.held) {
    const auto element = engine.Ui().FindTopmost(kThrottle);
    if (!element || !element->visible) return;
    throttle_.position =
        glm::clamp(point, element->screen_rect.min + 1.0f, element->screen_rect.max - 1.0f);
    engine.GetInput().FeedTouch(throttle_.touch_id, sw::TouchPhase::kBegan, throttle_.position);
    throttle_.held = true;
    throttle_value_ = -1.0f;
    return;
  }
  if (value == throttle_value_) return;
  throttle_value_ = value;
  throttle_.position = point;
  engine.GetInput().FeedTouch(throttle_.touch_id, sw::TouchPhase::kMoved, point);
}

void Autopilot::ReleaseThrottle() {
  if (!throttle_.held) return;
  GetEngine().GetInput().FeedTouch(throttle_.touch_id, sw::TouchPhase::kEnded, throttle_.position);
  throttle_.held = false;
}

void Autopilot::SetHeld(Hold& hold, const char* name, bool held) {
  if (hold.held == held) return;
  sw::Engine& engine = GetEngine();
  if (held) {
    const auto element = engine.Ui().FindTopmost(name);
    if (!element || !element->visible) return;
    hold.position = element->screen_rect.Center();
  }
  engine.GetInput().FeedTouch(hold.touch_id, held ? sw::TouchPhase::kBegan : sw::TouchPhase::kEnded,
                              hold.position);
  hold.held = held;
}

void Autopilot::ReleaseAll() {
  ReleaseThrottle();
  SetHeld(brake_, kBrake, false);
  SetHeld(horn_, kHorn, false);
}

}  // namespace app
