/*
 * Builds and reworks indexed triangle meshes held as parallel arrays, one entry per vertex. Append
 * merges a transformed copy of another mesh and keeps the optional colours and uvs either absent
 * or full length; Flattened and SmoothNormals derive normals from the triangles, for hard and soft
 * edges. They index the arrays unchecked, so indices must be in range, which Validate can tell
 * beforehand.
 */
#include "platform/render/mesh_data.h"

#include <algorithm>

namespace sw {
namespace {

// Vectors too short to have a direction give the fallback instead of a division by zero.
Vec3 SafeNormalize(Vec3 v, Vec3 fallback = kUp) {
  const float length = glm::length(v);
  return length > 1e-12f ? v / length : fallback;
}

// Fills a missing optional array so it matches the vertex count before more vertices arrive.
template <class T>
void Pad(std::vector<T>& values, size_t count, T value) {
  if (values.size() < count) values.resize(count, value);
}

// Room for `count` values, doubling at least: a mesh built from many small appends copies each
// value a bounded number of times, not once per append.
template <class T>
void Reserve(std::vector<T>& values, size_t count) {
  if (count > values.capacity()) values.reserve(std::max(count, 2 * values.capacity()));
}

}  // namespace

void MeshData::Append(const MeshData& other, const Mat4& transform, Vec4 tint) {
  const size_t base = positions.size();
  const bool want_colors = !colors.empty() || !other.colors.empty() || tint != Vec4(1.0f);
  const bool want_uvs = !uvs.empty() || !other.uvs.empty();
  // Must come before any vertex is added: if 4 uncoloured vertices receive a tinted mesh, they
  // first get 4 whites, so the new colours line up with the new positions.
  if (want_colors) Pad(colors, base, Vec4(1.0f));
  if (want_uvs) Pad(uvs, base, Vec2(0.0f));

  // The inverse transpose keeps normals perpendicular to their surface under uneven scaling, where
  // the plain matrix would tilt them.
  const glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  Reserve(positions, base + other.positions.size());
  Reserve(normals, base + other.positions.size());
  if (want_colors) Reserve(colors, base + other.positions.size());
  if (want_uvs) Reserve(uvs, base + other.positions.size());
  for (size_t i = 0; i < other.positions.size(); ++i) {
    positions.push_back(Vec3(transform * Vec4(other.positions[i], 1.0f)));
    const Vec3 normal = i < other.normals.size() ? other.normals[i] : kUp;
    normals.push_back(SafeNormalize(normal_matrix * normal));
    if (want_colors)
      colors.push_back((i < other.colors.size() ? other.colors[i] : Vec4(1.0f)) * tint);
    if (want_uvs) uvs.push_back(i < other.uvs.size() ? other.uvs[i] : Vec2(0.0f));
  }
  // A mirroring transform turns every triangle inside out; swap two corners to keep them facing
  // out.
  const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
  Reserve(indices, indices.size() + other.indices.size());
  for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
    const uint32_t a = other.indices[i], b = other.indices[i + 1], c = other.indices[i + 2];
    // Indices shift by the vertices already present: appended to a mesh of 4, index 0 becomes 4.
    const auto at = [&](uint32_t index) { return static_cast<uint32_t>(base + index); };
    indices.insert(indices.end(), {at(a), at(mirrored ? c : b), at(mirrored ? b : c)});
  }
}

void MeshData::SetColor(Vec4 color) {
  colors.assign(positions.size(), color);
}

Bounds MeshData::ComputeBounds() const {
  // Starting from the first point, not from zero, keeps the origin out of the box of a mesh that
  // lies away from it.
  if (positions.empty()) return {};
  Bounds bounds{positions.front(), positions.front()};
  for (const Vec3& p : positions) {
    bounds.min = glm::min(bounds.min, p);
    bounds.max = glm::max(bounds.max, p);
  }
  return bounds;
}

// Returns the first problem found, or an empty string if there is none. Normals are required;
// colours and uvs may be missing, but not partial.
std::string MeshData::Validate() const {
  const size_t n = positions.size();
  if (normals.size() != n)
    return "normals: " + std::to_string(normals.size()) + " for " + std::to_string(n) +
           " positions";
  if (!colors.empty() && colors.size() != n)
    return "colors: " + std::to_string(colors.size()) + " for " + std::to_string(n) + " positions";
  if (!uvs.empty() && uvs.size() != n)
    return "uvs: " + std::to_string(uvs.size()) + " for " + std::to_string(n) + " positions";
  if (indices.size() % 3 != 0)
    return "indices: " + std::to_string(indices.size()) + " is not a whole number of triangles";
  const auto bad = std::find_if(indices.begin(), indices.end(), [n](uint32_t i) { return i >= n; });
  if (bad != indices.end())
    return "index " + std::to_string(*bad) + " out of range for " + std::to_string(n) +
           " positions";
  return {};
}

// Gives every triangle three vertices of its own, so that each can carry the face's normal: a quad
// of 4 vertices and 6 indices becomes 6 of each.
MeshData Flattened(const MeshData& mesh) {
  MeshData flat;
  const bool has_colors = !mesh.colors.empty();
  const bool has_uvs = !mesh.uvs.empty();
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const uint32_t corner[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
    const Vec3 a = mesh.positions[corner[0]], b = mesh.positions[corner[1]],
               c = mesh.positions[corner[2]];
    // A triangle without area has no direction of its own and takes its first corner's old normal.
    const Vec3 normal = SafeNormalize(glm::cross(b - a, c - a), mesh.normals[corner[0]]);
    for (const uint32_t i : corner) {
      // Pushed before the position, so the current size is the new vertex's index.
      flat.indices.push_back(static_cast<uint32_t>(flat.positions.size()));
      flat.positions.push_back(mesh.positions[i]);
      flat.normals.push_back(normal);
      if (has_colors) flat.colors.push_back(mesh.colors[i]);
      if (has_uvs) flat.uvs.push_back(mesh.uvs[i]);
    }
  }
  return flat;
}

// Sums face normals per index, not per place: vertices that share a position but not an index stay
// separate, and the edge between them stays hard.
void SmoothNormals(MeshData& mesh) {
  std::vector<Vec3> sums(mesh.positions.size(), Vec3(0.0f));
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const uint32_t ia = mesh.indices[t], ib = mesh.indices[t + 1], ic = mesh.indices[t + 2];
    // The cross product's length is twice the area: larger triangles weigh more.
    const Vec3 face = glm::cross(mesh.positions[ib] - mesh.positions[ia],
                                 mesh.positions[ic] - mesh.positions[ia]);
    sums[ia] += face;
    sums[ib] += face;
    sums[ic] += face;
  }
  mesh.normals.resize(mesh.positions.size());
  // A vertex in no triangle, or whose faces cancel out, keeps its old normal, or gets kUp if that
  // was zero.
  for (size_t i = 0; i < sums.size(); ++i)
    mesh.normals[i] = SafeNormalize(sums[i], mesh.normals[i] == Vec3(0.0f) ? kUp : mesh.normals[i]);
}

}  // namespace sw
