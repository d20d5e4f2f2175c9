/*
 * Runs two independent motions from OnStart: an endless arrow tween, and a sprite change that
 * books its own next call. The booking goes by method name, so the strings in BindMethods and
 * CallLater must match.
 */
#include "game/effects/type1_script.h"

#include "game/effects/sprite_frames.h"

#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/tween/tween_system.h"

namespace game {
namespace {

constexpr float kArrowEndX = 0.9f;
constexpr float kArrowStartX = 1.08f;
constexpr float kArrowSlide_s = 0.6f;
constexpr float kFrame_s = 1.2f;
constexpr int kLastFrame = 3;

}  // namespace

void type1Script::BindMethods(sw::MethodTable<type1Script>& table) {
  table.Add("changeTexture", &type1Script::changeTexture);
  table.Add("arrowInitialPos", &type1Script::arrowInitialPos);
}

void type1Script::OnStart() {
  SlideArrow();
  // Sprite 0 is passed over at first: its turn comes only after sprite 3.
  textureCount = 1;
  CallLater("changeTexture", kFrame_s);
}

void type1Script::changeTexture() {
  // A failed step books no further call, so a missing picture or sprite ends the animation after
  // one warning.
  if (ShowNextFrame(*this, type1SpirteList, textureCount, kLastFrame))
    CallLater("changeTexture", kFrame_s);
}

void type1Script::arrowInitialPos() {
  sw::SceneObject* arrow = arrowImg.Get();
  if (!arrow) return;
  // Must come before SlideArrow, which takes the y and z of its target from where the arrow
  // stands.
  arrow->SetPosition({kArrowStartX, arrow->Position().y, 0.0f});
  SlideArrow();
}

void type1Script::SlideArrow() {
  sw::SceneObject* arrow = arrowImg.Get();
  if (!arrow) return;
  const sw::Vec3 at = arrow->Position();
  GetEngine().Tweens().MoveTo(*arrow, {kArrowEndX, at.y, at.z},
                              {.duration_s = kArrowSlide_s,
                               .ease = sw::EaseType::kLinear,
                               .loop = sw::LoopType::kRestart,
                               .loop_count = sw::kLoopForever});
}

}  // namespace game
