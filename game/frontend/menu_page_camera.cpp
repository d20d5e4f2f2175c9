/*
 * Glides the camera to its resting pose, then enables the train and opens the menu. OnStart sets
 * up the tweens and a timed call to StartMovement; the two are tied by time alone, not by the
 * tweens' completion.
 */
#include "game/frontend/menu_page_camera.h"

#include "game/frontend/menu_page_handler.h"
#include "game/frontend/menu_train_movement.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/tween/tween_system.h"

namespace game {

namespace {
// The hand-over waits this long after the glide ends.
constexpr float kSettle_s = 0.5f;
}  // namespace

void MenuPageCamera::BindMethods(sw::MethodTable<MenuPageCamera>& table) {
  table.Add("StartMovement", &MenuPageCamera::StartMovement);
}

void MenuPageCamera::OnStart() {
  if (sw::Camera* camera = Object().GetComponent<sw::Camera>()) {
    sw::Camera::LayerDistances distances{};
    for (int layer = kFirstCulledLayer; layer <= kLastCulledLayer; ++layer)
      distances[layer] = kPropCullDistance_m;
    camera->SetLayerCullDistances(distances);
  }
  if (const sw::SceneObject* pose = _MenuposTransform.Get()) {
    const sw::TweenOptions glide{.duration_s = timer, .ease = _easetype};
    sw::TweenSystem& tweens = GetEngine().Tweens();
    tweens.MoveTo(Object(), pose->Position(), glide);
    tweens.RotateTo(Object(), sw::ToEulerDegrees(pose->Rotation()), glide);
  } else {
    sw::LogWarning("MenuPageCamera: no resting pose; the camera stays where it is");
  }
  // Must follow the tweens, which take their glide time from the same field: with the default 3 s
  // of glide, the added 0.5 s puts the hand-over at 3.5 s. The call is made without a resting pose
  // too, so the menu still opens.
  timer += kSettle_s;
  CallLater("StartMovement", timer);
}

void MenuPageCamera::StartMovement() {
  isStartMovement = true;
  if (MenuTrainMovement* train = _scr.Get()) train->SetEnabled(true);
  if (MenuPageHandler* menu = MenuPageHandler::Instance.Get()) {
    menu->setToMenuPage();
  } else {
    sw::LogWarning("MenuPageCamera: no menu controller to hand over to");
  }
}

}  // namespace game
