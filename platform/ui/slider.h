#pragma once
// A slider: a value in [min, max] (clamped, optionally whole numbers) moved by a touch along the
// element's rect, horizontally or vertically. A press (when interactable) raises OnPress and
// jumps the value to the touch; dragging follows it; lifting the touch raises OnRelease. Code
// may set the value at any time; OnValueChanged fires on every change unless set without
// notice. The optional fill and handle elements are re-anchored to show the value.

#include <optional>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/event.h"
#include "platform/ui/pointer_handler.h"

namespace sw {

class RectTransform;

enum class SliderDirection { kLeftToRight, kRightToLeft, kBottomToTop, kTopToBottom };

class Slider : public Behaviour<Slider>, public PointerHandler {
 public:
  // Default 0 and 1; changing the range clamps the value into it.
  float MinValue() const { return min_; }
  float MaxValue() const { return max_; }
  void SetRange(float min, float max);
  float Value() const { return value_; }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // The value as a fraction of the range, 0 at min.
  float NormalizedValue() const;
  void SetNormalizedValue(float fraction);
  // Default false.
  bool WholeNumbers() const { return whole_numbers_; }
  void SetWholeNumbers(bool whole_numbers);
  SliderDirection Direction() const { return direction_; }
  void SetDirection(SliderDirection direction);
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  // A touch is holding the slider.
  bool IsPressed() const { return held_by_.has_value(); }
  // The pixel (mid-rect across the axis) where a dragging touch sets `value`, for automation.
  // It may lie on the rect's far edge, outside it: press inside, then drag there.
  Vec2 ScreenPointForValue(float value);

  Event<>& OnPress() { return press_; }
  Event<>& OnRelease() { return release_; }
  Event<float>& OnValueChanged() { return value_changed_; }

  // Children that show the value: the fill spans from the start to the value, the handle sits
  // at the value. Either may be null.
  void SetFillRect(RectTransform* fill);
  void SetHandleRect(RectTransform* handle);

  void OnPointerDown(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

 private:
  float Constrain(float value) const;
  void Set(float value, bool notify);
  void SetFromPointer(Vec2 pixel);
  void UpdateVisuals();
  bool IsVertical() const;
  bool IsReversed() const;

  float min_ = 0.0f;
  float max_ = 1.0f;
  float value_ = 0.0f;
  bool whole_numbers_ = false;
  SliderDirection direction_ = SliderDirection::kLeftToRight;
  bool interactable_ = true;
  std::optional<int> held_by_;  // touch id
  Ref<RectTransform> fill_;
  Ref<RectTransform> handle_;
  Event<> press_;
  Event<> release_;
  Event<float> value_changed_;
};

}  // namespace sw
