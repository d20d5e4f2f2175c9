#pragma once
// Keeps the tutorial hint's places beside the HUD controls they point at, whatever the screen's
// width: the controls are pinned to the canvas's edges and corners, so their anchored positions
// from its middle change with the width. On the InstructionHandler's object; after each frame it
// writes each place as its control's centre, in the canvas's units from its middle, plus an
// offset. A control that is not found leaves its place as it was.

#include <string>
#include <vector>

#include "game/gameplay/instruction_handler.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace game {

class InstructionPlaces : public sw::Behaviour<InstructionPlaces> {
 public:
  // `place` is one of the handler's fields ending in Pos.
  void Add(sw::Vec3 InstructionHandler::*place, std::string control, sw::Vec2 offset);

  void OnLateUpdate() override;

 private:
  struct Place {
    sw::Vec3 InstructionHandler::*place;
    std::string control;
    sw::Vec2 offset;
  };
  std::vector<Place> places_;
};

}  // namespace game
