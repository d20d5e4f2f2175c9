#pragma once
// The compact form a registered mesh is kept in: what the renderer uploads, at about a third of
// a MeshData's bytes. Normals in 10 bits a component and colours in bytes are what the GPU reads
// anyway, so packing changes no picture. A mesh of one colour keeps that colour once, a mesh
// whose uvs are all zero keeps none, and a mesh of fewer than 65,536 vertices keeps 16-bit
// indices, or 16-bit ones from a base for each block of 1,024 where they reach.

#include <cstdint>
#include <vector>

#include "platform/render/mesh_data.h"

namespace sw {

struct Rgba8 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  bool operator==(const Rgba8&) const = default;
};

// 10 bits a component, signed and normalised, w zero (GL_INT_2_10_10_10_REV).
uint32_t PackNormal(Vec3 normal);
Vec3 UnpackNormal(uint32_t packed);
Rgba8 PackColor(Vec4 color);  // clamped to [0, 1]
Vec4 UnpackColor(Rgba8 color);

struct PackedMesh {
  std::vector<Vec3> positions;
  std::vector<uint32_t> normals;
  std::vector<Rgba8> colors;  // one a vertex, one for all, or none (white)
  std::vector<Vec2> uvs;      // one a vertex, or none (all zero)
  // 16 bits each, added to the base of their block of kIndexBlock when there are bases (a mesh
  // of more vertices whose blocks each span fewer than 65,536; a clustered one mostly does).
  static constexpr size_t kIndexBlock = 1024;
  std::vector<uint16_t> short_indices;
  std::vector<uint32_t> index_bases;
  std::vector<uint32_t> long_indices;  // where 16 bits do not do

  size_t VertexCount() const { return positions.size(); }
  size_t IndexCount() const { return short_indices.size() + long_indices.size(); }
  uint32_t Index(size_t i) const {
    if (!long_indices.empty()) return long_indices[i];
    return short_indices[i] + (index_bases.empty() ? 0u : index_bases[i / kIndexBlock]);
  }
  // Every index in 32 bits.
  std::vector<uint32_t> LongIndices() const;
  Rgba8 Color(size_t vertex) const {
    return colors.empty() ? Rgba8{} : colors[colors.size() == 1 ? 0 : vertex];
  }
  Vec2 Uv(size_t vertex) const { return uvs.empty() ? Vec2(0.0f) : uvs[vertex]; }
  // Bytes held, for memory figures.
  size_t Bytes() const;
};

PackedMesh Pack(const MeshData& mesh);
// A MeshData again, colours and normals as packed (every vertex given a colour when it had one).
MeshData Unpack(const PackedMesh& mesh);

}  // namespace sw
