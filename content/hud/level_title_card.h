#pragma once
// The card that opens a level: its title and one-line objective on a canvas of its own
// ("LevelTitleCanvas", between the HUD and its pop-ups), in the band under the top read-outs
// and above the mid-screen messages, so that it covers no control. It shows through the
// opening tour and fades out a few seconds into driving (game::LevelTitleCard). A level with
// neither text gets no card.

#include <string>

namespace sw {

class Scene;

void BuildLevelTitleCard(Scene& scene, const std::string& title, const std::string& objective);

}  // namespace sw
