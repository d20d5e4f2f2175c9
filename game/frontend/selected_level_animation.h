#pragma once
// Marks the selected-level marker of the level map. It has no behaviour of its own: the level
// selection moves the marker onto the chosen level's button.

#include "platform/core/component.h"

namespace game {

class SelectedLevelAnimation : public sw::Behaviour<SelectedLevelAnimation> {};

}  // namespace game
