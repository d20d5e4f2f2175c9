#pragma once
// The showroom camera. It flies to the anchor of the train on show and turns to look at the
// train's engine, at the follow rates below, every frame and in every state. While the showroom
// allows it (TrainSelectionHandler::mb_IsCameraRotationEnable, and the menu state is
// TrainSelection), a drag of the first touch that starts inside the inner area of the screen
// moves the anchor within a box around its place: 50 pixels a metre, right is right, up is
// down. The fade panel group comes in when the camera starts and goes when the showroom leaves.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace game {

class ButtonAnims;

class TrainSelectionCamera : public sw::Behaviour<TrainSelectionCamera> {
 public:
  static constexpr float kPixelsPerUnit = 50.0f;
  static constexpr float kStaticFollowRate = 2.0f;

  sw::Ref<sw::SceneObject> _StaticPos;
  sw::Ref<sw::SceneObject> _Target;
  sw::Ref<sw::SceneObject> target;
  float fHeightDamping = 3.0f;
  float rotationDamping = 2.0f;
  sw::Vec3 _targetStartPos{0.0f};
  float xLowerLimit = 0.0f;
  float xHigherLimit = 0.0f;
  float yLowerLimit = 0.0f;
  float yHigherLimit = 0.0f;
  float xTouchLowerPos = 0.0f;
  float xTouchHigherPos = 0.0f;
  float yTouchLowerPos = 0.0f;
  float yTouchHigherPos = 0.0f;
  sw::Vec2 _startTouchPoint{0.0f};
  sw::Vec2 _currentTouchPoint{0.0f};
  bool _bIsTouch = false;
  sw::Ref<ButtonAnims> _FadeAnimation;

  static void BindMethods(sw::MethodTable<TrainSelectionCamera>& table);

  void OnStart() override;
  void OnUpdate() override;

  // Flies to `anchor` and looks at `look_at`; with no anchor, flies to _StaticPos at the slower
  // rate and keeps looking where it did.
  void ChangeTrainCamera(sw::SceneObject* anchor, sw::SceneObject* look_at);
  void FadeFromLoading();
  void FadeToLoading();

 private:
  void Follow(float dt_s);
  void HandleTouch();
  void DragStep();
};

}  // namespace game
