#pragma once
// A banner's slide in, played on CallStart (and at start with `directPlay`): `addValue` 0 means
// 1 and `time` 0 means 1; with `xDir` the element's rest coordinate `_val` is its x and it is put
// `addValue` units to the left (`left`) or right of it, with `yDir` likewise above (`up`) or
// below; then it slides back over `time` after `delay` with `effectType` and `loopType`. With
// `scale` its x and y scale grow by `_val` alongside; with `alphaFade` its picture (or text)
// fades in from opacity 0 over 0.5 s. ReverseAnimate slides it out to one unit left (`left`) or
// right, above (`up`) or below its rest. Every motion runs on unscaled time, so a paused game
// still sees it. Units are those of the panel motions (game/effects/panel_slide.h); each sliding
// axis keeps its own rest coordinate, `_val` names the last one set up.

#include <array>
#include <optional>

#include "platform/core/component.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_system.h"

namespace game {

class UIAnimationForBetween : public sw::Behaviour<UIAnimationForBetween> {
 public:
  bool xDir = false;
  bool yDir = false;
  bool left = false;
  bool up = false;
  bool scale = false;
  bool directPlay = false;
  float distance = 0.0f;  // not read
  float time = 0.0f;
  float delay = 0.0f;
  float _val = 0.0f;
  sw::EaseType effectType = sw::EaseType::kLinear;
  sw::LoopType loopType = sw::LoopType::kNone;
  int32_t addValue = 0;
  bool alphaFade = false;

  static void BindMethods(sw::MethodTable<UIAnimationForBetween>& table);

  void OnStart() override;

  void CallStart();
  void ReverseAnimate();

 private:
  sw::TweenOptions Motion() const;
  void Slide(int axis, float target);

  std::array<std::optional<float>, 2> rest_;
  std::array<sw::TweenHandle, 2> slides_;
};

}  // namespace game
