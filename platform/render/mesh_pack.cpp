/*
 * Pack turns a MeshData into quantised normals and colours plus the narrowest index form that
 * fits, and Unpack reverses it up to rounding. Which arrays are empty is itself the encoding: no
 * colours means white, no uvs means zero, and no bases means the short indices stand alone. The
 * readers in PackedMesh rely on this, so at most one of the short and long index arrays is ever
 * filled here.
 */
#include "platform/render/mesh_pack.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace sw {
namespace {

// The largest positive value of a signed 10-bit number.
constexpr float kNormalScale = 511.0f;
constexpr size_t kShortReach = std::numeric_limits<uint16_t>::max() + size_t{1};

// 16-bit indices from a base a block, if every block's indices span fewer than kShortReach.
bool ShortFromBases(const std::vector<uint32_t>& indices, PackedMesh& out) {
  constexpr size_t kBlock = PackedMesh::kIndexBlock;
  std::vector<uint32_t> bases;
  for (size_t first = 0; first < indices.size(); first += kBlock) {
    const auto begin = indices.begin() + static_cast<std::ptrdiff_t>(first);
    const auto end =
        indices.begin() + static_cast<std::ptrdiff_t>(std::min(first + kBlock, indices.size()));
    const auto [low, high] = std::minmax_element(begin, end);
    // Writes to out only after every block has passed, so a failure leaves it untouched for the
    // long form. A block with indices 70000 to 70500 gets base 70000 and stores 0 to 500.
    if (*high - *low >= kShortReach) return false;
    bases.push_back(*low);
  }
  out.short_indices.resize(indices.size());
  for (size_t i = 0; i < indices.size(); ++i)
    out.short_indices[i] = static_cast<uint16_t>(indices[i] - bases[i / kBlock]);
  out.index_bases = std::move(bases);
  return true;
}

float UnpackComponent(uint32_t bits) {
  // Sign-extend 10 bits; -512 and -511 both mean -1.
  const int32_t value = static_cast<int32_t>(bits << 22) >> 22;
  return std::max(static_cast<float>(value) / kNormalScale, -1.0f);
}

}  // namespace

// A zero normal skips the division and packs as 0. The mask keeps a negative component's low ten
// bits out of its neighbours: -1 becomes -511, stored as 0x201, which UnpackComponent extends back
// to -511.
uint32_t PackNormal(Vec3 n) {
  const float length = glm::length(n);
  if (length > 0.0f) n /= length;
  const auto component = [](float v) {
    return static_cast<uint32_t>(static_cast<int32_t>(std::lround(v * kNormalScale))) & 0x3ffu;
  };
  return component(n.x) | component(n.y) << 10 | component(n.z) << 20;
}

Vec3 UnpackNormal(uint32_t packed) {
  return {UnpackComponent(packed & 0x3ffu), UnpackComponent(packed >> 10 & 0x3ffu),
          UnpackComponent(packed >> 20 & 0x3ffu)};
}

Rgba8 PackColor(Vec4 color) {
  const auto byte = [](float value) {
    // Clamped first, as converting an out-of-range float to a byte is undefined; adding 0.5 rounds
    // to nearest, so 0.5 becomes 128.
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

Vec4 UnpackColor(Rgba8 c) {
  return Vec4(c.r, c.g, c.b, c.a) / 255.0f;
}

// Counts capacity, not size, so spare room left in a vector shows up too.
size_t PackedMesh::Bytes() const {
  return positions.capacity() * sizeof(Vec3) + normals.capacity() * sizeof(uint32_t) +
         colors.capacity() * sizeof(Rgba8) + uvs.capacity() * sizeof(Vec2) +
         short_indices.capacity() * sizeof(uint16_t) + index_bases.capacity() * sizeof(uint32_t) +
         long_indices.capacity() * sizeof(uint32_t);
}

std::vector<uint32_t> PackedMesh::LongIndices() const {
  std::vector<uint32_t> out(IndexCount());
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = Index(i);
  return out;
}

PackedMesh Pack(const MeshData& mesh) {
  PackedMesh out;
  out.positions = mesh.positions;
  out.normals.reserve(mesh.normals.size());
  for (const Vec3& n : mesh.normals)
    out.normals.push_back(PackNormal(n));
  out.colors.reserve(mesh.colors.size());
  for (const Vec4& c : mesh.colors)
    out.colors.push_back(PackColor(c));
  // Compared after rounding to bytes, so colours that differ by less than a byte step can still
  // count as one.
  const bool one_color =
      !out.colors.empty() && std::all_of(out.colors.begin(), out.colors.end(),
                                         [&](Rgba8 c) { return c == out.colors[0]; });
  if (one_color && out.colors[0] == Rgba8{}) {
    out.colors.clear();
  } else if (one_color) {
    out.colors.resize(1);
  }
  // Clear and resize keep the memory reserved for a colour per vertex; this asks for it back.
  out.colors.shrink_to_fit();
  if (std::any_of(mesh.uvs.begin(), mesh.uvs.end(), [](Vec2 uv) { return uv != Vec2(0.0f); }))
    out.uvs = mesh.uvs;
  // With 65,536 vertices the largest index is 65,535, which still fits. Indices must be below the
  // vertex count, or this narrowing would wrap them.
  if (mesh.VertexCount() <= kShortReach) {
    out.short_indices.assign(mesh.indices.begin(), mesh.indices.end());
  } else if (!ShortFromBases(mesh.indices, out)) {
    out.long_indices = mesh.indices;
  }
  return out;
}

MeshData Unpack(const PackedMesh& mesh) {
  MeshData out;
  out.positions = mesh.positions;
  out.normals.reserve(mesh.normals.size());
  for (const uint32_t n : mesh.normals)
    out.normals.push_back(UnpackNormal(n));
  if (!mesh.colors.empty()) {
    out.colors.reserve(mesh.VertexCount());
    for (size_t i = 0; i < mesh.VertexCount(); ++i)
      out.colors.push_back(UnpackColor(mesh.Color(i)));
  }
  out.uvs = mesh.uvs;
  out.indices = mesh.LongIndices();
  return out;
}

}  // namespace sw
