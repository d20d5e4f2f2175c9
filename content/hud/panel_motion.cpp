/*
 * Sets up MoveUIBase on an element as one of two ready-made motions of fixed length; it fills in
 * fields and starts nothing itself.
 */
#include "content/hud/panel_motion.h"

#include "game/effects/move_ui_base.h"
#include "platform/core/scene_object.h"

namespace sw {
namespace {
constexpr float kPop_s = 0.35f;
constexpr float kFade_s = 0.3f;
}  // namespace

// Adds a new component at each call, so call it once for an element.
void PopIn(SceneObject& element, float delay_s) {
  auto& motion = element.AddComponent<game::MoveUIBase>();
  motion.popup = true;
  motion.time = kPop_s;
  motion.delay = delay_s;
  motion.effectType = EaseType::kOutBack;
}

void FadeInAndOut(SceneObject& element, float alpha, bool text, float delay_s) {
  auto& motion = element.AddComponent<game::MoveUIBase>();
  motion.alphaFade = true;
  motion.IsText = text;
  motion.alphaVal = alpha;
  motion.time = kFade_s;
  motion.delay = delay_s;
  motion.effectType = EaseType::kOutQuad;
}

}  // namespace sw
