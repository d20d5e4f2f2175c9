/*
 * Alternates two methods that each start a y scale tween and book the other by its registered
 * name, so the flipping has no end condition of its own.
 */
#include "game/effects/type2_script.h"

#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/tween/tween_system.h"

namespace game {
namespace {

constexpr float kFlip_s = 0.6f;
// Shorter than kFlip_s, so each tween finishes and the card holds for 0.1 s before the next one
// starts.
constexpr float kHalfFlip_s = 0.5f;

}  // namespace

void type2script::BindMethods(sw::MethodTable<type2script>& table) {
  table.Add("scaleIn", &type2script::scaleIn);
  table.Add("scaleOut", &type2script::scaleOut);
}

void type2script::OnStart() {
  flipSpeed = kFlip_s;
  scaleIn();
}

void type2script::scaleIn() {
  ScaleY(0.0f);
  CallLater("scaleOut", flipSpeed);
}

void type2script::scaleOut() {
  ScaleY(1.0f);
  CallLater("scaleIn", flipSpeed);
}

void type2script::ScaleY(float y) {
  const sw::Vec3 scale = Object().LocalScale();
  GetEngine().Tweens().ScaleTo(Object(), {scale.x, y, scale.z},
                               {.duration_s = kHalfFlip_s, .ease = sw::EaseType::kLinear});
}

}  // namespace game
