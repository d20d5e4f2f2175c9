#pragma once
// The level map's camera. While the map is interactive (the level selection's state Levels) the
// finger, or the mouse, drags an invisible anchor sideways and the camera glides after it; a
// release lets the last step die away by 0.9 a frame, and an anchor past either limit is pulled
// back. On desktop the mouse wheel and the Left/Right keys scroll the same way. Choosing a level
// zooms onto its button; closing its details zooms back. The fade panel fades the scene in at
// start and out before a scene change.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace sw {
class Camera;
}

namespace game {

class LevelSelectionCamera : public sw::Behaviour<LevelSelectionCamera> {
 public:
  // One wheel notch scrolls as far as a finger moving this many pixels; the arrow keys as a
  // finger moving this fast.
  static constexpr float kWheelNotch_px = 40.0f;
  static constexpr float kArrowKeySpeed_pxps = 900.0f;

  bool isLerp = false;
  bool isMovementAvaliable = true;
  sw::Vec3 newpos{0.0f};
  sw::Vec3 transformPos{0.0f};
  float positionDamping = 2.0f;
  float newFieldOfView = 4.0f;
  float fieldOfViewDamping = 2.0f;
  sw::Ref<sw::Camera> _camera;
  sw::Ref<sw::SceneObject> dragObj;
  float RightLimit = 0.0f;
  float LeftLimit = 0.0f;
  float ydiff = 0.0f;
  float initx = 0.0f;
  float offset = 0.0f;
  bool onpress = false;
  bool isMoving = false;
  // The fade panel, animated by message: its show and hide animations are its own.
  sw::Ref<sw::SceneObject> _FadeAnimation;

  static void BindMethods(sw::MethodTable<LevelSelectionCamera>& table);

  void OnStart() override;
  void OnUpdate() override;
  void OnLateUpdate() override;

  void FadeFromLoading();
  void FadeToLoading();
  void ChangeCameraToSelected(float x, float y);
  void ChangeCameraToNormalMode();
  void enableMovementAfterDelay();

 private:
  // This frame's finger movement in pixels, previous x minus current x, or none.
  void ReadDrag();
  // The wheel's and the arrow keys' scroll of this frame, as a finger movement in pixels.
  float DesktopScroll_px() const;
  void MoveAnchor();
};

}  // namespace game
