#pragma once
// How one interface element enters and leaves its panel; the panel's ButtonAnims plays every
// element at once. The ways, each on its own flag: a slide from `addValue` units off its rest
// place (back out to one unit off), a pop from a smaller scale, a shrink, a fade of its text or
// picture in and out, a move to a fixed point. Entry and exit may be called in any order and
// again and again; each starts from wherever the element stands. Motions run on unscaled time,
// so a panel still moves in a paused game.
//
// Under a canvas a unit is the canvas's width for x and its height for y (1 is just off the
// screen), and the rest place is the element's anchored position, so a resized window keeps it.
// Off a canvas a unit is one world unit and the rest place is the world position.

#include <array>
#include <optional>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_system.h"

namespace game {

class MoveUIBase : public sw::Behaviour<MoveUIBase> {
 public:
  bool xDir = false;
  bool yDir = false;
  bool left = false;
  bool up = false;
  bool scale = false;
  bool popup = false;
  bool directPlay = false;
  float distance = 0.0f;
  float time = 0.0f;  // seconds per motion; 0 means 1
  float delay = 0.0f;
  float revdelay = 0.0f;
  float alphaVal = 0.0f;  // opacity the fade-in reaches; 0 means 1
  // The rest coordinate of the last sliding axis set up, or the scale a pop starts from
  // (0: the element's x scale − 0.5).
  float _val = 0.0f;
  sw::EaseType effectType = sw::EaseType::kLinear;
  sw::LoopType loopType = sw::LoopType::kNone;
  int32_t addValue = 0;  // entry offset in units; 0 means 1
  sw::Vec3 _pos{0.0f};   // world position moveToPos goes to
  bool alphaFade = false;
  bool withReverse = false;
  bool moveToPos = false;
  bool IsText = false;
  sw::Vec4 _textColor{1.0f};

  static void BindMethods(sw::MethodTable<MoveUIBase>& table);

  void OnCreate() override;

  void CallStart();
  void Reverse();
  // The slide of the entry alone.
  void Call();
  // Slides in, then leaves `time` + 1 s later.
  void CallWithReverse();

  // Fade steps and ends, called by the fade tweens.
  void TextFade(float value);
  void SpriteFade(float value);
  void OnTextFadeComplete();
  void OnSpriteFadeComplete();
  void OnTextFadeReverseComplete();
  void OnSpriteFadeReverseComplete();

 private:
  enum Axis { kX = 0, kY = 1 };

  float Coordinate(Axis axis) const;
  void SetCoordinate(Axis axis, float value);
  float Unit(Axis axis) const;
  void SlideTo(Axis axis, float target, float delay_s, sw::LoopType loop);
  void FadeTo(float alpha, float duration_s, float delay_s, bool entering);
  sw::TweenOptions Motion(float delay_s) const;

  // Both axes keep their own rest place; `_val` only reports the last one.
  std::array<std::optional<float>, 2> rest_;
  float pop_from_ = 0.0f;
  sw::Vec3 rest_scale_{1.0f};
  std::array<sw::TweenHandle, 2> slides_;
  sw::TweenHandle fade_;
};

}  // namespace game
