#pragma once
// The frame-rate overlay: writes the smoothed frame time and rate, "16.7 ms (60 fps)", into the
// object's text every frame. It measures real time, so a paused game still shows its rate. F3
// shows or hides the text; it keeps measuring while hidden.

#include "platform/core/component.h"

namespace game {

class FPSDisplay : public sw::Behaviour<FPSDisplay> {
 public:
  float deltaTime = 0.0f;  // smoothed frame time, seconds

  void OnUpdate() override;
};

}  // namespace game
