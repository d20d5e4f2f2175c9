#pragma once
// Pointer events of its element as subscribable events, for scene bindings that have no
// component of their own to implement PointerHandler (a hold button wired up by a builder).

#include "platform/core/component.h"
#include "platform/ui/event.h"
#include "platform/ui/pointer_handler.h"

namespace sw {

class EventTrigger : public Behaviour<EventTrigger>, public PointerHandler {
 public:
  Event<const PointerEvent&>& PointerDown() { return down_; }
  Event<const PointerEvent&>& PointerUp() { return up_; }
  Event<const PointerEvent&>& PointerClick() { return click_; }

  void OnPointerDown(const PointerEvent& event) override { down_.Invoke(event); }
  void OnPointerUp(const PointerEvent& event) override { up_.Invoke(event); }
  void OnPointerClick(const PointerEvent& event) override { click_.Invoke(event); }

 private:
  Event<const PointerEvent&> down_;
  Event<const PointerEvent&> up_;
  Event<const PointerEvent&> click_;
};

}  // namespace sw
