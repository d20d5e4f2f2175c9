#pragma once
// Triangle mesh data on the CPU: what the content layer builds and registers in a MeshLibrary,
// and what the renderer uploads. Metres; one normal per position, colours and uvs optional
// (empty: white, zero). Triangles face where cross(b - a, c - a) points: that is their outside,
// the side that is lit and drawn (back faces are culled).
//
// Flat shading gives every triangle its own corners (hard edges, the low-poly look); smooth
// shading shares corners between triangles and averages their normals.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace sw {

enum class Shading { kFlat, kSmooth };

struct Bounds {
  Vec3 min{0.0f};
  Vec3 max{0.0f};
  Vec3 Center() const { return (min + max) * 0.5f; }
  Vec3 Size() const { return max - min; }
};

struct MeshData {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec4> colors;
  std::vector<Vec2> uvs;
  std::vector<uint32_t> indices;  // three per triangle

  size_t VertexCount() const { return positions.size(); }
  size_t TriangleCount() const { return indices.size() / 3; }
  bool Empty() const { return indices.empty(); }

  // Adds `other` moved by `transform` (normals by its inverse transpose) with its colours
  // multiplied by `tint`. Colour and uv arrays are filled in on either side as needed.
  void Append(const MeshData& other, const Mat4& transform = Mat4(1.0f), Vec4 tint = Vec4(1.0f));
  // Every vertex this colour.
  void SetColor(Vec4 color);
  // Axis-aligned bounds of the positions; zero for an empty mesh.
  Bounds ComputeBounds() const;
  // Empty when well formed, else what is wrong (array sizes, indices out of range).
  std::string Validate() const;
};

// Gives every triangle its own three corners with the triangle's normal.
MeshData Flattened(const MeshData& mesh);
// Recomputes the normals as area-weighted averages of the triangles that share each vertex.
void SmoothNormals(MeshData& mesh);

}  // namespace sw
