#pragma once
// The scenes of the front end by name, and the one way to change between the heavy scenes:
// through the loading scene, with the target in GlobalVariables::sSceneToBeLoaded. The start-up
// scene's load of the menu and the showroom's Play into the level map are the only direct loads.

#include <string>

namespace sw {
class Engine;
}

namespace game {

inline constexpr char kStartUpScene[] = "StartUp";
inline constexpr char kMenuScene[] = "MenuScene";
inline constexpr char kLoadingScene[] = "LoadingScene";
inline constexpr char kTrainSelectionScene[] = "TrainSelection";
inline constexpr char kLevelSelectionScene[] = "LevelSelection";

// The showroom does not ship yet: the ways into it (the menu's Play, a level's Next Level) lead
// on to the level map with the selected train kept, and the map's Back leads to the menu.
inline constexpr char kSceneIntoShowroom[] = "LevelSelection";
inline constexpr char kSceneBackFromLevelMap[] = "MenuScene";

// Sets GlobalVariables::sSceneToBeLoaded to `target` and loads the loading scene.
void LoadThroughLoadingScene(sw::Engine& engine, const std::string& target);

}  // namespace game
