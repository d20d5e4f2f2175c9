/*
 * OnCreate records the rest scale and rest coordinates, then shifts the sliding axes out of place;
 * the entry and exit calls work from those records, so it has to run first. Slides go through the
 * panel_slide functions and keep one tween handle per axis. Fades drive this component's own
 * methods by name, a step method during the tween and an end method when it completes.
 */
#include "game/effects/move_ui_base.h"

#include <algorithm>

#include "game/effects/panel_slide.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {
namespace {
// The fade-in ends this much before the other motions of the entry.
constexpr float kFadeInShorter_s = 0.1f;
constexpr float kPopBelowScale = 0.5f;
constexpr float kShrinkBy = 0.5f;
constexpr float kReverseAfterSlide_s = 1.0f;
}  // namespace

// FadeTo and CallWithReverse refer to methods by these strings, so a renamed entry must be changed
// there too.
void MoveUIBase::BindMethods(sw::MethodTable<MoveUIBase>& table) {
  table.Add("CallStart", &MoveUIBase::CallStart);
  table.Add("Reverse", &MoveUIBase::Reverse);
  table.Add("Call", &MoveUIBase::Call);
  table.Add("CallWithReverse", &MoveUIBase::CallWithReverse);
  table.Add("TextFade", &MoveUIBase::TextFade);
  table.Add("SpriteFade", &MoveUIBase::SpriteFade);
  table.Add("OnTextFadeComplete", &MoveUIBase::OnTextFadeComplete);
  table.Add("OnSpriteFadeComplete", &MoveUIBase::OnSpriteFadeComplete);
  table.Add("OnTextFadeReverseComplete", &MoveUIBase::OnTextFadeReverseComplete);
  table.Add("OnSpriteFadeReverseComplete", &MoveUIBase::OnSpriteFadeReverseComplete);
}

void MoveUIBase::OnCreate() {
  rest_scale_ = Object().LocalScale();
  if (_val == 0.0f) _val = rest_scale_.x - kPopBelowScale;
  // Copied now because the sliding axes below overwrite _val with their rest coordinate. An x
  // scale of 1 with _val left at 0 gives a pop from 0.5.
  pop_from_ = _val;
  if (addValue == 0) addValue = 1;
  if (alphaVal == 0.0f) alphaVal = 1.0f;
  if (time == 0.0f) time = 1.0f;

  const float offset = static_cast<float>(addValue);
  if (xDir) {
    // The rest place has to be read before the element is shifted. On a canvas 1920 wide, with
    // left set and addValue 1, an element resting at x = 100 is put at -1820.
    rest_[kX] = _val = Coordinate(kX);
    SetCoordinate(kX, *rest_[kX] + (left ? -offset : offset) * Unit(kX));
  }
  if (yDir) {
    rest_[kY] = _val = Coordinate(kY);
    SetCoordinate(kY, *rest_[kY] + (up ? offset : -offset) * Unit(kY));
  }
  // Comes after the defaults and rest places are set, since CallStart reads them.
  if (directPlay) CallStart();

  if (IsText && alphaFade) {
    if (sw::Text* text = Object().GetComponent<sw::Text>())
      text->SetColor(sw::Vec4(sw::Vec3(_textColor), 0.0f));
  } else if (sw::Image* image = Object().GetComponent<sw::Image>()) {
    // Keeps the picture's own colour, so that SpriteFade changes its opacity and not its tint.
    _textColor = image->Color();
  }
}

float MoveUIBase::Coordinate(Axis axis) const {
  return PanelCoordinate(Object(), axis);
}

void MoveUIBase::SetCoordinate(Axis axis, float value) {
  SetPanelCoordinate(Object(), axis, value);
}

float MoveUIBase::Unit(Axis axis) const {
  return PanelUnit(Object(), axis);
}

sw::TweenOptions MoveUIBase::Motion(float delay_s) const {
  return {.duration_s = time,
          .delay_s = delay_s,
          .ease = effectType,
          .loop = loopType,
          .ignore_time_scale = true};
}

void MoveUIBase::SlideTo(Axis axis, float target, float delay_s, sw::LoopType loop) {
  // An entry and an exit may overlap; without this two tweens would write the same coordinate.
  slides_[axis].Kill();
  sw::TweenOptions options = Motion(delay_s);
  options.loop = loop;
  slides_[axis] = SlidePanelCoordinate(Object(), axis, target, options);
}

