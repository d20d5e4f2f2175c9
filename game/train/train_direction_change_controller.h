#pragma once
// On the HUD's junction slider, beside its Slider: when the touch holding the slider lifts, the
// slider springs back to 0, so a swipe need not be held.

#include "platform/core/component.h"
#include "platform/ui/pointer_handler.h"

namespace game {

class TrainDirectionChangeController : public sw::Behaviour<TrainDirectionChangeController>,
                                       public sw::PointerHandler {
 public:
  void OnPointerUp(const sw::PointerEvent& event) override;
};

}  // namespace game
