#include "content/frontend/frontend_scenes.h"

#include <vector>

#include "content/frontend/level_map_scene.h"
#include "game/frontend/scene_flow.h"
#include "platform/engine/engine.h"

namespace sw {

void RegisterFrontEndScenes(Engine& engine, std::shared_ptr<const LevelLibrary> levels,
                            std::span<const TrainModel> trains) {
  engine.RegisterScene(game::kLevelSelectionScene,
                       [levels, models = std::vector<TrainModel>(trains.begin(), trains.end())](
                           Scene& scene) { BuildLevelMapScene(scene, *levels, models); });
}

}  // namespace sw
