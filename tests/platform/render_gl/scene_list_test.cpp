#include "platform/render/gl/scene_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include <glm/gtc/matrix_access.hpp>

#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "platform/render/render_environment.h"
#include "platform/render/render_world.h"
#include "tests/platform/core/fixture.h"

namespace sw::test {
namespace {

constexpr glm::ivec2 kViewport_px{1280, 720};

// Strips 4 m wide along z, 2 m squares, at x 0 to 4 of their own space and, with `second_x_m`,
// again beside that: a stretch of track as the library splits it.
MeshData Strips(float length_m, float second_x_m = 0.0f) {
  const MeshData strip = GridMesh({4.0f, length_m}, {2, static_cast<int>(length_m / 2.0f)});
  MeshData mesh;
  mesh.Append(strip, Placement({2.0f, 0.0f, 0.0f}));
  if (second_x_m != 0.0f) mesh.Append(strip, Placement({second_x_m + 2.0f, 0.0f, 0.0f}));
  return mesh;
}

std::vector<DrawBatch> BatchesOf(const SceneList& list, MeshId mesh) {
  std::vector<DrawBatch> out;
  std::copy_if(list.batches.begin(), list.batches.end(), std::back_inserter(out),
               [&](const DrawBatch& b) { return b.mesh == mesh; });
  std::sort(out.begin(), out.end(),
            [](const DrawBatch& a, const DrawBatch& b) { return a.first_index < b.first_index; });
  return out;
}

// The vertices the clusters in [first, first + count) submit; fails unless that range starts
// and ends where clusters do.
size_t ClusterVertices(const std::vector<MeshCluster>& clusters, uint32_t first, uint32_t count) {
  const auto start = std::find_if(clusters.begin(), clusters.end(),
                                  [&](const MeshCluster& c) { return c.first_index == first; });
  EXPECT_NE(start, clusters.end()) << "a drawn range starts inside a cluster";
  size_t vertices = 0;
  uint32_t end = first;
  for (auto c = start; c != clusters.end() && end < first + count; ++c) {
    vertices += c->vertex_count;
    end += c->index_count;
  }
  EXPECT_EQ(end, first + count) << "a drawn range ends inside a cluster";
  return vertices;
}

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
  // The renderer of a clustered mesh `name`, placed so that its first strip runs along the
  // world's z axis under the camera, from -length/2 to +length/2.
  MeshRenderer& PutStrips(const std::string& name, MeshData mesh, float scale = 1.0f) {
    meshes.Register(name, std::move(mesh));
    MeshRenderer& renderer = Put(name, name, {-2.0f * scale, -1.0f, 0.0f});
    renderer.Object().SetLocalScale(Vec3(scale));
    return renderer;
  }
  SceneList Collect() {
    SceneList list;
    collector.Collect(engine.Render(), camera, kViewport_px, list);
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
  EXPECT_EQ(f.engine.Render().Renderers().size(), 6u * 20u);
}

// The camera looks along a 2 km strip that starts behind it: the clusters ahead of it and in
// reach of its layer are drawn, as one range, and no others.
TEST(SceneList, AClusteredMeshDrawsTheRunOfClustersInViewAndInReach) {
  const struct {
    const char* name;
    float layer_distance_m;  // 0: the far plane, 500 m
    float scale;
  } cases[] = {{"to the far plane", 0.0f, 1.0f},
               {"to its layer's distance", 100.0f, 1.0f},
               {"scaled to a tenth", 0.0f, 0.1f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SceneListFixture f;
    MeshRenderer& renderer = f.PutStrips("strip", Strips(2000.0f), c.scale);
    Camera::LayerDistances distances{};
    distances[5] = c.layer_distance_m;
    f.camera->SetLayerCullDistances(distances);
    renderer.Object().SetLayer(5);
    const float reach_m = f.camera->CullDistance(5);

    const SceneList list = f.Collect();
    const MeshId strip = f.meshes.Find("strip");
    const MeshData& data = f.meshes.Data(strip);
    const std::vector<MeshCluster>& clusters = f.meshes.Clusters(strip);
    ASSERT_FALSE(clusters.empty());
    const std::vector<DrawBatch> batches = BatchesOf(list, strip);
    ASSERT_EQ(batches.size(), 1u);
    const DrawBatch& drawn = batches.front();
    ASSERT_GT(drawn.index_count, 0u);
    EXPECT_LT(drawn.index_count, data.indices.size());
    EXPECT_EQ(list.stats.drawn, 1);
    EXPECT_EQ(list.stats.vertices, ClusterVertices(clusters, drawn.first_index, drawn.index_count));
    EXPECT_EQ(list.stats.triangles, drawn.index_count / 3);
    const auto in_range =
        std::count_if(clusters.begin(), clusters.end(), [&](const MeshCluster& k) {
          return k.first_index >= drawn.first_index &&
                 k.first_index < drawn.first_index + drawn.index_count;
        });
    EXPECT_EQ(list.stats.clusters_culled, static_cast<int>(clusters.size() - in_range));

    // What is plainly in view is drawn; nothing more than a cluster's size out of view or reach.
    float cluster_m = 0.0f;
    for (const MeshCluster& k : clusters)
      cluster_m = std::max(cluster_m, 2.0f * k.sphere.w * c.scale);
    const float end_m = 1000.0f * c.scale;
    for (uint32_t t = 0; t < data.indices.size(); t += 3) {
      float lo = 1e9f, hi = -1e9f, centroid = 0.0f;
      for (uint32_t corner = 0; corner < 3; ++corner) {
        const float z =
            renderer.Object().TransformPoint(data.positions[data.indices[t + corner]]).z;
        lo = std::min(lo, z);
        hi = std::max(hi, z);
        centroid += z / 3.0f;
      }
      const bool is_drawn = t >= drawn.first_index && t < drawn.first_index + drawn.index_count;
      if (centroid > 5.0f && centroid < std::min(end_m, reach_m - cluster_m)) {
        ASSERT_TRUE(is_drawn) << "triangle at z " << centroid << " m is left out";
      }
      if (is_drawn) {
        ASSERT_GT(hi, -cluster_m) << "triangle behind the camera at z " << centroid << " m";
        ASSERT_LT(lo, reach_m + cluster_m) << "triangle out of reach at z " << centroid << " m";
      }
    }
  }
}

// Two strips side by side in one mesh, the second 160 m off to the right: its clusters beside
// the camera are out of view and come between the two strips' clusters ahead.
TEST(SceneList, AClusteredMeshSplitByTheViewDrawsTwoRuns) {
  SceneListFixture f;
  MeshRenderer& renderer = f.PutStrips("strips", Strips(800.0f, 160.0f));
  const SceneList list = f.Collect();
  const MeshId strips = f.meshes.Find("strips");
  const MeshData& data = f.meshes.Data(strips);
  const std::vector<DrawBatch> batches = BatchesOf(list, strips);
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(list.stats.drawn, 1);
  size_t vertices = 0;
  for (size_t b = 0; b < batches.size(); ++b) {
    SCOPED_TRACE("run " + std::to_string(b));
    vertices +=
        ClusterVertices(f.meshes.Clusters(strips), batches[b].first_index, batches[b].index_count);
    // Each run is one strip's, the near strip's first.
    for (uint32_t i = batches[b].first_index; i < batches[b].first_index + batches[b].index_count;
         ++i) {
      const float x = renderer.Object().TransformPoint(data.positions[data.indices[i]]).x;
      ASSERT_NEAR(x, b == 0 ? 0.0f : 160.0f, 2.001f);
    }
  }
  EXPECT_LT(batches[0].first_index + batches[0].index_count, batches[1].first_index);
  EXPECT_EQ(list.stats.vertices, vertices);
}

// The strip turned across the view: its bounding sphere reaches the camera, none of its
// clusters are in view and reach.
TEST(SceneList, AClusteredMeshWithNoClusterDrawnCountsAsCulled) {
  const struct {
    const char* name;
    float z_m;
    int by_distance;
    int by_frustum;
  } cases[] = {{"every cluster out of reach", 600.0f, 1, 0},
               {"behind or out of reach", -100.0f, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SceneListFixture f;
    MeshRenderer& renderer = f.PutStrips("strip", Strips(2000.0f));
    renderer.Object().SetPosition({0.0f, -1.0f, c.z_m});
    renderer.Object().SetRotation(EulerDegrees({0, 90, 0}));
    const SceneList list = f.Collect();
    EXPECT_TRUE(list.batches.empty());
    EXPECT_EQ(list.stats.renderers, 1);
    EXPECT_EQ(list.stats.drawn, 0);
    EXPECT_EQ(list.stats.culled_by_distance, c.by_distance);
    EXPECT_EQ(list.stats.culled_by_frustum, c.by_frustum);
    EXPECT_EQ(list.stats.clusters_culled,
              static_cast<int>(f.meshes.Clusters(f.meshes.Find("strip")).size()));
  }
}

// A box 10 times its size (a bounding sphere of 8.66 m) with the ball as its far mesh from 50 m:
// what counts is the sphere's nearest point, not its centre.
TEST(SceneList, TheFarMeshStandsInBeyondItsDistance) {
  const struct {
    float z_m;
    bool far;
  } cases[] = {{55.0f, false}, {62.0f, true}, {300.0f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("at " + std::to_string(c.z_m) + " m");
    SceneListFixture f;
    MeshRenderer& renderer = f.Put("Hut", "box", {0.0f, 0.0f, c.z_m});
    renderer.Object().SetLocalScale(Vec3(10.0f));
    renderer.SetFarMesh("ball", 50.0f);
    const SceneList list = f.Collect();
    ASSERT_EQ(list.batches.size(), 1u);
    const MeshId expected = c.far ? f.ball : f.box;
    EXPECT_EQ(list.batches[0].mesh, expected);
    EXPECT_EQ(list.stats.vertices, f.meshes.Data(expected).VertexCount());
  }
}

TEST(SceneList, AMissingFarMeshIsLoggedOnceAndTheMeshDrawn) {
  SceneListFixture f;
  f.Put("Hut1", "box", {0, 0, 100}).SetFarMesh("no_such_far_mesh", 10.0f);
  f.Put("Hut2", "box", {0, 0, 120}).SetFarMesh("no_such_far_mesh", 10.0f);
  LogSink sink;
  SceneList list = f.Collect();
  list = f.Collect();
  EXPECT_EQ(sink.Lines().size(), 1u);
  EXPECT_TRUE(sink.Contains("no_such_far_mesh"));
  ASSERT_EQ(list.batches.size(), 1u);
  EXPECT_EQ(list.batches[0].mesh, f.box);
  EXPECT_EQ(list.batches[0].instance_count, 2u);
}

// A box a hundredth of its size, 8.66 mm round, is 0.54 px round at 10 m and 0.45 px at 12 m
// through a 60 degree view 720 px high.
TEST(SceneList, WhatIsSmallerThanHalfAPixelIsCulledUnderAPerspective) {
  const struct {
    Projection projection;
    float z_m;
    bool drawn;
  } cases[] = {{Projection::kPerspective, 10.0f, true},
               {Projection::kPerspective, 12.0f, false},
               {Projection::kOrthographic, 12.0f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("at " + std::to_string(c.z_m) + " m" +
                 (c.projection == Projection::kOrthographic ? ", orthographic" : ""));
    SceneListFixture f;
    f.camera->SetProjection(c.projection);
    f.Put("Pebble", "box", {0.0f, 0.0f, c.z_m}).Object().SetLocalScale(Vec3(0.01f));
    const SceneList list = f.Collect();
    EXPECT_EQ(list.stats.drawn, c.drawn ? 1 : 0);
    EXPECT_EQ(list.stats.culled_by_size, c.drawn ? 0 : 1);
    EXPECT_EQ(list.batches.size(), c.drawn ? 1u : 0u);
  }
}

// Lamps 3 m in range: the first over the strip at 20 m and a box under it, the second over a box
// 60 m off the strip at 300 m (inside the strip's bounding sphere but near none of its
// clusters); a ball that neither reaches.
TEST(SceneList, ABatchIsLitOnlyByThePointLightsThatReachItsInstances) {
  SceneListFixture f;
  for (const Vec3 at : {Vec3(0, 1, 20), Vec3(60, 1, 300)}) {
    SceneObject& lamp = f.Make("Lamp");
    lamp.SetPosition(at);
    lamp.AddComponent<Light>(LightKind::kPoint).SetRange(3.0f);
  }
  f.PutStrips("strip", Strips(2000.0f));
  f.Put("UnderTheFirst", "box", {0, 0, 20});
  f.Put("UnderTheSecond", "box", {60, 0, 300});
  f.Put("InTheDark", "ball", {-20, 0, 100});
  const SceneList list = f.Collect();
  ASSERT_EQ(list.point_lights.size(), 2u);
  ASSERT_EQ(list.point_lights[0].position.z, 20.0f);  // the nearer first: bit 0
  const std::vector<DrawBatch> boxes = BatchesOf(list, f.box);
  const std::vector<DrawBatch> balls = BatchesOf(list, f.ball);
  const std::vector<DrawBatch> strip = BatchesOf(list, f.meshes.Find("strip"));
  ASSERT_EQ(boxes.size(), 1u);
  ASSERT_EQ(balls.size(), 1u);
  ASSERT_EQ(strip.size(), 1u);
  EXPECT_EQ(boxes[0].lights, 0b11);
  EXPECT_EQ(balls[0].lights, 0);
  EXPECT_EQ(strip[0].lights, 0b01);
}

// A line of boxes 20 km long: a frame looks only at those in squares near the camera, and the
// grid follows what changes after it was built.
TEST(SceneList, TheCullingGridFollowsMovesEnablesAndMeshChanges) {
  SceneListFixture f;
  for (int i = 0; i < 200; ++i)
    f.Put("Sleeper", "box", {0, 0, 50.0f + 100.0f * static_cast<float>(i)});
  const auto drawn = [&f](const SceneObject& object) {
    const SceneList list = f.Collect();
    const Vec3 position = object.Position();
    return std::any_of(list.instances.begin(), list.instances.end(), [&](const InstanceData& i) {
      return Vec3(i.model_rows[0].w, i.model_rows[1].w, i.model_rows[2].w) == position;
    });
  };
  SceneList list = f.Collect();
  EXPECT_EQ(list.stats.drawn, 5);  // 50 to 450 m
  EXPECT_LT(list.stats.renderers, 20);

  MeshRenderer& far = f.Put("Far", "box", {0, 0, 5000});
  EXPECT_FALSE(drawn(far.Object()));
  far.Object().SetPosition({2, 0, 60});
  EXPECT_TRUE(drawn(far.Object()));

  SceneObject& cart = f.Make("Cart");
  cart.SetPosition({0, 0, 8000});
  SceneObject& load = f.Make("Load", &cart);
  load.AddComponent<MeshRenderer>("box");
  EXPECT_FALSE(drawn(load));
  cart.SetPosition({-2, 0, 70});  // the parent moves its child's renderer
  EXPECT_TRUE(drawn(load));

  // Out of reach by its centre, in reach once its mesh is a big one.
  f.meshes.Register("hall", BoxMesh(Vec3(200.0f)));
  MeshRenderer& hall = f.Put("Hall", "box", {0, 0, 640});
  EXPECT_FALSE(drawn(hall.Object()));
  hall.SetMesh("hall");
  EXPECT_TRUE(drawn(hall.Object()));

  // A copy of a filed renderer, made under an inactive parent, stays out of the grid.
  SceneObject& shelf = f.Make("Shelf");
  shelf.SetActive(false);
  shelf.SetPosition({5, 0, 0});
  SceneObject& copy = f.engine.Instantiate(far.Object(), &shelf);
  copy.GetComponent<MeshRenderer>()->SetMesh("ball");
  EXPECT_FALSE(drawn(copy));

  hall.SetEnabled(false);
  far.Object().SetActive(false);
  list = f.Collect();
  EXPECT_EQ(list.stats.drawn, 6);  // the five first boxes and the load
}

}  // namespace
}  // namespace sw::test
