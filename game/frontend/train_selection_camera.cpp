/*
 * Follow eases the camera's position towards one object and its rotation towards another, each at
 * its own rate. Touch input shifts the anchor object and not the camera, so a drag reaches the
 * view through the same easing, from the next frame on, because touches are handled after Follow.
 * ChangeTrainCamera picks the anchor and measures the drag box from where the anchor stands at
 * that moment.
 */
#include "game/frontend/train_selection_camera.h"

#include <algorithm>

#include "game/core/global_variables.h"
#include "game/effects/button_anims.h"
#include "game/frontend/train_selection_handler.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"

namespace game {
namespace {

// The anchor may move this far either side of its place, and from the floor to this far above.
constexpr float kDragHalfWidth = 2.0f;
constexpr float kDragRise = 3.0f;

// Keeps an easing fraction from overshooting: at rate 3 a 0.5 s frame gives 1.5, which becomes 1
// and lands on the goal.
float Clamp01(float t) {
  return std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

void TrainSelectionCamera::BindMethods(sw::MethodTable<TrainSelectionCamera>& table) {
  table.Add("FadeFromLoading", &TrainSelectionCamera::FadeFromLoading);
  table.Add("FadeToLoading", &TrainSelectionCamera::FadeToLoading);
}

void TrainSelectionCamera::OnStart() {
  const sw::Vec2 screen = GetEngine().GetInput().ScreenSize();
  // A 1920 by 1080 screen gives x from 240 to 1680 and y from 108 to 972.
  xTouchLowerPos = screen.x / 8.0f;
  xTouchHigherPos = screen.x - screen.x / 8.0f;
  yTouchLowerPos = screen.y / 10.0f;
  yTouchHigherPos = screen.y - screen.y / 10.0f;
  FadeFromLoading();
}

void TrainSelectionCamera::OnUpdate() {
  Follow(Time().DeltaTime());
  const TrainSelectionHandler* handler = TrainSelectionHandler::Instance.Get();
  if (handler && handler->mb_IsCameraRotationEnable &&
      GlobalVariables::mMenuState == eMENU_STATE::TrainSelection) {
    HandleTouch();
  }
}

void TrainSelectionCamera::Follow(float dt_s) {
  if (!_Target) _Target = _StaticPos;
  sw::SceneObject& camera = Object();
  if (const sw::SceneObject* look_at = target.Get()) {
    const sw::Vec3 to = look_at->Position() - camera.Position();
    // A vector of almost no length has no usable direction to normalize, so the rotation is left
    // as it is.
    if (glm::dot(to, to) > 1e-8f) {
      const sw::Quat wanted = glm::quatLookAtLH(glm::normalize(to), sw::kUp);
      camera.SetRotation(glm::slerp(camera.Rotation(), wanted, Clamp01(dt_s * rotationDamping)));
    }
  }
  if (const sw::SceneObject* anchor = _Target.Get()) {
    camera.SetPosition(
        glm::mix(camera.Position(), anchor->Position(), Clamp01(dt_s * fHeightDamping)));
  }
}

void TrainSelectionCamera::ChangeTrainCamera(sw::SceneObject* anchor, sw::SceneObject* look_at) {
  if (!anchor) {
    fHeightDamping = kStaticFollowRate;
    _Target = _StaticPos;
    return;
  }
  _Target = anchor;
  target = look_at;
  _targetStartPos = anchor->LocalPosition();
  // An anchor at x 1, y 2 gets a box of x -1 to 3 and y 0 to 5, in local coordinates.
  xLowerLimit = _targetStartPos.x - kDragHalfWidth;
  xHigherLimit = _targetStartPos.x + kDragHalfWidth;
  yLowerLimit = 0.0f;
  yHigherLimit = _targetStartPos.y + kDragRise;
}

void TrainSelectionCamera::HandleTouch() {
  const sw::Touch* touch = GetEngine().GetInput().Primary();
  if (!touch) return;
  switch (touch->phase) {
    case sw::TouchPhase::kBegan:
      // A drag whose end fell while look-around was off must not carry its old start point
      // into this one.
      _bIsTouch = true;
      _startTouchPoint = touch->position;
      break;
    case sw::TouchPhase::kMoved:
    case sw::TouchPhase::kStationary:
      // Without a begin seen here there is no valid start point to measure from.
      if (!_bIsTouch) break;
      _currentTouchPoint = touch->position;
      DragStep();
      break;
    case sw::TouchPhase::kEnded:
    case sw::TouchPhase::kCancelled:
      if (!_bIsTouch) break;
      _bIsTouch = false;
      _currentTouchPoint = touch->position;
      DragStep();
      break;
  }
}

void TrainSelectionCamera::DragStep() {
  // The start point follows the finger, so this tests where each step begins. A drag that has left
  // the area moves nothing more until a new touch begins.
  const bool inside = _startTouchPoint.x >= xTouchLowerPos &&
                      _startTouchPoint.x <= xTouchHigherPos &&
                      _startTouchPoint.y >= yTouchLowerPos && _startTouchPoint.y <= yTouchHigherPos;
  sw::SceneObject* anchor = _Target.Get();
  if (!inside || !anchor) return;
  sw::Vec3 at = anchor->LocalPosition();
  at.x += (_currentTouchPoint.x - _startTouchPoint.x) / kPixelsPerUnit;
  at.y -= (_currentTouchPoint.y - _startTouchPoint.y) / kPixelsPerUnit;
  at.x = std::clamp(at.x, xLowerLimit, xHigherLimit);
  at.y = std::clamp(at.y, yLowerLimit, yHigherLimit);
  // Depth comes from the saved place, so a drag changes only x and y.
  anchor->SetLocalPosition({at.x, at.y, _targetStartPos.z});
  // The next step must count only new movement; otherwise the whole offset would be added again on
  // every call.
  _startTouchPoint = _currentTouchPoint;
}

void TrainSelectionCamera::FadeFromLoading() {
  if (ButtonAnims* fade = _FadeAnimation.Get()) {
    fade->CallAllAnims();
  } else {
    sw::LogWarning("TrainSelectionCamera: no fade panel group");
  }
}

void TrainSelectionCamera::FadeToLoading() {
  if (ButtonAnims* fade = _FadeAnimation.Get()) {
    fade->ReverseAll();
  } else {
    sw::LogWarning("TrainSelectionCamera: no fade panel group");
  }
}

}  // namespace game
