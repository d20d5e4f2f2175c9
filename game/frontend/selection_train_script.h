#pragma once
// One showroom train's camera anchors: the point the showroom camera flies to (the player's
// drag moves it) and the point of the engine it looks at. The anchor's place at creation is
// kept, so the showroom can put a dragged viewpoint back.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace game {

class SelectionTrainScript : public sw::Behaviour<SelectionTrainScript> {
 public:
  sw::Ref<sw::SceneObject> TrainFrontViewCameraPos;
  sw::Ref<sw::SceneObject> TrainEngineTarget;
  sw::Vec3 _startPos{0.0f};

  static void BindMethods(sw::MethodTable<SelectionTrainScript>& table);

  void OnCreate() override;

  void ResetToOriginalPos();
};

}  // namespace game
