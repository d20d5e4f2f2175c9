#pragma once
// What a colour or opacity tween drives: a component with a colour (RGBA, each 0..1), such as a
// UI graphic. The component class derives from this as well as from its Behaviour.

#include "platform/core/math.h"

namespace sw {

class TweenColorTarget {
 public:
  virtual ~TweenColorTarget() = default;
  virtual Vec4 TweenColor() const = 0;
  virtual void SetTweenColor(Vec4 color) = 0;
};

}  // namespace sw
