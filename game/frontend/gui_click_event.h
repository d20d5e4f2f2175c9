#pragma once
// Placed in every screen's scene: when the platform back key goes down it dispatches
// "OrvexBackButton" through the click dispatcher, once that frame. The screens' buttons are UI
// elements that click by their own name, so there are no screen-texture buttons to serve here.

#include "platform/core/component.h"

namespace game {

class GUIClickEvent : public sw::Behaviour<GUIClickEvent> {
 public:
  void OnUpdate() override;
};

}  // namespace game
