/*
 * Every update looks for a touch that has just begun, casts a ray through it from the main camera
 * and plays the feedback if this object is what the ray hit. The feedback jumps to the pressed
 * look and tweens back to values read just before the jump.
 */
#include "game/effects/on_mouse_down_effect.h"

#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/render_world.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/ui_system.h"

namespace game {
namespace {

constexpr float kPressedScale = 0.8f;
constexpr float kPressedDepth = 0.5f;
constexpr float kPressedAlpha = 0.5f;
constexpr float kPressedDrop = 0.1f;
constexpr float kBack_s = 0.5f;

}  // namespace

void OnMouseDownEffect::OnUpdate() {
  sw::Engine& engine = GetEngine();
  const sw::Touch* press = engine.GetInput().Primary();
  // A held finger is in another phase on later frames, so one press plays once.
  if (!press || press->phase != sw::TouchPhase::kBegan) return;
  if (engine.Ui().ElementAt(press->position)) return;
  const sw::Camera* camera = engine.Render().MainCamera();
  if (!camera) return;
  // The ray ends at the far clip distance, so objects beyond the camera's view cannot be pressed.
  const auto hit = engine.Physics().Raycast(
      camera->ScreenPointToRay(press->position, engine.GetInput().ScreenSize()), camera->FarClip());
  if (hit && hit->object == &Object()) OnMouseDown();
}

void OnMouseDownEffect::OnMouseDown() {
  sw::TweenSystem& tweens = GetEngine().Tweens();
  sw::SceneObject& object = Object();
  // The rest values below are read from the object as it stands. A press halfway through a return,
  // say at scale 0.9, would take 0.9 as the rest and leave the object smaller for good.
  if (tweens.Count(object) > 0) return;
  const sw::TweenOptions back{.duration_s = kBack_s};
  if (scale) {
    const sw::Vec3 rest = object.LocalScale();
    object.SetLocalScale({kPressedScale * rest.x, kPressedScale * rest.y, kPressedDepth});
    tweens.ScaleTo(object, rest, back);
  }
  if (fade) {
    // An object without a colour target skips the fade, and the other motions still play.
    if (sw::TweenColorTarget* graphic = object.GetComponent<sw::TweenColorTarget>()) {
      const float rest = graphic->TweenColor().a;
      sw::Vec4 pressed = graphic->TweenColor();
      pressed.a = kPressedAlpha;
      graphic->SetTweenColor(pressed);
      tweens.FadeTo(*graphic, rest, back);
    }
  }
  if (posY) {
    const sw::Vec3 rest = object.LocalPosition();
    object.SetLocalPosition({rest.x, rest.y - kPressedDrop, rest.z});
    tweens.MoveToLocal(object, rest, back);
  }
}

}  // namespace game
