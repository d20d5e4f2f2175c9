#pragma once
// The gameplay camera: flies the opening tour during the initial delay, then follows the player's
// train every physics step in the mode held in GlobalVariables::mCameraMode. It only reacts to the
// mode: the gameplay controller picks it and calls SetTargetForCameraToFollow or
// SetCameraToStatic. Anchors are found by name; a missing anchor leaves its mode without a target
// and the camera where it is. Angles are in degrees.

#include <vector>

#include "game/core/enums.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/input/input.h"

namespace game {

class CameraSmoothFollowWithRotation : public sw::Behaviour<CameraSmoothFollowWithRotation> {
 public:
  static inline sw::Ref<CameraSmoothFollowWithRotation> Instance;

  std::vector<sw::Ref<sw::SceneObject>> _tInitialView;
  std::vector<sw::Ref<sw::SceneObject>> _arrInitialViewList;
  sw::Ref<sw::SceneObject> _tDriverView, _tStationView, _tFreeHandView, _tLevelCompleteView,
      _tLevelFailedView, _tBridgeView1, _tBridgeView2, _tBridgeView3, _tTrainFullView;
  sw::Ref<sw::SceneObject> target;
  float distance = 10.0f;
  float height = 3.5f;
  sw::Vec3 rotationOffSet{0.0f};
  float rotationDamping = 3.0f;
  float heightDamping = 2.0f;
  float XTouchSwipeLowerLimit = 0.0f, XTouchSwipeHighrLimit = 0.0f;
  float YTouchSwipeLowerLimit = 0.0f, YTouchSwipeHigherLimit = 0.0f;
  int32_t totalInitalViews = 3;
  sw::TouchPhase _touchPhaseInScreen = sw::TouchPhase::kEnded;
  bool _bIsTouch = false;
  sw::Vec2 _touchPosInScreen{0.0f};
  float mf_TimerForCameraChange = 0.0f;
  float mf_TargetTimerForCameraChange = 1.0f;
  int32_t _icurrentInitialCamera = 0;
  bool isSingleTouch = false;
  sw::Vec2 mv_InitialPos{0.0f};
  float xDiff = 0.0f, yDiff = 0.0f, xOffset = 0.0f, yOffset = 0.0f;
  float mf_FreeHandResponse = 0.1f;
  sw::Vec2 _startTouchPoint{0.0f}, _currentTouchPoint{0.0f};
  float limitOnDirection = 20.0f;
  sw::Vec3 transformEulerAngles{0.0f};

  static void BindMethods(sw::MethodTable<CameraSmoothFollowWithRotation>& table);

  void OnCreate() override;
  void OnStart() override;
  void OnStep() override;

  void SetTargetForCameraToFollow();
  void SetCameraToStatic(sw::SceneObject* anchor, e_CAMERA_MODE mode);
  void FindObjectsAtStartForPsotions();

 private:
  void TourStep();
  // Returns whether the first touch was tracked in this step (its ending step included).
  bool TrackFirstTouch();
  void FreeHandDragStep();
  void DriverDragStep();
  void FollowStep();
  void ApplyDriverPreset();
  // Shakes the crash view for its first half second, about where the follow step put it.
  void ShakeStep();
  sw::SceneObject* FindAnchor(const char* name) const;

  float shake_left_s_ = 0.0f;
  int shake_steps_ = 0;
  sw::Vec3 shake_offset_{0.0f};
};

}  // namespace game
