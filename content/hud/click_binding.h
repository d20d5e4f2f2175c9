#pragma once
// Wires a screen's button to its controller the way a scene file binds it: a click calls the
// controller's OnButtonClick with the button's object name. The controller is looked up through
// its published instance when the click fires, so it may be made after the button; with none
// live the click logs one line and does nothing.

#include <string>

#include "platform/core/log.h"
#include "platform/core/ref.h"
#include "platform/ui/button.h"

namespace sw {

// `instance` is the controller's static Instance; `screen` names the screen in the log line.
template <class Controller>
void BindClicksTo(Button& button, const Ref<Controller>& instance, const char* screen) {
  button.OnClick().Add([&instance, screen](const std::string& name) {
    if (Controller* controller = instance.Get()) {
      controller->OnButtonClick(name);
    } else {
      LogWarning(std::string(screen) + ": no controller for \"" + name + "\"");
    }
  });
}

}  // namespace sw
