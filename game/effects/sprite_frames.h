#pragma once
// One step of a sprite-frame animation on an object's picture: shows `sprites[count]`, then
// counts on, back to 0 after `last`. A missing picture or sprite logs one line and shows nothing.

#include <string>
#include <vector>

namespace sw {
class Component;
}

namespace game {

// False when there was nothing to show.
bool ShowNextFrame(sw::Component& owner, const std::vector<std::string>& sprites, int& count,
                   int last);

}  // namespace game
