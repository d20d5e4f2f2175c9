#include "content/frontend/frontend_scenes.h"

#include <vector>

#include "content/frontend/level_map_scene.h"
#include "content/frontend/loading_scene.h"
#include "content/frontend/menu_scene.h"
#include "content/frontend/startup_scene.h"
#include "game/frontend/scene_flow.h"
#include "platform/engine/engine.h"

namespace sw {

void RegisterFrontEndScenes(Engine& engine, std::shared_ptr<const LevelLibrary> levels,
                            std::span<const TrainModel> trains) {
  const std::vector<TrainModel> models(trains.begin(), trains.end());
  engine.RegisterScene(game::kStartUpScene, BuildStartUpScene);
  engine.RegisterScene(game::kLoadingScene, BuildLoadingScene);
  engine.RegisterScene(game::kMenuScene, [models](Scene& scene) { BuildMenuScene(scene, models); });
  engine.RegisterScene(game::kLevelSelectionScene, [levels, models](Scene& scene) {
    BuildLevelMapScene(scene, *levels, models);
  });
}

}  // namespace sw
