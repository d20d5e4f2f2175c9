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

// Sets GlobalVariables::sSceneToBeLoaded to `target` and loads the loading scene.
void LoadThroughLoadingScene(sw::Engine& engine, const std::string& target);

}  // namespace game
