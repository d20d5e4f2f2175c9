#pragma once
// The menu's intro camera: at start it sets its per-layer cull distances and glides to the
// resting pose; half a second after the glide it starts the diorama's locomotive and hands over
// to the menu page (MenuPageHandler::setToMenuPage). Sits on the object with the Camera.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/tween/ease.h"

namespace game {

class MenuTrainMovement;

class MenuPageCamera : public sw::Behaviour<MenuPageCamera> {
 public:
  // The small props' layers, culled beyond this distance; every other layer uses the far plane.
  static constexpr int kFirstCulledLayer = 8;
  static constexpr int kLastCulledLayer = 11;
  static constexpr float kPropCullDistance_m = 200.0f;

  sw::Ref<sw::SceneObject> _MenuposTransform;
  float timer = 3.0f;  // glide time, s
  sw::EaseType _easetype = sw::EaseType::kLinear;
  sw::Ref<MenuTrainMovement> _scr;
  bool isStartMovement = false;

  static void BindMethods(sw::MethodTable<MenuPageCamera>& table);

  void OnStart() override;
  void StartMovement();
};

}  // namespace game
