#include "app/autopilot.h"

#include <algorithm>
#include <cmath>

#include "game/core/global_variables.h"
#include "game/gameplay/game_play_manager.h"
#include "game/train/train_movement_script.h"
#include "game/train/train_signal_controller.h"
#include "platform/engine/engine.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"

namespace app {
namespace {

using namespace hud_controls;

using game::GlobalVariables;

constexpr char kInsOkButton[] = "InsOkButton";
constexpr char kHalt[] = "Halt";
// The lesson's throttle step moves on once the slider is past half way.
constexpr float kLessonThrottle = 0.6f;
constexpr int kTapGapFrames = 3;
constexpr char kFreezeOnHint[] = "SetDelayOnPause";
// The horn is held from a little way into a zone, so the engine's trigger has surely entered it.
constexpr float kHornInside_m = 12.0f;
// How far ahead a lower limit is looked for, and how far below a limit the driver keeps.
constexpr float kLimitLookAhead_m = 150.0f;
constexpr float kBelowLimit = 3.0f;
// The approach to a stop: the speed allowed per metre left, and where the brake goes on.
constexpr float kApproachSpeedPerMetre = 0.22f;
constexpr float kBrakeFor_m = 9.0f;
// Where the engine halts before a signal that still holds, and how far a signal's exit volume
// may stand from its place on the route to count as that signal's.
constexpr float kSignalStandOff_m = 25.0f;
constexpr float kSignalMatch_m = 8.0f;
// How far the direction slider is dragged: well past its dead band.
constexpr float kSwipeValue = 0.6f;
// The trickle of XP is paid only above this speed, so the driver keeps above it when it can.
constexpr float kTrickleSpeed = 11.0f;
constexpr float kSampleStep_m = 1.0f;
constexpr size_t kSearchWindow = 60;  // samples either side of the last match

}  // namespace

void Autopilot::OnCreate() {
  controls_.emplace(GetEngine());
}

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

void Autopilot::FindSignals() {
  if (signals_of_ == game::GamePlayManager::Instance) return;
  signals_of_ = game::GamePlayManager::Instance;
  signal_exits_.assign(level_->signals.size(), {});
  swiped_.assign(level_->junctions.size(), false);
  swipe_ = Swipe::kIdle;
  const sw::RouteGeometry geometry(level_->route);
  for (const auto& object : GetEngine().ActiveScene().Objects()) {
    const auto* signal = object->GetComponent<game::TrainSignalController>();
    sw::Collider* exit = signal ? signal->_trainAlertExitCollider.Get() : nullptr;
    if (!exit) continue;
    for (size_t i = 0; i < level_->signals.size(); ++i) {
      const sw::Vec3 at = geometry.PoseAt(level_->signals[i].at_m).position;
      if (glm::distance(exit->Object().Position(), at) < kSignalMatch_m) signal_exits_[i] = exit;
    }
  }
}

// Passing costs XP, and the traffic it guards may be on the line, until the exit volume is off.
bool Autopilot::SignalHolds(size_t index) const {
  const sw::Collider* exit = signal_exits_[index].Get();
  return exit && exit->IsActiveAndEnabled();
}

std::optional<float> Autopilot::StopPoint(float distance_m) const {
  std::optional<float> stop;
  const game::GamePlayManager* manager = game::GamePlayManager::Instance.Get();
  if (const auto index = static_cast<size_t>(manager->_iStationNo);
      index < level_->stations.size()) {
    const sw::StationEvent& station = level_->stations[index];
    stop = station.at_m + station.zone_length_m * 0.5f;
  }
  for (size_t i = 0; i < level_->signals.size(); ++i) {
    const float halt = level_->signals[i].at_m - kSignalStandOff_m;
    if (halt > distance_m - kBrakeFor_m && SignalHolds(i) && (!stop || halt < *stop)) stop = halt;
  }
  return stop;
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
  if (const auto stop = StopPoint(distance_m)) {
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
  controls_->Pump();
  if (!on_) return;
  if (!game::GamePlayManager::Instance || !game::TrainMovementScript::Instance || !PrepareLevel()) {
    ReleaseAll();
    return;
  }
  FindSignals();
  if (FollowHint()) return;
  switch (GlobalVariables::mGameState) {
    case game::eGAME_STATE::GamePlay:
      Drive();
      break;
    case game::eGAME_STATE::Station:
      SetHeld(kBrake, false);
      ReleaseThrottle();  // a fresh press wakes the frozen train when it may go on
      break;
    default:
      ReleaseAll();
      break;
  }
}

bool Autopilot::FollowHint() {
  using game::e_INSTRUCTION_STATE;
  if (tap_lifting_) {
    tap_lifting_ = false;
    tap_gap_frames_ = kTapGapFrames;
    return true;
  }
  if (GlobalVariables::mGameState == game::eGAME_STATE::Instruction) {
    ReleaseAll();
    const auto ok = GetEngine().Ui().FindTopmost(kInsOkButton);
    Tap(ok && ok->visible ? kInsOkButton : kHalt);
    return true;
  }
  // A hint the track showed freezes the game in a moment: it is dismissed then.
  if (GlobalVariables::mGameState != game::eGAME_STATE::GamePlay ||
      !game::GamePlayManager::IsInstructionAvlaiable ||
      game::GamePlayManager::Instance->IsCallPending(kFreezeOnHint))
    return false;
  switch (GlobalVariables::mInsState) {
    case e_INSTRUCTION_STATE::CameraButton:
      Tap(kCamera);
      return true;
    case e_INSTRUCTION_STATE::TimeForLevels:
    case e_INSTRUCTION_STATE::SpeedLimit:
    case e_INSTRUCTION_STATE::Speed:
    case e_INSTRUCTION_STATE::XpPoints:
      Tap(kInsOkButton);
      return true;
    case e_INSTRUCTION_STATE::Accelration:
      SetThrottle(kLessonThrottle);
      return true;
    case e_INSTRUCTION_STATE::Break:
      SetHeld(kBrake, true);
      return true;
    default:
      return false;
  }
}

// A touch down on the control now, lifted in the next frame.
void Autopilot::Tap(const char* name) {
  if (tap_gap_frames_ > 0) {
    --tap_gap_frames_;
    return;
  }
  tap_lifting_ = controls_->Tap(name);
}

void Autopilot::Drive() {
  game::TrainMovementScript& train = *game::TrainMovementScript::Instance;
  if (game::TrainMovementScript::InfreezeState && controls_->Holds(kThrottle)) {
    // Braked to rest, the train stays frozen until the throttle is pressed anew: lift the
    // finger this frame, press again in the next.
    SetHeld(kBrake, false);
    ReleaseThrottle();
    return;
  }
  const sw::Body* engine = train._EngineRigidBody.Get();
  const float distance =
      DistanceAlongRoute(engine ? engine->Object().Position() : train.Object().Position());
  const float speed = train.m_fTrainSpeed;
  const float target = TargetSpeed(distance, static_cast<float>(train.m_iSpeedLimiterValue));
  const auto stop = StopPoint(distance);
  const bool at_stop = stop && *stop - distance < kBrakeFor_m;
  const bool brake = at_stop || speed > target + 2.0f;
  SetHeld(kBrake, brake);
  SetHeld(kHorn, InHornZone(distance));
  SwipeAtJunction(distance);
  if (brake) {
    SetThrottle(0.0f);
  } else {
    SetThrottle(std::clamp(target / std::max(1.0f, train._fMaxSpeedOfTrain), 0.0f, 1.0f));
  }
}

// Swipes once, towards the side the armed junction expects, where the route takes its branch;
// a junction whose branch leaves the route is left alone.
void Autopilot::SwipeAtJunction(float distance_m) {
  const game::GamePlayManager& manager = *game::GamePlayManager::Instance;
  sw::Slider* slider = controls_->SliderNamed(kJunction);
  if (!slider) return;
  switch (swipe_) {
    case Swipe::kIdle: {
      if (!manager.PathChanger_obj ||
          manager.mDirectionToChange == game::eDIRECTION_TO_CHANGE::None)
        return;
      for (size_t i = 0; i < level_->junctions.size(); ++i) {
        const sw::JunctionEvent& junction = level_->junctions[i];
        if (swiped_[i] || !junction.must_switch || distance_m < junction.ArmAt_m() ||
            distance_m > junction.DisarmAt_m())
          continue;
        if (!controls_->Press(kJunction, slider->ScreenPointForValue(0.0f))) return;
        swiped_[i] = true;
        swipe_ = Swipe::kPressed;
        return;
      }
      return;
    }
    case Swipe::kPressed: {
      const bool right = manager.mDirectionToChange == game::eDIRECTION_TO_CHANGE::Right;
      controls_->MoveTo(kJunction, slider->ScreenPointForValue(right ? kSwipeValue : -kSwipeValue));
      swipe_ = Swipe::kDragged;
      return;
    }
    case Swipe::kDragged:
      controls_->Release(kJunction);
      swipe_ = Swipe::kIdle;
      return;
  }
}

void Autopilot::SetThrottle(float value) {
  sw::Slider* slider = controls_->SliderNamed(kThrottle);
  if (!slider) return;
  const sw::Vec2 point = slider->ScreenPointForValue(value);
  if (!controls_->Holds(kThrottle)) {
    if (controls_->Press(kThrottle, point)) throttle_value_ = -1.0f;
    return;
  }
  if (value == throttle_value_) return;
  throttle_value_ = value;
  controls_->MoveTo(kThrottle, point);
}

void Autopilot::ReleaseThrottle() {
  controls_->Release(kThrottle);
}

void Autopilot::SetHeld(const char* name, bool held) {
  if (controls_->Holds(name) == held) return;
  if (held) {
    controls_->Press(name);
  } else {
    controls_->Release(name);
  }
}

void Autopilot::ReleaseAll() {
  controls_->ReleaseAll();
  swipe_ = Swipe::kIdle;
}

}  // namespace app
