/*
 * Starts one endless ping-pong tween at creation, on the mesh renderer if the object has one and
 * otherwise on the object's own colour.
 */
#include "game/effects/station_point_animation.h"

#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/render/mesh_renderer.h"
#include "platform/tween/tween_system.h"

namespace game {

void StationPointAnimation::OnCreate() {
  const sw::TweenOptions pulse{.duration_s = _Time,
                               .ease = sw::EaseType::kLinear,
                               .loop = sw::LoopType::kPingPong,
                               .loop_count = sw::kLoopForever};
  sw::TweenSystem& tweens = GetEngine().Tweens();
  if (sw::MeshRenderer* renderer = Object().GetComponent<sw::MeshRenderer>()) {
    // A mesh material is no tween colour target: blend its colour from a value tween.
    const sw::Vec4 from = renderer->Color();
    const sw::Vec4 to = _ToColor;
    // The callback runs long after this method returns, so it holds a Ref and skips the frame when
    // that yields null. At t 0.25 the colour is a quarter of the way to _ToColor.
    tweens.ValueTo(
        Object(), 0.0f, 1.0f,
        [target = sw::Ref<sw::MeshRenderer>(renderer), from, to](float t) {
          if (sw::MeshRenderer* r = target.Get()) r->SetColor(glm::mix(from, to, t));
        },
        pulse);
    return;
  }
  tweens.ColorTo(Object(), _ToColor, pulse);
}

}  // namespace game
