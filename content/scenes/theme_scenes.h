#pragma once
// The five gameplay scenes, one per theme ("Daytheme", "GreenIland_theme", "DesertTheme2_New",
// "snow_theme_new", "City theme"). Each holds every level of its theme under its own root
// "Level"+N and the objects the whole scene shares:
//   TrainModels       hidden (inactive) root of the train templates, GamePlayManager::_DiffTrains
//   Environment       the theme's sky, fog and ambient light
//   Sun, Ground       the theme's sun light and ground
//   MainCamera        Camera tagged "MainCamera", CameraSmoothFollowWithRotation, SmoothFollowCs
//   the HUD           "GamePlayUICanvas" and the pop-ups
//   GamePlayManager   the gameplay controller
//   LevelEnabler      levels_all = the level roots, Camera_manager = MainCamera
// The level enabler comes after every shared object and before the level roots, so that the
// chosen level is active before anything starts and the others never make their create hooks.
// The gameplay controller is one per scene, so its per-level lists (_StationTrigger,
// _StationRoadBlocker, _StationCharacters) are those of the level the scene is built for:
// GlobalVariables::iCurrentLevel when the scene loads, the level the enabler then activates.
// Only that level is drawn, so only its track, ground and scenery get meshes.

#include <span>
#include <string_view>

#include "content/scenes/level_library.h"
#include "content/trains/train_model.h"

namespace sw {

class Engine;
class Scene;

// Registers the five scenes. The builders keep their own copies of the levels and the models.
void RegisterThemeScenes(Engine& engine, const LevelLibrary& levels,
                         std::span<const TrainModel> trains);
// What the registered builder of `theme` does. Each level comes in a build step of its own
// (Scene::AddBuildStep), which reads `levels` and `trains`: they must outlive the scene's build.
void BuildThemeScene(Scene& scene, std::string_view theme, const LevelLibrary& levels,
                     std::span<const TrainModel> trains);

}  // namespace sw
