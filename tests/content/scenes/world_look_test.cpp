// Each world dressed from its level's route and events, in the registered theme scenes: the
// light tells the worlds apart, every station has its building and name boards facing the
// track, bridge views and rivers get a bridge over a cut in the ground, the island stands in a
// sea with a harbour, the city walls its line in, and hills close the horizon all round.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/level/route_geometry.h"
#include "content/scenes/ground_grid.h"
#include "platform/core/scene_object.h"
#include "platform/render/light.h"
#include "platform/render/mesh_library.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_environment.h"
#include "tests/content/scenes/scenes_fixture.h"

namespace sw::test {
namespace {

const std::filesystem::path kWorldLevels =
    std::filesystem::path(STEELWAY_TEST_SOURCE_DIR) / "levels";

// The shipped levels and, for the worlds that ship none yet, levels of these tests.
const LevelLibrary& WorldLevels() {
  static const LevelLibrary library = [] {
    LevelLibrary levels = LevelLibrary::Load(kAssetsDir);
    for (const int n : {25, 35, 45})
      EXPECT_TRUE(levels.AddOverrideFile(kWorldLevels / ("level" + std::to_string(n) + ".json")));
    return levels;
  }();
  return library;
}

std::vector<SceneObject*> Named(SceneObject& root, const std::string& name) {
  std::vector<SceneObject*> found;
  for (SceneObject* child : root.Children()) {
    if (child->Name() == name) found.push_back(child);
    const std::vector<SceneObject*> deeper = Named(*child, name);
    found.insert(found.end(), deeper.begin(), deeper.end());
  }
  return found;
}

struct World {
  int level;
  bool sea, walls, river;
};

class WorldLook : public ThemeSceneFixture, public ::testing::WithParamInterface<World> {};

TEST_P(WorldLook, IsDressedFromItsRouteAndEvents) {
  const World world = GetParam();
  LoadLevel(world.level, WorldLevels());
  const LevelDefinition& level = *WorldLevels().Find(world.level);
  SceneObject* root = engine.Find("Level" + std::to_string(world.level));
  ASSERT_NE(root, nullptr);
  const RouteGeometry geometry(level.route);

  // A name board at each end of every platform (one on a short one), its face towards the track.
  const std::vector<SceneObject*> boards = Named(*root, "NameBoard");
  EXPECT_GE(boards.size(), level.stations.size());
  for (SceneObject* board : boards) {
    const Vec3 at = board->Position();
    float nearest = INFINITY;
    Vec3 towards(0.0f);
    for (const RoutePose& pose : geometry.Sample(2.0f)) {
      const float d = glm::distance(Vec3(pose.position.x, 0, pose.position.z), Vec3(at.x, 0, at.z));
      if (d < nearest) {
        nearest = d;
        towards = glm::normalize(Vec3(pose.position.x - at.x, 0, pose.position.z - at.z));
      }
    }
    EXPECT_LT(nearest, 8.0f);
    const Vec3 face = board->Rotation() * Vec3(0, 0, -1);
    EXPECT_GT(glm::dot(face, towards), 0.9f) << "a name board turns its face from the track";
    ASSERT_EQ(board->ChildCount(), 1u);
    EXPECT_NE(
        board->Child(0)->GetComponent<MeshRenderer>()->GetMaterial().texture.find("name_board_"),
        std::string::npos);
  }
  EXPECT_EQ(Named(*root, "StationBuilding").size(), 1u);

  // Every bridge stands over ground that has fallen away from under the rails.
  const std::vector<SceneObject*> bridges = Named(*root, "Bridge_1");
  if (world.river) {
    EXPECT_FALSE(bridges.empty());
  }
  SceneObject* terrain = Named(*root, "Terrain").front();
  const MeshLibrary& library = MeshLibrary::Shared();
  const MeshData& ground =
      library.Data(terrain->GetComponent<MeshRenderer>()->ResolveMesh(library));
  for (SceneObject* bridge : bridges) {
    const Vec3 middle = bridge->Position();
    float lowest = INFINITY;
    for (size_t v = 0; v < ground.VertexCount(); ++v) {
      const Vec3 p = ground.positions[v] + terrain->Position();
      if (glm::distance(Vec2(p.x, p.z), Vec2(middle.x, middle.z)) < 25.0f)
        lowest = std::min(lowest, p.y);
    }
    EXPECT_LT(lowest, middle.y - 4.0f) << "no gully under " << bridge->Name();
  }
  // Water under each bridge, but for the island's sea, which fills its gullies.
  EXPECT_EQ(!Named(*root, "Water").empty(), !bridges.empty() && !world.sea);
  EXPECT_EQ(engine.Find("Water") != nullptr, world.sea || !bridges.empty());
  if (SceneObject* water = engine.Find("Water")) {
    // Its ripples drift.
    const MeshRenderer& surface = *water->GetComponent<MeshRenderer>();
    const Vec2 before = surface.GetMaterial().texture_offset;
    backend.RunFor(0.5);
    EXPECT_GT(glm::length(surface.GetMaterial().texture_offset - before), 0.005f);
  }
  EXPECT_EQ(!Named(*root, "Harbour").empty(), world.sea);
  EXPECT_EQ(!Named(*root, "Walls").empty(), world.walls);

  // The horizon's hills stand all round the tracks, past where the ground carrying them ends.
  const std::vector<SceneObject*> horizon = Named(*root, "Horizon");
  ASSERT_EQ(horizon.size(), 1u);
  const MeshData& hills =
      library.Data(horizon.front()->GetComponent<MeshRenderer>()->ResolveMesh(library));
  const Vec3 start = geometry.PoseAt(0.0f).position;
  bool quadrant[4] = {false, false, false, false};
  for (const Vec3& p : hills.positions) {
    const Vec3 world_p = p + horizon.front()->Position() - start;
    quadrant[(world_p.x > 0 ? 1 : 0) + (world_p.z > 0 ? 2 : 0)] = true;
  }
  for (bool seen : quadrant)
    EXPECT_TRUE(seen) << "the horizon is open on one side";
}

INSTANTIATE_TEST_SUITE_P(
    FiveWorlds, WorldLook,
    ::testing::Values(World{8, false, false, false}, World{2, false, false, false},
                      World{25, true, false, false}, World{35, false, true, false},
                      World{45, false, false, true}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// Worlds differ in their light at a glance, and a level may ask for an evening sun.
TEST_F(ThemeSceneFixture, EachWorldHasItsOwnLightAndALevelItsTimeOfDay) {
  std::vector<Vec3> skies;
  for (const int level : {8, 2, 25, 35, 45}) {
    SCOPED_TRACE(level);
    LoadLevel(level, WorldLevels());
    const auto* environment = engine.Find("Environment")->GetComponent<RenderEnvironment>();
    const auto* sun = engine.Find("Sun")->GetComponent<Light>();
    EXPECT_EQ(environment->Settings().fog_color, environment->Settings().sky_horizon)
        << "the far ground would meet the sky at a seam";
    for (const Vec3& other : skies)
      EXPECT_GT(glm::distance(other, environment->Settings().sky_horizon) +
                    glm::distance(other, sun->Color()),
                0.05f);
    skies.push_back(environment->Settings().sky_horizon);
    if (level == 45) {
      const Vec3 down = engine.Find("Sun")->Rotation() * Vec3(0, 0, 1);
      EXPECT_LT(std::abs(down.y), 0.2f) << "an evening sun stands low";
      EXPECT_LT(sun->Color().b, 0.5f) << "and red";
    }
  }
}

}  // namespace
}  // namespace sw::test
