/*
 * Moves the camera once per physics step, first through timed tour viewpoints, then by
 * GlobalVariables::mCameraMode. A mode change has two halves: SetTargetForCameraToFollow or
 * SetCameraToStatic picks the anchor and its preset, and OnStep then eases towards that anchor or
 * copies its pose. Drags steer through rotationOffSet and height, which FollowStep turns into a
 * position. The follow anchors are looked up 0.1 s after OnStart, so a target chosen before that
 * would be empty. The tour ends by starting the play and switching to the free-hand view.
 */
#include "game/camera/camera_smooth_follow_with_rotation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/core/global_variables.h"
#include "game/gameplay/game_play_manager.h"
#include "game/train/train_movement_script.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"

namespace game {
namespace {

constexpr char kTourViewPrefix[] = "Pos";
constexpr char kDriverView[] = "DriverView";
constexpr char kFreeHandDriverView[] = "FreeHandDriverView";
constexpr char kTrainFullView[] = "TrainFullView";
constexpr char kBridgeView1[] = "BridgeView_1";
constexpr char kBridgeView2[] = "BridgeView_2";
constexpr char kBridgeView3[] = "BridgeView_3";
constexpr char kStationViewLeft[] = "StationViewLeft";
constexpr char kStationViewRight[] = "StationViewRight";
constexpr char kLevelFailedCameraView[] = "LevelFailedCameraView";

constexpr float kStep_s = sw::Clock::kPhysicsStep_s;
// Far scenery layers are drawn only this close; the others use the far plane.
constexpr int kFirstNearLayer = 8;
constexpr int kLastNearLayer = 11;
constexpr float kNearLayerCullDistance_m = 200.0f;
constexpr float kFreeHandMinHeight = 3.5f;
constexpr float kFreeHandMaxHeight = 10.0f;
constexpr float kDragGlide = 0.9f;
constexpr float kDragDeadZone_px = 0.001f;
constexpr float kDriverPixelsPerDegree = 10.0f;
constexpr float kCrashTurnPerStep_deg = 0.25f;
// The crash's jolt: this long (until the failure pop-up), this far at first, dying away.
constexpr float kCrashShake_s = 0.5f;
constexpr float kCrashShake_m = 0.35f;

float Yaw(sw::Quat rotation) {
  return sw::ToEulerDegrees(rotation).y;
}

float Clamp01(float t) {
  return std::clamp(t, 0.0f, 1.0f);
}

// Interpolates the shorter way round.
float LerpAngle(float from_deg, float to_deg, float t) {
  // fmod keeps the sign of its first operand, so the difference is moved into 0 to 360 and then
  // folded to at most half a turn. From 350 to 10, -340 becomes 20, and half way gives 360 rather
  // than 180. The angles may be several turns apart, which the steadily growing crash offset
  // relies on.
  float delta = std::fmod(to_deg - from_deg, 360.0f);
  if (delta < 0.0f) delta += 360.0f;
  if (delta > 180.0f) delta -= 360.0f;
  return from_deg + delta * Clamp01(t);
}

bool IsEnd(sw::TouchPhase phase) {
  return phase == sw::TouchPhase::kEnded || phase == sw::TouchPhase::kCancelled;
}

}  // namespace

void CameraSmoothFollowWithRotation::BindMethods(
    sw::MethodTable<CameraSmoothFollowWithRotation>& table) {
  // CallLater names the method by this string, so it must match the one passed in OnStart.
  table.Add("FindObjectsAtStartForPsotions",
            &CameraSmoothFollowWithRotation::FindObjectsAtStartForPsotions);
}

void CameraSmoothFollowWithRotation::OnCreate() {
  if (!Instance) Instance = this;
}

void CameraSmoothFollowWithRotation::OnStart() {
  GlobalVariables::mGameState = eGAME_STATE::InitialDelay;
  mf_TimerForCameraChange = 0.0f;
  _icurrentInitialCamera = 0;
  _arrInitialViewList.clear();
  // With the default count of 3 this looks up Pos1, Pos2 and Pos3. A missing one still gets an
  // empty entry, so the tour keeps its length and the camera holds still for that time.
  for (int32_t i = 1; i <= totalInitalViews; ++i)
    _arrInitialViewList.emplace_back(FindAnchor((kTourViewPrefix + std::to_string(i)).c_str()));

  if (auto* camera = Object().GetComponent<sw::Camera>()) {
    sw::Camera::LayerDistances distances{};
    for (int layer = kFirstNearLayer; layer <= kLastNearLayer; ++layer)
      distances[layer] = kNearLayerCullDistance_m;
    camera->SetLayerCullDistances(distances);
  } else {
    sw::LogWarning("CameraSmoothFollowWithRotation: no camera on \"" + Object().Name() +
                   "\"; layer cull distances not set");
  }

  // Margins used by both drag steps. On a 1000 by 800 screen the open area runs from 100 to about
  // 889 in x and from 100 to 720 in y. They are computed once, from the screen size at start.
  const sw::Vec2 screen = GetEngine().GetInput().ScreenSize();
  XTouchSwipeLowerLimit = screen.x / 10.0f;
  XTouchSwipeHighrLimit = screen.x - screen.x / 9.0f;
  YTouchSwipeLowerLimit = screen.y * 0.125f;
  YTouchSwipeHigherLimit = screen.y - screen.y / 10.0f;

  GlobalVariables::mCameraMode = e_CAMERA_MODE::InitialView;
  CallLater("FindObjectsAtStartForPsotions", 0.1f);
  SetTargetForCameraToFollow();
}

void CameraSmoothFollowWithRotation::FindObjectsAtStartForPsotions() {
  _tDriverView = FindAnchor(kDriverView);
  _tFreeHandView = FindAnchor(kFreeHandDriverView);
  _tTrainFullView = FindAnchor(kTrainFullView);
  // A level places a bridge anchor only for the bridge views its zones use: a missing one is
  // told when a zone asks for it.
  _tBridgeView1 = GetEngine().Find(kBridgeView1);
  _tBridgeView2 = GetEngine().Find(kBridgeView2);
  _tBridgeView3 = GetEngine().Find(kBridgeView3);
}

sw::SceneObject* CameraSmoothFollowWithRotation::FindAnchor(const char* name) const {
  sw::SceneObject* found = GetEngine().Find(name);
  if (!found)
    sw::LogWarning(std::string("CameraSmoothFollowWithRotation: no object named \"") + name + "\"");
  return found;
}

// Loads the preset for the mode already stored in mCameraMode, so callers set the mode first.
// Modes without a case here keep the previous target and values.
void CameraSmoothFollowWithRotation::SetTargetForCameraToFollow() {
  switch (GlobalVariables::mCameraMode) {
    case e_CAMERA_MODE::FreeHandView:
      target = _tFreeHandView;
      distance = 10.0f;
      height = 3.5f;
      rotationOffSet = sw::Vec3(0.0f, 10.0f, 0.0f);
      rotationDamping = 3.0f;
      heightDamping = 2.0f;
      break;
    case e_CAMERA_MODE::DriverView:
      ApplyDriverPreset();
      break;
    case e_CAMERA_MODE::StationView: {
      GamePlayManager* manager = GamePlayManager::Instance.Get();
      if (!manager) {
        sw::LogWarning(
            "CameraSmoothFollowWithRotation: no gameplay controller for the station view");
        break;
      }
      target = FindAnchor(manager->mb_IsStationLeftSide ? kStationViewLeft : kStationViewRight);
      distance = 10.0f;
      height = 5.0f;
      break;
    }
    case e_CAMERA_MODE::CrashView:
      // The crash anchor is optional: without it the camera circles the free-hand anchor.
      if (sw::SceneObject* failed_view = GetEngine().Find(kLevelFailedCameraView)) {
        _tLevelFailedView = failed_view;
        target = _tLevelFailedView;
      } else {
        target = _tFreeHandView;
      }
      distance = 5.0f;
      height = 5.0f;
      rotationOffSet.y = 0.0f;
      rotationDamping = 1.0f;
      heightDamping = 2.0f;
      // Restarting both the time and the step count makes each call replay the same jolt from the
      // beginning.
      shake_left_s_ = kCrashShake_s;
      shake_steps_ = 0;
      break;
    case e_CAMERA_MODE::TrainFullView:
      target = _tTrainFullView;
      rotationOffSet.y = 0.0f;
      break;
    default:
      break;
  }
}

// Stores the mode itself, unlike SetTargetForCameraToFollow. The anchor argument is ignored, as
// the bridge anchors come from the lookup by name. Outside the driver and bridge views just the
// mode changes and the old target stays.
void CameraSmoothFollowWithRotation::SetCameraToStatic(sw::SceneObject* /*anchor*/,
                                                       e_CAMERA_MODE mode) {
  GlobalVariables::mCameraMode = mode;
  sw::Ref<sw::SceneObject> bridge;
  const char* name = nullptr;
  switch (mode) {
    case e_CAMERA_MODE::DriverView:
      ApplyDriverPreset();
      return;
    case e_CAMERA_MODE::BridgeView_1:
      bridge = _tBridgeView1;
      name = kBridgeView1;
      break;
    case e_CAMERA_MODE::BridgeView_2:
      bridge = _tBridgeView2;
      name = kBridgeView2;
      break;
    case e_CAMERA_MODE::BridgeView_3:
      bridge = _tBridgeView3;
      name = kBridgeView3;
      break;
    default:
      return;
  }
  if (!bridge)
    sw::LogWarning(std::string("CameraSmoothFollowWithRotation: no object named \"") + name +
                   "\" for its bridge view");
  // Assigned even when empty, so that OnStep stops at its target check and the camera rests
  // instead of moving to the old anchor.
  target = bridge;
  rotationDamping = 1.0f;
  heightDamping = 3.0f;
}

// With damping at 100, the clamped follow factor reaches 1 for any step of 0.01 s or longer, so
// the view stays locked to the anchor. The pose is also copied at once, so the change of view does
// not wait for the next step.
void CameraSmoothFollowWithRotation::ApplyDriverPreset() {
  target = _tDriverView;
  distance = 1.0f;
  height = 0.0f;
  rotationOffSet.y = 0.0f;
  rotationDamping = 100.0f;
  heightDamping = 100.0f;
  if (target) Object().SetPositionAndRotation(target->Position(), target->Rotation());
}

void CameraSmoothFollowWithRotation::OnStep() {
  if (GlobalVariables::mGameState == eGAME_STATE::InitialDelay) {
    TourStep();
    return;
  }
  if (!target) return;
  const bool touch_tracked = TrackFirstTouch();

  sw::SceneObject& camera = Object();
  switch (GlobalVariables::mCameraMode) {
    case e_CAMERA_MODE::FreeHandView:
      FreeHandDragStep();
      FollowStep();
      break;
    case e_CAMERA_MODE::DriverView:
      if (touch_tracked) {
        DriverDragStep();
      } else {
        rotationOffSet.y = 0.0f;
      }
      FollowStep();
      break;
    case e_CAMERA_MODE::StationView:
    case e_CAMERA_MODE::TrainFullView:
      camera.SetPositionAndRotation(target->Position(), target->Rotation());
      break;
    case e_CAMERA_MODE::CrashView:
      rotationOffSet.y += kCrashTurnPerStep_deg;
      // The follow step glides from where the camera would be without the shake.
      camera.SetPosition(camera.Position() - shake_offset_);
      shake_offset_ = sw::Vec3(0.0f);
      FollowStep();
      ShakeStep();
      break;
    case e_CAMERA_MODE::BridgeView_1:
    case e_CAMERA_MODE::BridgeView_2:
    case e_CAMERA_MODE::BridgeView_3:
      camera.SetPositionAndRotation(
          target->Position(),
          glm::slerp(camera.Rotation(), target->Rotation(), Clamp01(kStep_s * rotationDamping)));
      break;
    default:
      break;
  }
}

// FollowStep has already aimed the camera, so the jolt shifts it without turning it. Each axis is
// bounded by the time left: with 0.25 s to go, at most 0.175 m. In the step where the time runs
// out max() gives a zero offset, so no displacement remains.
void CameraSmoothFollowWithRotation::ShakeStep() {
  if (shake_left_s_ <= 0.0f) return;
  shake_left_s_ -= kStep_s;
  const float k = static_cast<float>(++shake_steps_);
  // Three out-of-step waves: a jolt with no pattern, the same on every run.
  const sw::Vec3 wobble(std::sin(k * 2.3f), std::sin(k * 3.7f + 1.0f), std::sin(k * 1.9f + 2.0f));
  shake_offset_ = wobble * (kCrashShake_m * std::max(shake_left_s_, 0.0f) / kCrashShake_s);
  Object().SetPosition(Object().Position() + shake_offset_);
}

// With the default three viewpoints and 1 s, the tour lasts 1 + 1 + 1.5 = 3.5 s, and the doors are
// told to close as the third view comes up, 2 s in.
void CameraSmoothFollowWithRotation::TourStep() {
  const int32_t count = static_cast<int32_t>(_arrInitialViewList.size());
  // Past the last viewpoint the tour is over; the controller leaves the initial delay.
  if (_icurrentInitialCamera >= count) return;
  mf_TimerForCameraChange += kStep_s;
  if (sw::SceneObject* view = _arrInitialViewList[_icurrentInitialCamera].Get())
    Object().SetPositionAndRotation(view->Position(), view->Rotation());

  // Half a step of slack, so that summed float steps reach a whole second on time.
  if (mf_TimerForCameraChange < mf_TargetTimerForCameraChange - kStep_s * 0.5f) return;
  mf_TimerForCameraChange = 0.0f;
  ++_icurrentInitialCamera;
  if (_icurrentInitialCamera == count - 1) {
    mf_TargetTimerForCameraChange *= 1.5f;
    if (TrainMovementScript* train = TrainMovementScript::Instance.Get()) {
      train->CloseDoor();
    } else {
      sw::LogWarning("CameraSmoothFollowWithRotation: no train to close the doors of");
    }
  }
  if (_icurrentInitialCamera == count) {
    if (GamePlayManager* manager = GamePlayManager::Instance.Get()) {
      manager->StartGamePlayAfterInitialCameraPos();
    } else {
      sw::LogWarning("CameraSmoothFollowWithRotation: no gameplay controller to start the play");
    }
    // Set after the controller's start call, so the free-hand view wins over a mode chosen there,
    // and before SetTargetForCameraToFollow, which reads it.
    GlobalVariables::mCameraMode = e_CAMERA_MODE::FreeHandView;
    SetTargetForCameraToFollow();
  }
}

// A press has to be seen from its begin phase to be tracked. Moved and stationary both become
// kMoved, so a resting finger keeps its effect. The ending step still returns true, which lets
// DriverDragStep clear its points.
bool CameraSmoothFollowWithRotation::TrackFirstTouch() {
  const auto& touches = GetEngine().GetInput().Touches();
  if (touches.empty()) return false;
  const sw::Touch& touch = touches.front();
  if (!_bIsTouch) {
    if (touch.phase != sw::TouchPhase::kBegan) return false;
    _bIsTouch = true;
    _touchPhaseInScreen = sw::TouchPhase::kBegan;
  } else if (IsEnd(touch.phase)) {
    _bIsTouch = false;
    _touchPhaseInScreen = sw::TouchPhase::kEnded;
  } else if (touch.phase == sw::TouchPhase::kMoved || touch.phase == sw::TouchPhase::kStationary) {
    _touchPhaseInScreen = sw::TouchPhase::kMoved;
  } else {
    return false;
  }
  _touchPosInScreen = touch.position;
  return true;
}

// Turns finger travel since the last step into a glide. At the default response of 0.1, a 10-pixel
// move gives an offset of 1, damped to 0.9 in that step and 0.81 in the next, about 9 degrees in
// all. A lifted or resting finger therefore lets the view coast to a stop.
void CameraSmoothFollowWithRotation::FreeHandDragStep() {
  const auto& touches = GetEngine().GetInput().Touches();
  if (touches.size() == 1) {
    const sw::Touch& touch = touches.front();
    const sw::Vec2 p = touch.position;
    if (touch.phase == sw::TouchPhase::kBegan) {
      // Touches that begin on the HUD margins must not turn the view.
      isSingleTouch = p.x > XTouchSwipeLowerLimit && p.x < XTouchSwipeHighrLimit &&
                      p.y > YTouchSwipeLowerLimit && p.y < YTouchSwipeHigherLimit;
      mv_InitialPos = p;
    } else if (IsEnd(touch.phase)) {
      isSingleTouch = false;
    }
    if (isSingleTouch) {
      xDiff = p.x - mv_InitialPos.x;
      yDiff = p.y - mv_InitialPos.y;
      mv_InitialPos = p;
      if (std::abs(xDiff) > kDragDeadZone_px) xOffset = xDiff * mf_FreeHandResponse;
      if (std::abs(yDiff) > kDragDeadZone_px) yOffset = yDiff * mf_FreeHandResponse;
    }
  } else {
    // A second finger ends the drag, which does not resume until a touch begins alone.
    isSingleTouch = false;
  }
  xOffset *= kDragGlide;
  yOffset *= kDragGlide;
  rotationOffSet.y -= xOffset;
  height = std::clamp(height - yOffset, kFreeHandMinHeight, kFreeHandMaxHeight);
}

void CameraSmoothFollowWithRotation::DriverDragStep() {
  const sw::Vec2 p = _touchPosInScreen;
  switch (_touchPhaseInScreen) {
    case sw::TouchPhase::kBegan:
      rotationOffSet.y = 0.0f;
      _startTouchPoint = p;
      break;
    case sw::TouchPhase::kMoved:
      if (p.x < XTouchSwipeLowerLimit || p.x > XTouchSwipeHighrLimit ||
          p.y < YTouchSwipeLowerLimit || p.y > YTouchSwipeHigherLimit)
        break;
      _currentTouchPoint = p;
      // Measured from the start point, not step by step: 150 pixels to the right give 15 degrees,
      // while 300 would give 30 and are held at the default limit of 20.
      rotationOffSet.y = std::clamp((p.x - _startTouchPoint.x) / kDriverPixelsPerDegree,
                                    -limitOnDirection, limitOnDirection);
      break;
    default:
      rotationOffSet.y = 0.0f;
      _startTouchPoint = sw::Vec2(0.0f);
      _currentTouchPoint = sw::Vec2(0.0f);
      break;
  }
}

// Eases yaw and height separately, then builds the position from them. With heightDamping 2 and a
// step of 0.02 s, 4% of the height gap closes per step, so a gap of 5 shrinks to 4.8. The current
// values are read back from the camera, so wherever it was last placed is the new starting point.
void CameraSmoothFollowWithRotation::FollowStep() {
  sw::SceneObject& camera = Object();
  const sw::Vec3 target_position = target->Position();
  const float wanted_yaw = Yaw(target->Rotation()) - rotationOffSet.y;
  const float wanted_height = target_position.y + height;

  transformEulerAngles = sw::ToEulerDegrees(camera.Rotation());
  const sw::Vec3 camera_position = camera.Position();
  const float new_height =
      glm::mix(camera_position.y, wanted_height, Clamp01(heightDamping * kStep_s));
  const float new_yaw = LerpAngle(transformEulerAngles.y, wanted_yaw, rotationDamping * kStep_s);

  sw::Vec3 position = target_position + glm::angleAxis(glm::radians(new_yaw), sw::kUp) *
                                            sw::Vec3(0.0f, 0.0f, -distance);
  const sw::Vec3 above_target(target_position.x, target_position.y + distance, target_position.z);
  // Draws the point slightly towards the target in the horizontal plane; the upward part of the
  // blend is dropped when y takes the eased height.
  position = glm::mix(position, above_target, kStep_s * 0.5f);
  position.y = new_height;
  camera.SetPosition(position);
  camera.LookAt(target_position);
}

}  // namespace game
