#pragma once
// The compact form a registered mesh is kept in: what the renderer uploads, at about a third of
// a MeshData's bytes. Normals in 10 bits a component and colours in bytes are what the GPU reads
// anyway, so packing changes no picture. A mesh of one colour keeps that colour once, a mesh
// whose uvs are all zero keeps none, and a mesh of fewer than 65,536 vertices keeps 16-bit
// indices.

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
  std::vector<Rgba8> colors;            // one a vertex, one for all, or none (white)
  std::vector<Vec2> uvs;                // one a vertex, or none (all zero)
  std::vector<uint16_t> short_indices;  // under 65,536 vertices
  std::vector<uint32_t> long_indices;   // otherwise

  size_t VertexCount() const { return positions.size(); }
  size_t IndexCount() const { return short_indices.size() + long_indices.size(); }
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
