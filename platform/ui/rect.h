#pragma once
// An axis-aligned rectangle, half-open: it contains min but not max. Used for screen rects in
// pixels (origin bottom left). A layout frame is the rect an element lays its children out in.

#include "platform/core/math.h"

namespace sw {

struct Rect {
  Vec2 min{0.0f};
  Vec2 max{0.0f};

  Vec2 Size() const { return max - min; }
  Vec2 Center() const { return (min + max) * 0.5f; }
  bool Contains(Vec2 point) const {
    return point.x >= min.x && point.y >= min.y && point.x < max.x && point.y < max.y;
  }
  bool operator==(const Rect&) const = default;
};

struct LayoutFrame {
  Vec2 size{0.0f};   // in the parent's units
  Vec2 pivot{0.5f};  // fraction of the size where the object's origin sits
};

}  // namespace sw
