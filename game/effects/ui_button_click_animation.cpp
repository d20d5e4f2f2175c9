/*
 * Shrinks the button on pointer down and tweens it back on pointer up, with mv_ButtonScale
 * carrying the rest scale from one press to the next.
 */
#include "game/effects/ui_button_click_animation.h"

#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"

namespace game {
namespace {

constexpr char kHalt[] = "Halt";
constexpr char kHorn[] = "Horn";
constexpr float kPressShrink = 0.2f;
constexpr float kRelease_s = 0.25f;

}  // namespace

void UIButtonClickAnimation::OnStart() {
  mv_ButtonScale = MainVal = Object().LocalScale();
  mv_ButtonScaleHAlt = sw::Vec3(1.2f);
  mv_ButtonScaleHorn = sw::Vec3(1.5f);
}

void UIButtonClickAnimation::OnPointerDown(const sw::PointerEvent& /*event*/) {
  // The release tween must not pull the button back up under the finger.
  release_.Kill();
  // Measured from the rest scale, not the present one, so quick presses do not add up: from rest 1
  // it is 0.8 each time.
  Object().SetLocalScale(mv_ButtonScale - kPressShrink);
}

void UIButtonClickAnimation::OnPointerUp(const sw::PointerEvent& /*event*/) {
  const std::string& name = Object().Name();
  // The larger scales are absolute, not multiples of MainVal: Horn rests at 1.5, and its next
  // press goes to 1.3.
  mv_ButtonScale = name == kHalt   ? mv_ButtonScaleHAlt
                   : name == kHorn ? mv_ButtonScaleHorn
                                   : MainVal;
  release_ = GetEngine().Tweens().ScaleTo(
      Object(), mv_ButtonScale, {.duration_s = kRelease_s, .ease = sw::EaseType::kOutBack});
}

}  // namespace game
