#pragma once
// The level map scene "LevelSelection": the board with its fifty level buttons ("Level1" ...
// "Level50", each with its three star marks and the level's details), the gate markers
// "Unlock6" ... "Unlock46", the selected-level marker, the orthographic map camera and its drag
// anchor, and the canvases: the level page ("StarsCount", "CoinsText", "Back", "MoreGames"), the
// level details pop-up, the gate pop-up and the fade curtain; the level selection handler runs
// them. A level that is not in `levels` shows as coming soon.

#include <span>

#include "content/scenes/level_library.h"
#include "content/trains/train_model.h"

namespace sw {

class Scene;

void BuildLevelMapScene(Scene& scene, const LevelLibrary& levels,
                        std::span<const TrainModel> trains);

}  // namespace sw
