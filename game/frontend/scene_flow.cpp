/*
 * Stores the target scene's name in a global before it requests the loading scene.
 */
#include "game/frontend/scene_flow.h"

#include "game/core/global_variables.h"
#include "platform/engine/engine.h"

namespace game {

void LoadThroughLoadingScene(sw::Engine& engine, const std::string& target) {
  GlobalVariables::sSceneToBeLoaded = target;
  engine.LoadScene(kLoadingScene);
}

}  // namespace game
