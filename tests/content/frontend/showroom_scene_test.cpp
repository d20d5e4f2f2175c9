/*
 * Loads the train selection scene without a display, from the shipped assets, and checks it
 * against trains.json. The model table gives both the expected number of trains and their order:
 * entry i of the selection handler's list must be the object named in row i. Each train's cars,
 * meshes and viewpoint are then reached through that list.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/game_scenes.h"
#include "content/trains/train_table.h"
#include "game/frontend/scene_flow.h"
#include "game/frontend/selection_train_script.h"
#include "game/frontend/train_selection_handler.h"
#include "game/train/train_movement_script.h"
#include "platform/backend/headless.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/physics/body.h"
#include "platform/render/mesh_renderer.h"

namespace sw::test {
namespace {

// The registered showroom stands every shipped train, in showroom order, as still meshes; each
// train's viewpoint stands clear ahead of its own engine, nearer it than any other train.
TEST(ShowroomScene, StandsTheTenTrainsEachWithItsOwnViewpoint) {
  Engine engine;
  HeadlessBackend backend(engine);
  RegisterGameScenes(engine, STEELWAY_ASSETS_DIR, {});
  engine.LoadSceneNow(game::kTrainSelectionScene);
  backend.RunFrames(2);
  const TrainTable table = LoadTrainTable(STEELWAY_ASSETS_DIR "/trains.json");
  const auto* handler = game::TrainSelectionHandler::Instance.Get();
  // The loop below indexes the handler's list by table row, so a missing handler or a different
  // length has to end the test here.
  ASSERT_NE(handler, nullptr);
  ASSERT_EQ(handler->_selectionTrainScrs.size(), table.models.size());

  for (const SceneObject* root : engine.ActiveScene().Roots()) {
    // The search starts at every root, so a physics body or driving script deep inside a train is
    // found too.
    EXPECT_TRUE(root->GetComponentsInChildren<Body>(true).empty()) << root->Name();
    EXPECT_TRUE(root->GetComponentsInChildren<game::TrainMovementScript>(true).empty())
        << root->Name();
  }
  for (size_t i = 0; i < table.models.size(); ++i) {
    SCOPED_TRACE(table.models[i].name);
    const game::SelectionTrainScript* train = handler->_selectionTrainScrs[i].Get();
    ASSERT_NE(train, nullptr);
    EXPECT_EQ(train->Object().Name(), table.models[i].name);
    EXPECT_TRUE(train->Object().IsActiveInHierarchy());
    for (const char* car : {"Engine", "Car1"}) {
      const SceneObject* body = train->Object().FindChild(car);
      ASSERT_NE(body, nullptr) << car;
      EXPECT_NE(body->FindChild("Body")->GetComponent<MeshRenderer>(), nullptr) << car;
    }
    const Vec3 view = train->TrainFrontViewCameraPos->Position();
    const Vec3 engine_at = train->TrainEngineTarget->Position();
    // Without a lower bound, a viewpoint inside its own engine would win every comparison below.
    EXPECT_GT(glm::distance(view, engine_at), 8.0f);
    for (size_t j = 0; j < table.models.size(); ++j) {
      if (j == i) continue;
      const Vec3 other = handler->_selectionTrainScrs[j]->TrainEngineTarget->Position();
      // The comparison is strict: with its own engine 9 units away, another engine at exactly 9
      // fails.
      EXPECT_LT(glm::distance(view, engine_at), glm::distance(view, other)) << "train " << j + 1;
    }
  }
}

}  // namespace
}  // namespace sw::test
