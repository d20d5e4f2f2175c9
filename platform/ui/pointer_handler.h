#pragma once
// Pointer events for components. A component that implements PointerHandler (next to its
// Behaviour base) receives the events of the element it sits on. The UI system sends a touch's
// press to the first object, from the top-most element under it up through its parents, that has
// an active and enabled PointerHandler; every handler there gets OnPointerDown, then OnDrag while
// the touch moves, and OnPointerUp when it lifts (even if the handler was hidden or disabled
// since; a destroyed one gets nothing). A release over the same object is also a click.

#include "platform/core/math.h"

namespace sw {

class SceneObject;

struct PointerEvent {
  int touch_id = 0;
  Vec2 position{0.0f};        // pixels, origin bottom left
  Vec2 press_position{0.0f};  // where the touch pressed
  Vec2 delta{0.0f};           // pixels moved since the previous frame
  // Down, up and click: the top-most element under the pointer, or nullptr. Valid for the call.
  SceneObject* over = nullptr;
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent& /*event*/) {}
  virtual void OnPointerUp(const PointerEvent& /*event*/) {}
  virtual void OnPointerClick(const PointerEvent& /*event*/) {}
  virtual void OnDrag(const PointerEvent& /*event*/) {}
};

}  // namespace sw
