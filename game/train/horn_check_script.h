#pragma once
// The hold-to-sound horn button on the driving HUD: the horn sounds while the button is held,
// and every frame of the hold is a horn command to the gameplay controller, which pays a horn
// zone once. Works in every game state.

#include "platform/core/component.h"
#include "platform/ui/pointer_handler.h"

namespace game {

class HornCheckScript : public sw::Behaviour<HornCheckScript>, public sw::PointerHandler {
 public:
  bool isHornClick = false;

  void OnPointerDown(const sw::PointerEvent& event) override;
  void OnPointerUp(const sw::PointerEvent& event) override;
  void OnUpdate() override;
};

}  // namespace game
