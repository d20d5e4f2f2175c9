#pragma once
// A button: a press and a release over the same element is a click, which (when interactable)
// raises OnClick with the button object's name, so one handler per screen can dispatch by name.

#include <string>

#include "platform/core/component.h"
#include "platform/ui/event.h"
#include "platform/ui/pointer_handler.h"

namespace sw {

class Button : public Behaviour<Button>, public PointerHandler {
 public:
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }

  Event<const std::string&>& OnClick() { return click_; }

  void OnPointerClick(const PointerEvent& event) override;

 private:
  bool interactable_ = true;
  Event<const std::string&> click_;
};

}  // namespace sw
