/*
 * Packs meshes into the compact form the GPU reads, unpacks them again and checks what survives.
 * Positions, indices and uvs must come back exactly, while colours and normals lose precision
 * within fixed bounds. The table-driven tests then check which arrays Pack leaves out or narrows,
 * and that the accessors of PackedMesh still answer for each vertex when it did.
 */
#include "platform/render/mesh_pack.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

#include "platform/render/mesh_shapes.h"

namespace sw::test {
namespace {

// A row of `count` triangles, each three fresh vertices.
MeshData Triangles(size_t count) {
  // No vertex is shared, so the indices simply count up from 0 to 3 * count - 1. That lets the
  // caller pick the highest index through the triangle count.
  MeshData mesh;
  for (size_t t = 0; t < count; ++t) {
    const float x = static_cast<float>(t);
    for (const Vec3 p : {Vec3(x, 0, 0), Vec3(x + 1, 0, 0), Vec3(x, 0, 1)}) {
      mesh.indices.push_back(static_cast<uint32_t>(mesh.positions.size()));
      mesh.positions.push_back(p);
      mesh.normals.push_back(kUp);
    }
  }
  return mesh;
}

TEST(MeshPack, KeepsPositionsAndIndicesExactlyAndColoursAndNormalsAsTheGpuReadsThem) {
  MeshData mesh = SphereMesh(2.0f, 12, 8);
  mesh.colors.clear();
  for (size_t i = 0; i < mesh.VertexCount(); ++i)
    mesh.colors.push_back(Vec4(0.3f, static_cast<float>(i % 7) / 7.0f, 1.2f, 0.5f));
  // Both values lie outside 0..1, so uvs that were clamped or wrapped would not compare equal.
  mesh.uvs.assign(mesh.VertexCount(), Vec2(3.25f, -1.5f));
  const PackedMesh packed = Pack(mesh);
  const MeshData back = Unpack(packed);

  EXPECT_EQ(back.positions, mesh.positions);
  EXPECT_EQ(back.indices, mesh.indices);
  EXPECT_EQ(back.uvs, mesh.uvs);
  ASSERT_EQ(back.colors.size(), mesh.colors.size());
  ASSERT_EQ(back.normals.size(), mesh.normals.size());
  for (size_t i = 0; i < mesh.VertexCount(); ++i) {
    EXPECT_EQ(packed.Color(i), PackColor(mesh.colors[i]));
    EXPECT_EQ(PackColor(back.colors[i]), packed.Color(i));  // packing again changes nothing
    EXPECT_LT(glm::distance(back.normals[i], glm::normalize(mesh.normals[i])), 3e-3f);
  }
  // Channels are clamped to 0..1 and then rounded: 1.2 gives 255, -0.1 gives 0, and 0.5 * 255 =
  // 127.5 gives 128.
  EXPECT_EQ(PackColor(Vec4(1.2f, -0.1f, 0.5f, 1.0f)), (Rgba8{255, 0, 128, 255}));
  // Axis directions must survive without any error, unlike the general normals above, since flat
  // floors and walls use them.
  for (const Vec3 n : {Vec3(1, 0, 0), Vec3(0, -1, 0), Vec3(0, 0, -1), Vec3(-1, 0, 0)})
    EXPECT_EQ(UnpackNormal(PackNormal(n)), n);
}

TEST(MeshPack, KeepsOnlyWhatVariesAndNarrowIndicesWhereTheyFit) {
  // Takes the mesh by value, so each case changes its own copy and `box` stays as it is for the
  // next.
  const auto with = [](MeshData mesh, auto change) {
    change(mesh);
    return mesh;
  };
  MeshData box = BoxMesh(Vec3(1.0f));
  box.uvs.clear();
  const struct {
    const char* name;
    MeshData mesh;
    size_t colors, uvs;
  } cases[] = {
      {"no colours", box, 0, 0},
      {"all white", with(box, [](MeshData& m) { m.SetColor(Vec4(1.0f)); }), 0, 0},
      {"one colour", with(box, [](MeshData& m) { m.SetColor(Vec4(0.4f, 0.2f, 0.1f, 1.0f)); }), 1,
       0},
      {"two colours",
       with(box,
            [](MeshData& m) {
              m.SetColor(Vec4(1.0f));
              // One differing vertex is enough to need a colour for each vertex.
              m.colors.back() = Vec4(0.0f, 0.0f, 0.0f, 1.0f);
            }),
       box.VertexCount(), 0},
      {"uvs all zero", with(box, [](MeshData& m) { m.uvs.assign(m.VertexCount(), Vec2(0.0f)); }), 0,
       0},
      {"one uv off zero",
       with(box,
            [](MeshData& m) {
              m.uvs.assign(m.VertexCount(), Vec2(0.0f));
              m.uvs[3].x = 1.0f;
            }),
       0, box.VertexCount()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PackedMesh packed = Pack(c.mesh);
    EXPECT_EQ(packed.colors.size(), c.colors);
    EXPECT_EQ(packed.uvs.size(), c.uvs);
    const MeshData back = Unpack(packed);
    for (size_t i = 0; i < c.mesh.VertexCount(); ++i) {
      // A mesh without colours reads as white and one without uvs as zero, so leaving an array out
      // changes nothing for the reader.
      EXPECT_EQ(packed.Color(i), PackColor(c.mesh.colors.empty() ? Vec4(1.0f) : c.mesh.colors[i]));
      EXPECT_EQ(packed.Uv(i), c.mesh.uvs.empty() ? Vec2(0.0f) : c.mesh.uvs[i]);
    }
  }

  // 16 bits where they reach every vertex, or every vertex of each block from its base.
  constexpr size_t kMostShort = std::numeric_limits<uint16_t>::max() + size_t{1};
  // 65,536 / 3 + 1 = 21,846 triangles, so 65,538 vertices with a highest index of 65,537, just
  // past what 16 bits hold. One triangle fewer ends at index 65,534 and still fits.
  const MeshData over = Triangles(kMostShort / 3 + 1);
  const struct {
    const char* name;
    MeshData mesh;
    bool short_indices, bases;
  } widths[] = {
      {"a triangle", Triangles(1), true, false},
      {"65,535 vertices", Triangles(kMostShort / 3), true, false},
      {"65,538 vertices, each block near its base", over, true, true},
      {"65,538 vertices, the first block reaching the last",
       with(over, [](MeshData& m) { std::swap(m.indices[1], m.indices.back()); }), false, false},
  };
  // In the last case the swap puts index 65,537 into the first triangle beside index 0. No single
  // base brings both within 16 bits, so the whole mesh falls back to long indices.
  for (const auto& c : widths) {
    SCOPED_TRACE(c.name);
    const PackedMesh packed = Pack(c.mesh);
    EXPECT_EQ(packed.long_indices.empty(), c.short_indices);
    EXPECT_EQ(!packed.index_bases.empty(), c.bases);
    EXPECT_EQ(packed.IndexCount(), c.mesh.indices.size());
    EXPECT_EQ(Unpack(packed).indices, c.mesh.indices);
  }
}

}  // namespace
}  // namespace sw::test
