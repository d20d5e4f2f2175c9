/*
 * Puts an element away from its rest coordinate and tweens it back, treating x and y as separate
 * axes, each with its own rest and tween handle. CallStart records the rest, and ReverseAnimate
 * leaves alone an axis that has none. Both move through Slide, so a new slide replaces the one
 * running on that axis.
 */
#include "game/effects/ui_animation_for_between.h"

#include "game/effects/panel_slide.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/tween/tween_color_target.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {
namespace {

constexpr int kX = 0;
constexpr int kY = 1;
constexpr float kFadeIn_s = 0.5f;

// An image wins over a text; with neither the result is null and the fade is skipped.
sw::Graphic* GraphicOf(sw::SceneObject& object) {
  if (sw::Image* image = object.GetComponent<sw::Image>()) return image;
  return object.GetComponent<sw::Text>();
}

}  // namespace

void UIAnimationForBetween::BindMethods(sw::MethodTable<UIAnimationForBetween>& table) {
  table.Add("CallStart", &UIAnimationForBetween::CallStart);
  table.Add("ReverseAnimate", &UIAnimationForBetween::ReverseAnimate);
}

void UIAnimationForBetween::OnStart() {
  if (directPlay) CallStart();
}

sw::TweenOptions UIAnimationForBetween::Motion() const {
  return {.duration_s = time,
          .delay_s = delay,
          .ease = effectType,
          .loop = loopType,
          .ignore_time_scale = true};
}

void UIAnimationForBetween::Slide(int axis, float target) {
  // Two live tweens on one coordinate would pull against each other.
  slides_[axis].Kill();
  slides_[axis] = SlidePanelCoordinate(Object(), axis, target, Motion());
}

void UIAnimationForBetween::CallStart() {
  if (addValue == 0) addValue = 1;
  if (time == 0.0f) time = 1.0f;
  sw::SceneObject& object = Object();
  const float offset = static_cast<float>(addValue);
  for (const int axis : {kX, kY}) {
    if (!(axis == kX ? xDir : yDir)) continue;
    // A second call slides from the same rest, not from wherever the first one stands.
    if (!rest_[axis]) rest_[axis] = PanelCoordinate(object, axis);
    _val = *rest_[axis];
    const float away = axis == kX ? (left ? -offset : offset) : (up ? offset : -offset);
    // With rest 0, addValue 2 and left set, x jumps to 2 panel units below 0 and then slides back
    // to 0.
    SetPanelCoordinate(object, axis, _val + away * PanelUnit(object, axis));
    Slide(axis, _val);
  }
  sw::TweenSystem& tweens = GetEngine().Tweens();
  if (scale) {
    const sw::Vec3 now = object.LocalScale();
    // _val is the rest of the last axis handled above, so y when both are on. A rest of 0.5 takes
    // a scale of 1 to 1.5; with neither axis on, _val keeps its earlier value.
    tweens.ScaleTo(object, {now.x + _val, now.y + _val, now.z}, Motion());
  }
  if (alphaFade) {
    if (sw::Graphic* graphic = GraphicOf(object)) {
      // The present opacity is where the fade ends, so it has to be read before it is set to 0.
      const float alpha = graphic->Alpha();
      graphic->SetAlpha(0.0f);
      tweens.FadeTo(*graphic, alpha, {.duration_s = kFadeIn_s, .ignore_time_scale = true});
    }
  }
}

void UIAnimationForBetween::ReverseAnimate() {
  sw::SceneObject& object = Object();
  // A recorded rest means CallStart has run, so a time of 0 was already replaced by 1 there.
  if (xDir && rest_[kX]) Slide(kX, *rest_[kX] + (left ? -1.0f : 1.0f) * PanelUnit(object, kX));
  if (yDir && rest_[kY]) Slide(kY, *rest_[kY] + (up ? 1.0f : -1.0f) * PanelUnit(object, kY));
}

}  // namespace game
