// The graphics preset saved before a level is built thins its scattered scenery: fewer
// renderers and fewer vertices at each step down, while what shapes the level (the station
// buildings, the horizon) stands at every preset.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "game/settings/game_settings.h"
#include "platform/core/scene_object.h"
#include "platform/render/mesh_library.h"
#include "platform/render/mesh_renderer.h"
#include "platform/storage/save_store.h"
#include "tests/content/scenes/scenes_fixture.h"

namespace sw::test {
namespace {

struct SceneryCount {
  size_t renderers = 0;
  size_t vertices = 0;
  size_t kept = 0;  // station buildings and horizon
};

// Returns a value, so it cannot use ASSERT macros, which need a void function. It records the
// failure and returns a count of zeros instead.
SceneryCount CountScenery(Engine& engine, int level) {
  SceneObject* root = engine.Find("Level" + std::to_string(level));
  EXPECT_NE(root, nullptr);
  SceneryCount count;
  if (!root) return count;
  SceneObject* scenery = nullptr;
  for (SceneObject* child : root->Children()) {
    if (child->Name() == "Scenery") scenery = child;
  }
  EXPECT_NE(scenery, nullptr);
  if (!scenery) return count;
  // Vertices are added per renderer, not per distinct mesh: two renderers sharing a 500-vertex
  // mesh add 1000. A renderer whose mesh is not found still counts as a renderer.
  for (MeshRenderer* renderer : scenery->GetComponentsInChildren<MeshRenderer>()) {
    ++count.renderers;
    const MeshId mesh = MeshLibrary::Shared().Find(renderer->Mesh());
    if (mesh != kNoMesh) count.vertices += MeshLibrary::Shared().Data(mesh).VertexCount();
  }
  // Looks only at direct children with these exact names, while the renderers above are gathered
  // through the component search.
  for (SceneObject* child : scenery->Children()) {
    if (child->Name() == "StationBuilding" || child->Name() == "Horizon") ++count.kept;
  }
  return count;
}

class SceneryQuality : public ThemeSceneFixture, public ::testing::WithParamInterface<int> {};

TEST_P(SceneryQuality, EachStepDownBuildsLessScenery) {
  const int level = GetParam();
  std::array<SceneryCount, 3> counts;
  for (const game::GraphicsQuality quality :
       {game::GraphicsQuality::kLow, game::GraphicsQuality::kMedium,
        game::GraphicsQuality::kHigh}) {
    // Loads the stored settings first so that only the quality differs between passes. The save
    // must come before LoadLevel, because the preset takes effect while the level is being built.
    game::GameSettings settings = game::GameSettings::Load(engine.Store());
    settings.quality = quality;
    settings.Save(engine.Store());
    LoadLevel(level);
    // The enum's value is the index, and the names below rely on low, medium and high being 0, 1
    // and 2.
    counts[static_cast<size_t>(quality)] = CountScenery(engine, level);
  }
  const SceneryCount &low = counts[0], &medium = counts[1], &high = counts[2];
  // Neighbouring presets may tie on renderers as long as low stays below high: 100, 100, 120
  // passes. Vertices must grow at both steps.
  EXPECT_LT(low.renderers, high.renderers);
  EXPECT_LE(low.renderers, medium.renderers);
  EXPECT_LE(medium.renderers, high.renderers);
  EXPECT_LT(low.vertices, medium.vertices);
  EXPECT_LT(medium.vertices, high.vertices);
  // Without this, a level with neither buildings nor horizon would pass the equality below as 0 ==
  // 0.
  EXPECT_GT(low.kept, 0u);
  EXPECT_EQ(low.kept, high.kept);
}

// Levels of three worlds.
INSTANTIATE_TEST_SUITE_P(ShippedWorlds, SceneryQuality, ::testing::Values(1, 11, 21));

}  // namespace
}  // namespace sw::test
