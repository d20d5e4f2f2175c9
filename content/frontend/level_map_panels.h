#pragma once
// The level map's canvases, each wired to the level selection handler: the level page (star
// total "StarsCount", coin balance "CoinsText", "Back", "MoreGames" and the paging arrows
// "LeftArrow" and "RightArrow"), the details pop-up ("LevelNo", the level's "LevelTitle" and
// "LevelObjective", "StopsText", "TimerText", "XP1" to "XP3", the train and theme pictures,
// "Play", "Close"), the gate pop-up ("StarReqText", "CoinReqText", "UnlockUsingStars",
// "UnlockUsingCoins", "Cancel_star") and the fade curtain.
// Buttons send their names to the handler; the panels come and go by their animation groups.

#include <span>

#include "content/trains/train_model.h"

namespace game {
class LevelSelectionHandler;
class Levelbtns;
}  // namespace game

namespace sw {
class Scene;
class SceneObject;
}  // namespace sw

namespace sw::level_map {

void BuildLevelPage(Scene& scene, game::LevelSelectionHandler& handler, game::Levelbtns& pages);
// The picture of the train chosen before the map opened, in its colours, with its name.
void BuildDetailsPopUp(Scene& scene, game::LevelSelectionHandler& handler,
                       std::span<const TrainModel> trains);
void BuildGatePopUp(Scene& scene, game::LevelSelectionHandler& handler);
// A black curtain one screen to the right of the view: it starts over the screen, the show
// sweeps it off to the right and the hide sweeps it back over. Returns the panel.
SceneObject& BuildFadePanel(Scene& scene);

}  // namespace sw::level_map
