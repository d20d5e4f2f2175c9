/*
 * Moves the camera in two stages: input becomes offset, offset moves the anchor, and the anchor's
 * position becomes newpos, which OnLateUpdate eases towards. The zoom methods write newpos and
 * newFieldOfView directly. Both writers share newpos, so a zoom target lasts only while the map is
 * not interactive; once it is, MoveAnchor overwrites the target each frame that an anchor is set.
 */
#include "game/frontend/level_selection_camera.h"

#include <glm/glm.hpp>

#include "game/frontend/level_selection_handler.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"

namespace game {

namespace {
constexpr char kShowAnimations[] = "CallAllAnims";
constexpr char kHideAnimations[] = "ReverseAll";

constexpr float kWorldPerPixel = 0.0053f;
constexpr float kGlideDecay = 0.9f;
constexpr float kMovingThreshold_px = 0.1f;
constexpr float kAnchorHeight = 1.0f;
constexpr float kAnchorHeightRate = 5.0f;
constexpr float kLimitPullRate = 10.0f;
constexpr float kSelectedOffsetX = 3.0f;
constexpr float kSelectedSize = 4.0f;
constexpr float kNormalSize = 5.0f;

bool MapIsInteractive() {
  const LevelSelectionHandler* handler = LevelSelectionHandler::Instance.Get();
  return handler && handler->mPopUpState == e_POPUP_STATE::Levels;
}
}  // namespace

void LevelSelectionCamera::BindMethods(sw::MethodTable<LevelSelectionCamera>& table) {
  table.Add("enableMovementAfterDelay", &LevelSelectionCamera::enableMovementAfterDelay);
  table.Add("FadeFromLoading", &LevelSelectionCamera::FadeFromLoading);
  table.Add("FadeToLoading", &LevelSelectionCamera::FadeToLoading);
}

void LevelSelectionCamera::OnStart() {
  // Starting the target at the camera's own place keeps OnLateUpdate from drifting it towards the
  // origin.
  newpos = Object().Position();
  _camera = Object().GetComponent<sw::Camera>();
  if (!_camera) sw::LogWarning("LevelSelectionCamera: no camera on \"" + Object().Name() + "\"");
  FadeFromLoading();
}

void LevelSelectionCamera::OnUpdate() {
  if (!MapIsInteractive()) {
    // Clearing the step stops an old glide from resuming when the map becomes interactive again.
    offset = 0.0f;
    return;
  }
  ReadDrag();
  MoveAnchor();
}

void LevelSelectionCamera::ReadDrag() {
  const sw::Input& input = GetEngine().GetInput();
  const sw::Touch* primary = input.Primary();
  if (primary && primary->phase == sw::TouchPhase::kBegan) {
    const int height = static_cast<int>(input.ScreenSize().y);
    const float y = primary->position.y;
    // A drag must begin outside the top and bottom tenths: at a height of 1080 that is between 108
    // and 972. Once begun it may wander anywhere.
    if (y > static_cast<float>(height / 10) && y < static_cast<float>(height - height / 10)) {
      initx = primary->position.x;
      onpress = true;
    }
  }
  const bool released = primary && (primary->phase == sw::TouchPhase::kEnded ||
                                    primary->phase == sw::TouchPhase::kCancelled);
  // A touch that vanishes without an end phase also counts as a release, so the branch below can
  // rely on primary being set.
  if (released || (onpress && !primary)) {
    onpress = false;
    offset *= kGlideDecay;
  } else if (onpress) {
    // Moving the finger left gives a positive step: from 500 to 480 is 20 pixels, an offset of
    // 0.106, and MoveAnchor doubles that to 0.212 world units.
    ydiff = initx - primary->position.x;
    initx = primary->position.x;
    offset = ydiff * kWorldPerPixel;
    isMoving = ydiff > kMovingThreshold_px || ydiff < -kMovingThreshold_px;
  } else if (const float scroll_px = DesktopScroll_px(); scroll_px != 0.0f) {
    offset = scroll_px * kWorldPerPixel;
  } else {
    offset *= kGlideDecay;
  }
}

float LevelSelectionCamera::DesktopScroll_px() const {
  const sw::Input& input = GetEngine().GetInput();
  float scroll_px = -input.WheelDelta() * kWheelNotch_px;
  // Scaled by frame time to keep the speed even: at 60 frames a second a held key adds 15 pixels a
  // frame. Holding both keys cancels out.
  const float key_step_px = kArrowKeySpeed_pxps * Time().UnscaledDeltaTime();
  if (input.KeyHeld(sw::Key::kRight)) scroll_px += key_step_px;
  if (input.KeyHeld(sw::Key::kLeft)) scroll_px -= key_step_px;
  return scroll_px;
}

void LevelSelectionCamera::MoveAnchor() {
  sw::SceneObject* anchor = dragObj.Get();
  if (!anchor) return;
  const float dt = Time().DeltaTime();
  sw::Vec3 position = anchor->Position();
  position.x += 2.0f * offset;
  position.y = glm::mix(position.y, kAnchorHeight, dt * kAnchorHeightRate);
  anchor->SetPosition(position);
  // Taken before the limits pull the anchor back, so the camera's target can lie slightly beyond a
  // limit for a while.
  newpos = position;
  // The pull is gradual: with a limit of 10, an anchor at 11 and a 0.02 s frame, a fifth of the
  // excess goes and x becomes 10.8.
  if (position.x >= RightLimit) {
    position =
        glm::mix(position, sw::Vec3(RightLimit, position.y, position.z), dt * kLimitPullRate);
    anchor->SetPosition(position);
  }
  if (position.x <= LeftLimit) {
    position = glm::mix(position, sw::Vec3(LeftLimit, position.y, position.z), dt * kLimitPullRate);
    anchor->SetPosition(position);
  }
}

void LevelSelectionCamera::OnLateUpdate() {
  const float dt = Time().DeltaTime();
  Object().SetPosition(glm::mix(Object().Position(), newpos, dt * positionDamping));
  if (sw::Camera* camera = _camera.Get()) {
    camera->SetOrthographicSize(
        glm::mix(camera->OrthographicSize(), newFieldOfView, dt * fieldOfViewDamping));
  }
}

void LevelSelectionCamera::FadeFromLoading() {
  if (sw::SceneObject* fade = _FadeAnimation.Get()) fade->SendMessage(kShowAnimations);
}

void LevelSelectionCamera::FadeToLoading() {
  if (sw::SceneObject* fade = _FadeAnimation.Get()) fade->SendMessage(kHideAnimations);
}

void LevelSelectionCamera::ChangeCameraToSelected(float x, float y) {
  // Remembers where the map was being viewed, for ChangeCameraToNormalMode to return to. Calling
  // this twice without closing would store a point on the way to the first button instead.
  transformPos = Object().Position();
  newFieldOfView = kSelectedSize;
  newpos = sw::Vec3(x + kSelectedOffsetX, y, Object().Position().z);
  isMovementAvaliable = false;
}

void LevelSelectionCamera::ChangeCameraToNormalMode() {
  newFieldOfView = kNormalSize;
  newpos = transformPos;
  // The damping rate doubles as a delay in seconds here, so tuning it changes both the glide and
  // this wait.
  CallLater("enableMovementAfterDelay", positionDamping);
}

void LevelSelectionCamera::enableMovementAfterDelay() {
  isMovementAvaliable = true;
}

}  // namespace game
