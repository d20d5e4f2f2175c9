/*
 * Keeps one constrained value and maps it to and from a position along the element's rect. Setters
 * and touches end in Set, which constrains, stores, redraws and then notifies, and does nothing
 * when the value stays the same. The first touch to press holds the slider until it lifts; other
 * touches are ignored meanwhile.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace sw {

void Slider::SetRange(float min, float max) {
  min_ = min;
  max_ = max;
  // Set skips the redraw when the value is unchanged, yet its fraction may differ: 5 is half of 0
  // to 10 but a quarter of 0 to 20.
  UpdateVisuals();
  Set(value_, true);
}

void Slider::SetValue(float value) {
  Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
  Set(value, false);
}

float Slider::NormalizedValue() const {
  // An empty range would divide by zero, so it counts as fraction 0.
  return max_ == min_ ? 0.0f : (value_ - min_) / (max_ - min_);
}

void Slider::SetNormalizedValue(float fraction) {
  Set(std::lerp(min_, max_, std::clamp(fraction, 0.0f, 1.0f)), true);
}

void Slider::SetWholeNumbers(bool whole_numbers) {
  whole_numbers_ = whole_numbers;
  Set(value_, true);
}

void Slider::SetDirection(SliderDirection direction) {
  direction_ = direction;
  UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* fill) {
  fill_ = fill;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
  handle_ = handle;
  UpdateVisuals();
}

Vec2 Slider::ScreenPointForValue(float value) {
  auto* rect = Object().GetComponent<RectTransform>();
  if (!rect) return Vec2(Object().Position());
  const Rect screen = rect->ScreenRect();
  const int axis = IsVertical() ? 1 : 0;
  float fraction = max_ == min_ ? 0.0f : (Constrain(value) - min_) / (max_ - min_);
  if (IsReversed()) fraction = 1.0f - fraction;
  Vec2 point = screen.Center();
  point[axis] = screen.min[axis] + fraction * screen.Size()[axis];
  return point;
}

void Slider::OnPointerDown(const PointerEvent& event) {
  // Tests whether an id is held, not the id itself, so touch 0 holds the slider too.
  if (!interactable_ || held_by_) return;
  held_by_ = event.touch_id;
  press_.Invoke();
  SetFromPointer(event.position);
}

void Slider::OnDrag(const PointerEvent& event) {
  if (held_by_ == event.touch_id && interactable_) SetFromPointer(event.position);
}

void Slider::OnPointerUp(const PointerEvent& event) {
  // Does not look at interactable_, so a slider switched off while held still lets go and raises
  // its release event.
  if (held_by_ != event.touch_id) return;
  held_by_.reset();
  release_.Invoke();
}

float Slider::Constrain(float value) const {
  // Ordering the limits first lets a range run downwards, since std::clamp needs low <= high.
  float v = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
  if (whole_numbers_) v = std::round(v);
  return v;
}

void Slider::Set(float value, bool notify) {
  const float constrained = Constrain(value);
  // Compared after constraining, so a drag within one whole-number step raises no event.
  if (constrained == value_) return;
  value_ = constrained;
  UpdateVisuals();
  if (notify) value_changed_.Invoke(value_);
}

// On a right-to-left slider spanning pixels 100 to 300, pixel 150 is fraction 0.25, reversed to
// 0.75; a range of 0 to 10 gives 7.5, or 8 with whole numbers.
void Slider::SetFromPointer(Vec2 pixel) {
  auto* rect = Object().GetComponent<RectTransform>();
  if (!rect) return;
  const Rect screen = rect->ScreenRect();
  const int axis = IsVertical() ? 1 : 0;
  const float length = screen.Size()[axis];
  if (length <= 0.0f) return;
  float fraction = std::clamp((pixel[axis] - screen.min[axis]) / length, 0.0f, 1.0f);
  if (IsReversed()) fraction = 1.0f - fraction;
  Set(std::lerp(min_, max_, fraction), true);
}

void Slider::UpdateVisuals() {
  const int axis = IsVertical() ? 1 : 0;
  const float t = std::clamp(NormalizedValue(), 0.0f, 1.0f);
  if (RectTransform* fill = fill_.Get()) {
    Vec2 min(0.0f), max(1.0f);
    if (IsReversed()) {
      min[axis] = 1.0f - t;
    } else {
      max[axis] = t;
    }
    fill->SetAnchors(min, max);
  }
  if (RectTransform* handle = handle_.Get()) {
    Vec2 min(0.0f), max(1.0f);
    // Equal anchors along the axis pin the handle to a point, leaving its length there to its size
    // delta; across the axis it stretches.
    min[axis] = max[axis] = IsReversed() ? 1.0f - t : t;
    handle->SetAnchors(min, max);
  }
}

bool Slider::IsVertical() const {
  return direction_ == SliderDirection::kBottomToTop || direction_ == SliderDirection::kTopToBottom;
}

bool Slider::IsReversed() const {
  return direction_ == SliderDirection::kRightToLeft || direction_ == SliderDirection::kTopToBottom;
}

}  // namespace sw
