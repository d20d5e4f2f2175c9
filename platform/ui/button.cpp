#include "platform/ui/button.h"

#include "platform/core/scene_object.h"

namespace sw {

void Button::OnPointerClick(const PointerEvent& /*event*/) {
  if (!interactable_) return;
  // A copy: a handler may rename or destroy the object.
  const std::string name = Object().Name();
  click_.Invoke(name);
}

}  // namespace sw
