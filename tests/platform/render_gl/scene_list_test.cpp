#include "platform/render/gl/scene_list.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_access.hpp>

#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "platform/render/render_environment.h"
#include "tests/platform/core/fixture.h"

namespace sw::test {
namespace {

constexpr float kAspect = 16.0f / 9.0f;

// A camera at the origin looking along +z, and libraries of its own.
struct SceneListFixture : EngineFixture {
  SceneListFixture() {
    box = meshes.Register("box", BoxMesh(Vec3(1.0f)));
    ball = meshes.Register("ball", SphereMesh(0.5f, 8, 4));
    SceneObject& eye = Make("Camera");
    camera = &eye.AddComponent<Camera>();
    camera->SetFarClip(500.0f);
  }
  MeshRenderer& Put(const std::string& name, const std::string& mesh, Vec3 position,
                    Vec4 color = Vec4(1.0f)) {
    SceneObject& o = Make(name);
    o.SetPosition(position);
    Material material;
    material.color = color;
    return o.AddComponent<MeshRenderer>(mesh, material);
  }
  SceneList Collect() {
    SceneList list;
    collector.Collect(camera, kAspect, list);
    return list;
  }

  MeshLibrary meshes;
  TextureLibrary textures;
  SceneCollector collector{meshes, textures};
  MeshId box = kNoMesh, ball = kNoMesh;
  Camera* camera = nullptr;
};

TEST(SceneList, OneInstancedBatchPerMeshAndTextureSmallMeshesFirst) {
  SceneListFixture f;
  const MeshId ground = f.meshes.Register("ground", GridMesh({200, 200}, {4, 4}));
  f.Put("Ground", "ground", {0, -1, 50});
  f.textures.Register("stripes", [] { return RgbaImage(2, 2, Vec4(1.0f)); });
  for (int i = 0; i < 50; ++i)
    f.Put("Sleeper", "box", {static_cast<float>(i % 10) - 5.0f, 0.0f, 20.0f + i});
  for (int i = 0; i < 3; ++i)
    f.Put("Ball", "ball", {0.0f, 2.0f, 10.0f + i});
  f.Put("Sign", "box", {1.0f, 1.0f, 12.0f}).MutableMaterial().texture = "stripes";
  MeshRenderer& tilted = f.Put("Tilted", "ball", {3.0f, 1.0f, 30.0f});
  tilted.Object().SetRotation(EulerDegrees({10, 20, 30}));
  tilted.Object().SetLocalScale({2, 1, 1});

  const SceneList list = f.Collect();
  ASSERT_EQ(list.batches.size(), 4u);
  EXPECT_EQ(list.batches[3].mesh, ground);  // the biggest last
  EXPECT_EQ(list.batches[0].mesh, f.box);
  EXPECT_EQ(list.batches[0].instance_count, 50u);
  EXPECT_EQ(list.batches[1].mesh, f.box);
  EXPECT_EQ(list.batches[1].texture, f.textures.Find("stripes"));
  EXPECT_EQ(list.batches[2].mesh, f.ball);
  EXPECT_EQ(list.batches[2].instance_count, 4u);
  EXPECT_EQ(list.instances.size(), 56u);
  EXPECT_EQ(list.stats.vertices, 51 * f.meshes.Data(f.box).VertexCount() +
                                     4 * f.meshes.Data(f.ball).VertexCount() +
                                     f.meshes.Data(ground).VertexCount());
  // Instances carry the top three rows of their world matrix.
  const Mat4& world = tilted.Object().WorldMatrix();
  const bool found =
      std::any_of(list.instances.begin(), list.instances.end(), [&](const InstanceData& i) {
        return i.model_rows[0] == glm::row(world, 0) && i.model_rows[1] == glm::row(world, 1) &&
               i.model_rows[2] == glm::row(world, 2);
      });
  EXPECT_TRUE(found);
}

TEST(SceneList, CullsByFrustumLayerDistanceAndActivity) {
  SceneListFixture f;
  Camera::LayerDistances distances{};
  distances[5] = 40.0f;
  f.camera->SetLayerCullDistances(distances);
  f.Put("Ahead", "box", {0, 0, 10});
  f.Put("Behind", "box", {0, 0, -10});
  f.Put("FarOff", "box", {0, 0, 600});  // past the far plane
  f.Put("Left", "box", {-100, 0, 10});
  f.Put("NearOnLayer5", "box", {0, 0, 30}).Object().SetLayer(5);
  f.Put("FarOnLayer5", "box", {0, 0, 60}).Object().SetLayer(5);
  f.Put("FarOnLayer0", "box", {0, 0, 60});
  MeshRenderer& huge = f.Put("HugeOnLayer5", "box", {0, 0, 60});
  huge.Object().SetLayer(5);
  huge.Object().SetLocalScale(Vec3(50.0f));  // its centre is past 40 m, its bulk is not
  f.Put("Inactive", "box", {0, 0, 10}).Object().SetActive(false);
  f.Put("Disabled", "box", {0, 0, 10}).SetEnabled(false);

  const SceneList list = f.Collect();
  EXPECT_EQ(list.stats.renderers, 8);
  EXPECT_EQ(list.stats.drawn, 4);               // Ahead, NearOnLayer5, FarOnLayer0, HugeOnLayer5
  EXPECT_EQ(list.stats.culled_by_distance, 2);  // FarOnLayer5, and FarOff past the far plane
  EXPECT_EQ(list.stats.culled_by_frustum, 2);   // Behind, Left
}

TEST(SceneList, BlendedInstancesFollowFarToNear) {
  SceneListFixture f;
  f.Put("Glass1", "box", {0, 0, 10}, {1, 1, 1, 0.5f});
  f.Put("Solid", "box", {0, 0, 5});
  f.Put("Glass2", "box", {0, 0, 30}, {1, 1, 1, 0.5f});
  f.Put("Glass3", "ball", {0, 0, 20}, {1, 1, 1, 0.5f});
  const SceneList list = f.Collect();
  ASSERT_EQ(list.batches.size(), 4u);
  EXPECT_FALSE(list.batches[0].blended);
  for (size_t i = 1; i < 4; ++i)
    EXPECT_TRUE(list.batches[i].blended);
  EXPECT_EQ(list.instances[1].model_rows[2].w, 30.0f);  // z of the farthest first
  EXPECT_EQ(list.instances[2].model_rows[2].w, 20.0f);
  EXPECT_EQ(list.instances[3].model_rows[2].w, 10.0f);
}

TEST(SceneList, MissingMeshesAndTexturesAreLoggedOnce) {
  SceneListFixture f;
  f.Put("Ghost1", "no_such_mesh", {0, 0, 10});
  f.Put("Ghost2", "no_such_mesh", {0, 0, 11});
  f.Put("Plain", "box", {0, 0, 12}).MutableMaterial().texture = "no_such_texture";
  LogSink sink;
  SceneList list = f.Collect();
  list = f.Collect();
  EXPECT_EQ(sink.Lines().size(), 2u);
  EXPECT_TRUE(sink.Contains("no_such_mesh"));
  EXPECT_TRUE(sink.Contains("no_such_texture"));
  ASSERT_EQ(list.batches.size(), 1u);
  EXPECT_EQ(list.batches[0].texture, kNoTexture);  // drawn untextured
}

TEST(SceneList, TakesTheSunTheNearestPointLightsAndTheEnvironment) {
  SceneListFixture f;
  SceneObject& sun = f.Make("Sun");
  sun.SetRotation(EulerDegrees({60, 0, 0}));
  sun.AddComponent<Light>(LightKind::kSun).SetIntensity(0.5f);
  for (int i = 0; i < 12; ++i) {
    SceneObject& lamp = f.Make("Lamp");
    lamp.SetPosition({0, 1, 5.0f + 10.0f * static_cast<float>(11 - i)});
    lamp.AddComponent<Light>(LightKind::kPoint).SetRange(3);
  }
  SceneObject& hidden = f.Make("BehindLamp");
  hidden.SetPosition({0, 1, -20});
  hidden.AddComponent<Light>(LightKind::kPoint).SetRange(3);

  SceneList list = f.Collect();
  EXPECT_LT(glm::distance(list.sun_direction, -sun.Forward()), 1e-5f);
  EXPECT_EQ(list.sun_color, Vec3(0.5f));
  ASSERT_EQ(list.point_lights.size(), static_cast<size_t>(SceneList::kMaxPointLights));
  for (size_t i = 0; i < list.point_lights.size(); ++i)
    EXPECT_EQ(list.point_lights[i].position.z, 5.0f + 10.0f * i);
  EXPECT_EQ(list.sky_top, EnvironmentSettings{}.sky_top);

  auto& first = f.Make("Day").AddComponent<RenderEnvironment>();
  first.SetSkyTopColor({0, 0, 1});
  auto& second = f.Make("Dusk").AddComponent<RenderEnvironment>();
  second.SetSkyTopColor({1, 0, 0});
  EXPECT_EQ(f.Collect().sky_top, Vec3(1, 0, 0));
  second.SetEnabled(false);
  EXPECT_EQ(f.Collect().sky_top, Vec3(0, 0, 1));
}

TEST(SceneList, InstantiatedCopiesDrawBesideTheirOriginals) {
  SceneListFixture f;
  SceneObject& prefab = f.Make("Wagon");
  prefab.SetPosition({0, 0, 10});
  for (int i = 0; i < 20; ++i) {
    SceneObject& part = f.Make("Part", &prefab);
    part.SetLocalPosition({0, static_cast<float>(i) * 0.1f, 0});
    part.AddComponent<MeshRenderer>("box");
  }
  for (int copy = 0; copy < 5; ++copy)
    f.engine.Instantiate(prefab);
  const SceneList list = f.Collect();
  EXPECT_EQ(list.stats.drawn, 6 * 20);
  EXPECT_EQ(MeshRenderer::Enabled().size(), 6u * 20u);
}

}  // namespace
}  // namespace sw::test
