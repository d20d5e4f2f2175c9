#pragma once
// Base of the UI elements the renderer draws (Text, Image): a colour (RGBA, alpha is opacity)
// and whether the element takes touches. A graphic is visible while its object is active, the
// graphic is enabled and its canvas is enabled. The element's rect is its RectTransform's.
// Colour and opacity tweens drive it through TweenColorTarget.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/tween/tween_color_target.h"

namespace sw {

class Canvas;

class Graphic : public Behaviour<Graphic>, public TweenColorTarget {
 public:
  // Default opaque white.
  Vec4 Color() const { return color_; }
  void SetColor(Vec4 color) { color_ = color; }
  float Alpha() const { return color_.a; }
  void SetAlpha(float alpha) { color_.a = alpha; }
  // Whether touches hit this element (and stop there).
  bool RaycastTarget() const { return raycast_target_; }
  void SetRaycastTarget(bool raycast_target) { raycast_target_ = raycast_target; }

  bool IsVisible() const;
  Canvas* GetCanvas() const;

  Vec4 TweenColor() const override { return color_; }
  void SetTweenColor(Vec4 color) override { color_ = color; }

 private:
  Vec4 color_{1.0f};
  bool raycast_target_ = true;
};

}  // namespace sw
