// The props as the levels use them: a driver coming up to a speed-limit sign reads its face the
// right way round, and the unit props fill the box their object's scale gives them, standing on
// their origin.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/level/route_geometry.h"
#include "content/scenes/scene_meshes.h"
#include "game/train/trigger_texture_changes.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_library.h"
#include "platform/render/mesh_renderer.h"
#include "tests/content/scenes/scenes_fixture.h"

namespace sw::test {
namespace {

// Pearson correlation of two equally long series.
float Correlation(const std::vector<float>& a, const std::vector<float>& b) {
  float mean_a = 0.0f, mean_b = 0.0f;
  for (size_t i = 0; i < a.size(); ++i) {
    mean_a += a[i] / static_cast<float>(a.size());
    mean_b += b[i] / static_cast<float>(b.size());
  }
  float ab = 0.0f, aa = 0.0f, bb = 0.0f;
  for (size_t i = 0; i < a.size(); ++i) {
    ab += (a[i] - mean_a) * (b[i] - mean_b);
    aa += (a[i] - mean_a) * (a[i] - mean_a);
    bb += (b[i] - mean_b) * (b[i] - mean_b);
  }
  return ab / std::sqrt(aa * bb);
}

// The first shipped level with signs on both sides of the track, on its curves and straights.
const LevelDefinition* LevelWithSignsOnBothSides() {
  for (const int number : ShippedLevelNumbers()) {
    const LevelDefinition* level = ShippedLevels().Find(number);
    bool left = false, right = false;
    for (const SpeedLimitEvent& limit : level->speed_limits)
      (limit.sign_side == Side::kLeft ? left : right) = true;
    if (left && right) return level;
  }
  return nullptr;
}

using SpeedSign = ThemeSceneFixture;

TEST_F(SpeedSign, ADriverComingUpToItReadsTheFaceUprightAndUnmirrored) {
  const LevelDefinition* level = LevelWithSignsOnBothSides();
  ASSERT_NE(level, nullptr);
  LoadLevel(level->level_data.mi_Level);
  const RouteGeometry route(level->route);
  constexpr Vec2 kScreen{1280.0f, 720.0f};
  constexpr float kEye_m = 3.3f;
  Camera& camera = engine.CreateObject("DriverCamera").AddComponent<Camera>();

  for (size_t i = 0; i < level->speed_limits.size(); ++i) {
    const SpeedLimitEvent& limit = level->speed_limits[i];
    SCOPED_TRACE("sign " + std::to_string(i + 1) + " at " + std::to_string(limit.at_m) + " m");
    const SceneObject* volume = engine.Find("SpeedLimit_" + std::to_string(i + 1));
    ASSERT_NE(volume, nullptr);
    const SceneObject* sign = volume->FindChild("SpeedSign");
    ASSERT_NE(sign, nullptr);
    const MeshRenderer& renderer = *sign->GetComponent<MeshRenderer>();
    const MeshData& mesh = MeshLibrary::Shared().Data(renderer.ResolveMesh(MeshLibrary::Shared()));

    // The driver, 30 m before the sign, looks at it along the track.
    const RoutePose before = route.PoseAt(std::max(0.0f, limit.at_m - 30.0f));
    camera.Object().SetPosition(before.position + kUp * kEye_m);
    camera.Object().LookAt(sign->TransformPoint(Vec3(0.0f, 2.5f, 0.0f)));

    // The face: the vertices the picture's disc is laid on.
    std::vector<float> u, v, x, y;
    for (size_t k = 0; k < mesh.VertexCount(); ++k) {
      if (glm::distance(mesh.uvs[k], Vec2(0.5f)) > 0.5f + 1e-4f) continue;
      const Vec3 world = sign->TransformPoint(mesh.positions[k]);
      const Vec3 normal = glm::normalize(Vec3(sign->WorldMatrix() * Vec4(mesh.normals[k], 0.0f)));
      EXPECT_GT(glm::dot(normal, glm::normalize(camera.Object().Position() - world)), 0.5f)
          << "the face looks away from the driver";
      EXPECT_LT(glm::dot(normal, route.PoseAt(limit.at_m).tangent), -0.9f)
          << "the face does not look back down the track";
      const Vec3 screen = camera.WorldToScreenPoint(world, kScreen);
      ASSERT_GT(screen.z, 0.0f);
      u.push_back(mesh.uvs[k].x);
      v.push_back(mesh.uvs[k].y);
      x.push_back(screen.x);
      y.push_back(screen.y);
    }
    ASSERT_GE(u.size(), 8u);
    // Left to right in the picture is left to right on screen; up is up.
    EXPECT_GT(Correlation(u, x), 0.95f);
    EXPECT_GT(Correlation(v, y), 0.95f);
  }
}

// Sized by their object's scale to a platform piece, an obstacle or a road car: they must fill
// that box and stand on its floor, or they float, sink or show through their colliders. A
// platform's top is where passengers walk.
TEST(Props, UnitPropsStandOnTheirOriginAndFillTheirBox) {
  MeshLibrary library;
  RegisterPropMeshes(library);
  for (const char* name : {kPlatformMesh, kCrateMesh, kBoulderMesh, kCarMesh}) {
    SCOPED_TRACE(name);
    const MeshData& mesh = library.Data(library.Find(name));
    EXPECT_EQ(mesh.Validate(), "");
    const Bounds bounds = mesh.ComputeBounds();
    EXPECT_NEAR(bounds.min.y, 0.0f, 0.02f);
    EXPECT_GT(bounds.max.y, 0.85f);
    EXPECT_LE(bounds.max.y, 1.02f);
    for (const int axis : {0, 2}) {
      EXPECT_LE(std::max(-bounds.min[axis], bounds.max[axis]), 0.53f) << "axis " << axis;
      EXPECT_GT(std::max(-bounds.min[axis], bounds.max[axis]), 0.4f) << "axis " << axis;
    }
  }
  EXPECT_NEAR(library.Data(library.Find(kPlatformMesh)).ComputeBounds().max.y, 1.0f, 0.02f);
}

}  // namespace
}  // namespace sw::test
