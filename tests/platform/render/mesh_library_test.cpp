#include "platform/render/mesh_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/render/mesh_shapes.h"

namespace sw::test {
namespace {

constexpr float kSpan = MeshLibrary::kClusterSpan_m;

// A triangle as its corners' positions, turned to start at its least corner: the same triangle
// with the same winding gives the same key wherever its indices put it.
using TriangleKey = std::array<float, 9>;

std::vector<TriangleKey> Triangles(const MeshData& mesh) {
  std::vector<TriangleKey> out;
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    std::array<Vec3, 3> corners{};
    for (size_t c = 0; c < 3; ++c)
      corners[c] = mesh.positions[mesh.indices[t + c]];
    const auto less = [](Vec3 a, Vec3 b) {
      return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
    };
    const auto least = std::min_element(corners.begin(), corners.end(), less) - corners.begin();
    std::rotate(corners.begin(), corners.begin() + least, corners.end());
    TriangleKey key{};
    for (size_t c = 0; c < 3; ++c) {
      for (int axis = 0; axis < 3; ++axis)
        key[c * 3 + axis] = corners[c][axis];
    }
    out.push_back(key);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Small boxes dropped over 600 m in no order: squares of few triangles, met out of turn.
MeshData ScatteredBoxes() {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> across(-300.0f, 300.0f);
  MeshData mesh;
  for (int i = 0; i < 300; ++i)
    mesh.Append(BoxMesh(Vec3(2.0f)), Placement({across(random), 0.0f, across(random)}));
  return mesh;
}

// A strip 4 m wide and 2 km long along z, 2 m squares, at x 0 to 4: 160 triangles in each
// square of the span it crosses.
MeshData LongStrip() {
  MeshData strip;
  strip.Append(GridMesh({4.0f, 2000.0f}, {2, 1000}), Placement({2.0f, 0.0f, 0.0f}));
  return strip;
}

TEST(MeshClusters, KeepEveryTriangleOnceAndTileTheIndicesWithTightSpheres) {
  const struct {
    const char* name;
    MeshData mesh;
  } cases[] = {
      {"long strip", LongStrip()},
      {"ground of 20 m cells, 32 triangles a square", GridMesh({1000.0f, 1000.0f}, {50, 50})},
      {"scattered boxes", ScatteredBoxes()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MeshLibrary library;
    const MeshId id = library.Register("mesh", c.mesh);
    const MeshData& data = library.Data(id);
    const std::vector<MeshCluster>& clusters = library.Clusters(id);
    ASSERT_GE(clusters.size(), 2u);
    EXPECT_EQ(Triangles(data), Triangles(c.mesh));  // none lost, none doubled, windings kept

    uint32_t next = 0;
    for (size_t k = 0; k < clusters.size(); ++k) {
      const MeshCluster& cluster = clusters[k];
      SCOPED_TRACE("cluster " + std::to_string(k));
      EXPECT_EQ(cluster.first_index, next);
      ASSERT_GT(cluster.index_count, 0u);
      ASSERT_EQ(cluster.index_count % 3, 0u);
      next = cluster.first_index + cluster.index_count;
      ASSERT_LE(next, data.indices.size());
      if (k + 1 < clusters.size()) {
        EXPECT_GE(cluster.index_count / 3, MeshLibrary::kMinClusterTriangles);
      }
      std::set<uint32_t> used(data.indices.begin() + cluster.first_index,
                              data.indices.begin() + next);
      EXPECT_EQ(cluster.vertex_count, used.size());
      float farthest = 0.0f;
      for (const uint32_t v : used)
        farthest = std::max(farthest, glm::distance(data.positions[v], Vec3(cluster.sphere)));
      EXPECT_LE(farthest, cluster.sphere.w * 1.0001f + 1e-4f);
    }
    EXPECT_EQ(next, data.indices.size());
  }
  // Clusters are places: along the strip each is one square of it (enough triangles alone), so
  // culling them leaves out what is not in reach.
  MeshLibrary library;
  const MeshId strip = library.Register("strip", LongStrip());
  // 2 km over 80 m: the half square at -1 km joins the next, the one at +1 km comes last.
  EXPECT_EQ(library.Clusters(strip).size(), 25u);
  for (const MeshCluster& cluster : library.Clusters(strip))
    EXPECT_LT(cluster.sphere.w, kSpan);
}

TEST(MeshClusters, OnlyMeshesOverTwiceTheSpanAcrossWithTrianglesEnoughAreSplit) {
  const struct {
    const char* name;
    MeshData mesh;
    bool split;
  } cases[] = {
      {"a box", BoxMesh(Vec3(1.0f)), false},
      {"as wide as the span, many triangles", GridMesh({kSpan, kSpan}, {40, 40}), false},
      {"huge but one cluster's worth of triangles", GridMesh({2000.0f, 2000.0f}, {4, 4}), false},
      {"wider than the span, under twice it", GridMesh({1.9f * kSpan, 10.0f}, {150, 10}), false},
      {"long strip", LongStrip(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MeshLibrary library;
    const MeshId id = library.Register("mesh", c.mesh);
    EXPECT_EQ(!library.Clusters(id).empty(), c.split);
  }
}

TEST(MeshClusters, RegisteringANameAgainReplacesItsClusters) {
  MeshLibrary library;
  const MeshId id = library.Register("ground", LongStrip());
  ASSERT_FALSE(library.Clusters(id).empty());

  EXPECT_EQ(library.Register("ground", BoxMesh(Vec3(1.0f))), id);
  EXPECT_TRUE(library.Clusters(id).empty());

  const MeshData wide = GridMesh({1000.0f, 1000.0f}, {50, 50});
  EXPECT_EQ(library.Register("ground", wide), id);
  const std::vector<MeshCluster>& clusters = library.Clusters(id);
  ASSERT_FALSE(clusters.empty());
  EXPECT_EQ(clusters.back().first_index + clusters.back().index_count, wide.indices.size());
  EXPECT_EQ(Triangles(library.Data(id)), Triangles(wide));

  EXPECT_EQ(library.Register("ground", MeshData{}), id);
  EXPECT_TRUE(library.Clusters(id).empty());
}

}  // namespace
}  // namespace sw::test
