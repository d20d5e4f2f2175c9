/*
 * Ties each front-end scene name to its builder, wrapping those that need levels or trains in
 * lambdas that carry the data until the scene is built.
 */
#include "content/frontend/frontend_scenes.h"

#include <vector>

#include "content/frontend/level_map_scene.h"
#include "content/frontend/loading_scene.h"
#include "content/frontend/menu_scene.h"
#include "content/frontend/showroom_scene.h"
#include "content/frontend/startup_scene.h"
#include "game/frontend/scene_flow.h"
#include "platform/engine/engine.h"

namespace sw {

void RegisterFrontEndScenes(Engine& engine, std::shared_ptr<const LevelLibrary> levels,
                            std::span<const TrainModel> trains) {
  // A span owns nothing and the builders run later, so the trains are copied once and the three
  // lambdas share that copy.
  const auto shared_trains =
      std::make_shared<const std::vector<TrainModel>>(trains.begin(), trains.end());
  engine.RegisterScene(game::kStartUpScene, BuildStartUpScene);
  engine.RegisterScene(game::kLoadingScene, BuildLoadingScene);
  engine.RegisterScene(game::kMenuScene,
                       [shared_trains](Scene& scene) { BuildMenuScene(scene, *shared_trains); });
  engine.RegisterScene(game::kTrainSelectionScene, [shared_trains](Scene& scene) {
    BuildShowroomScene(scene, *shared_trains);
  });
  // `levels` is dereferenced when the scene is built, so it must not be null by then.
  engine.RegisterScene(game::kLevelSelectionScene, [levels, shared_trains](Scene& scene) {
    BuildLevelMapScene(scene, *levels, *shared_trains);
  });
}

}  // namespace sw