void MoveUIBase::FadeTo(float alpha, float duration_s, float delay_s, bool entering) {
  fade_.Kill();
  // The cast gives both branches a common pointer type, which Text and Image pointers lack by
  // themselves.
  sw::Graphic* graphic = IsText ? static_cast<sw::Graphic*>(Object().GetComponent<sw::Text>())
                                : Object().GetComponent<sw::Image>();
  if (!graphic) return;
  const char* step = IsText ? "TextFade" : "SpriteFade";
  const char* end = IsText ? (entering ? "OnTextFadeComplete" : "OnTextFadeReverseComplete")
                           : (entering ? "OnSpriteFadeComplete" : "OnSpriteFadeReverseComplete");
  // The entry passes time less 0.1 s, which is negative for a time of 0.05, so it is held at 0.
  // loopType is left out, so it does not apply to fades.
  sw::TweenOptions options{.duration_s = std::max(duration_s, 0.0f),
                           .delay_s = delay_s,
                           .ease = effectType,
                           .ignore_time_scale = true,
                           .on_complete = sw::TweenCallback(end, *this)};
  // The starting opacity is read here, before the delay, whereas a slide reads its start once the
  // delay is over.
  fade_ = GetEngine().Tweens().ValueTo(Object(), graphic->Alpha(), alpha,
                                       sw::TweenCallback(step, *this), options);
}

void MoveUIBase::CallStart() {
  sw::Engine& engine = GetEngine();
  if (popup) {
    // Set at once, not when the tween begins, so the element is already small during the delay.
    Object().SetLocalScale({pop_from_, pop_from_, rest_scale_.z});
    engine.Tweens().ScaleTo(Object(), {rest_scale_.x, rest_scale_.y, rest_scale_.z}, Motion(delay));
  }
  if (scale) {
    const sw::Vec3 now = Object().LocalScale();
    engine.Tweens().ScaleTo(Object(), {now.x - kShrinkBy, now.y - kShrinkBy, now.z}, Motion(delay));
  }
  if (alphaFade) FadeTo(alphaVal, time - kFadeInShorter_s, delay, true);
  if (moveToPos) engine.Tweens().MoveTo(Object(), _pos, Motion(delay));
  // With alphaFade set, CallStart brings no slide to the rest place; Call or CallWithReverse does
  // that.
  if (!alphaFade) Call();
}

void MoveUIBase::Call() {
  for (const Axis axis : {kX, kY}) {
    const bool sliding = axis == kX ? xDir : yDir;
    // An axis whose flag was set after OnCreate has no rest place and is passed over.
    if (sliding && rest_[axis]) SlideTo(axis, *rest_[axis], delay, loopType);
  }
}

// Leaves on the side the entry came from and undoes the slide and the fade alone; popup, scale and
// moveToPos have no way back here.
void MoveUIBase::Reverse() {
  if (xDir && rest_[kX])
    SlideTo(kX, *rest_[kX] + (left ? -1.0f : 1.0f) * Unit(kX), revdelay, loopType);
  if (yDir && rest_[kY])
    SlideTo(kY, *rest_[kY] + (up ? 1.0f : -1.0f) * Unit(kY), revdelay, loopType);
  if (alphaFade) FadeTo(0.0f, time, revdelay, false);
}

void MoveUIBase::CallWithReverse() {
  Call();
  // The wait counts from this call, not from the end of the slide: with time 1 and delay 0.5 the
  // slide ends at 1.5 s and Reverse comes at 2 s.
  CallLater("Reverse", time + kReverseAfterSlide_s);
}

void MoveUIBase::TextFade(float value) {
  if (sw::Text* text = Object().GetComponent<sw::Text>())
    text->SetColor(sw::Vec4(sw::Vec3(_textColor), value));
}

void MoveUIBase::SpriteFade(float value) {
  if (sw::Image* image = Object().GetComponent<sw::Image>())
    image->SetColor(sw::Vec4(sw::Vec3(_textColor), value));
}

// The four end methods write the exact final opacity, whatever value the last eased step gave.
void MoveUIBase::OnTextFadeComplete() {
  TextFade(alphaVal);
}

void MoveUIBase::OnSpriteFadeComplete() {
  SpriteFade(alphaVal);
}

void MoveUIBase::OnTextFadeReverseComplete() {
  TextFade(0.0f);
}

void MoveUIBase::OnSpriteFadeReverseComplete() {
  SpriteFade(0.0f);
}

}  // namespace game
