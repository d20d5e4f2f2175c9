/*
 * Register takes a mesh in through a fixed order of steps: validate, measure the bounding sphere,
 * split a wide mesh into clusters, pack. Clustering rewrites the index order, so packing before it
 * would leave the cluster ranges pointing at other triangles. Entries sit in a vector at id - 1
 * with a map from names to ids beside it, and one process-wide counter supplies revisions,
 * generations and stamps, so holders spot stale data by comparing numbers.
 */
#include "platform/render/mesh_library.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "platform/core/log.h"

namespace sw {
namespace {

// Counts from 1, so a stamp never equals the 0 that a new library's generation starts with.
uint64_t NextStamp() {
  static uint64_t stamp = 0;
  return ++stamp;
}

// Centred on the bounding box, so not always the smallest sphere, but its radius reaches the
// farthest vertex.
Vec4 SphereAround(const MeshData& mesh) {
  const Vec3 centre = mesh.ComputeBounds().Center();
  float radius2 = 0.0f;
  for (const Vec3& p : mesh.positions)
    radius2 = std::max(radius2, glm::dot(p - centre, p - centre));
  return Vec4(centre, std::sqrt(radius2));
}

// Groups the triangles by the square of kClusterSpan_m their centroid falls in, squares in the
// order their first triangle comes (along the line for track, row by row for a grid), and
// rewrites the indices in that order. Squares of few triangles join the next ones in that order
// (neighbours, mostly) until a cluster holds kMinClusterTriangles: a draw call per cluster must
// not cost more than the triangles it culls. Nothing for a mesh that makes one cluster.
std::vector<MeshCluster> MakeClusters(MeshData& mesh) {
  constexpr float kSpan = MeshLibrary::kClusterSpan_m;
  std::unordered_map<uint64_t, size_t> square_of;
  std::vector<std::vector<uint32_t>> triangles;  // per square, first index of each triangle
  for (uint32_t t = 0; t < mesh.indices.size(); t += 3) {
    const Vec3 centroid = (mesh.positions[mesh.indices[t]] + mesh.positions[mesh.indices[t + 1]] +
                           mesh.positions[mesh.indices[t + 2]]) /
                          3.0f;
    // Floor keeps the squares equal across zero: x = -10 gives -0.125 and so square -1, where
    // truncation would put it in square 0 along with x = 10.
    const auto x = static_cast<int32_t>(std::floor(centroid.x / kSpan));
    const auto z = static_cast<int32_t>(std::floor(centroid.z / kSpan));
    // Going through uint32_t keeps a negative z from sign-extending over x's half of the key.
    const uint64_t key =
        (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
    const auto [it, added] = square_of.emplace(key, triangles.size());
    if (added) triangles.emplace_back();
    triangles[it->second].push_back(t);
  }
  std::vector<std::vector<uint32_t>> groups;
  for (std::vector<uint32_t>& square : triangles) {
    // Squares of 100, 50 and 200 triangles make groups of 150 and 200. The last group may stay
    // below the minimum, as nothing follows to fill it.
    if (groups.empty() || groups.back().size() >= MeshLibrary::kMinClusterTriangles) {
      groups.push_back(std::move(square));
    } else {
      groups.back().insert(groups.back().end(), square.begin(), square.end());
    }
  }
  if (groups.size() < 2) return {};

  std::vector<uint32_t> indices;
  indices.reserve(mesh.indices.size());
  std::vector<MeshCluster> clusters;
  // Marking with the cluster's number saves clearing the array between clusters; a vertex used by
  // two clusters counts in both.
  std::vector<uint32_t> seen_in(mesh.VertexCount(), 0);  // cluster number + 1
  for (const std::vector<uint32_t>& group : groups) {
    MeshCluster cluster;
    cluster.first_index = static_cast<uint32_t>(indices.size());
    Bounds bounds{Vec3(std::numeric_limits<float>::max()),
                  Vec3(std::numeric_limits<float>::lowest())};
    for (const uint32_t t : group) {
      for (uint32_t corner = 0; corner < 3; ++corner) {
        const uint32_t v = mesh.indices[t + corner];
        indices.push_back(v);
        bounds.min = glm::min(bounds.min, mesh.positions[v]);
        bounds.max = glm::max(bounds.max, mesh.positions[v]);
        if (seen_in[v] != clusters.size() + 1) {
          seen_in[v] = static_cast<uint32_t>(clusters.size() + 1);
          ++cluster.vertex_count;
        }
      }
    }
    cluster.index_count = static_cast<uint32_t>(indices.size()) - cluster.first_index;
    const Vec3 centre = bounds.Center();
    float radius2 = 0.0f;
    // A second pass, because the centre is known only once every corner has widened the bounds.
    for (uint32_t i = cluster.first_index; i < indices.size(); ++i) {
      const Vec3 d = mesh.positions[indices[i]] - centre;
      radius2 = std::max(radius2, glm::dot(d, d));
    }
    cluster.sphere = Vec4(centre, std::sqrt(radius2));
    clusters.push_back(cluster);
  }
  mesh.indices = std::move(indices);
  return clusters;
}

}  // namespace

MeshLibrary& MeshLibrary::Shared() {
  static MeshLibrary library;
  return library;
}

MeshId MeshLibrary::Register(std::string name, MeshData mesh) {
  if (const std::string fault = mesh.Validate(); !fault.empty()) {
    ReportProgrammingError("MeshLibrary::Register: mesh \"" + name + "\" is malformed: " + fault);
    return kNoMesh;
  }
  MeshEntry entry{name, {}, NextStamp(), SphereAround(mesh), {}};
  if (entry.bounding_sphere.w > kClusterSpan_m) entry.clusters = MakeClusters(mesh);
  entry.data = Pack(mesh);
  stamp_ = entry.revision;
  // A replaced mesh keeps its id, so generation_ stays as it is and cached name lookups remain
  // valid; the new revision and stamp_ tell of the change.
  if (const auto it = by_name_.find(name); it != by_name_.end()) {
    entries_[it->second - 1] = std::move(entry);
    return it->second;
  }
  // Growing the vector can move the entries, so references from Packed, Name or Clusters must not
  // be held across a Register.
  entries_.push_back(std::move(entry));
  const auto id = static_cast<MeshId>(entries_.size());
  by_name_.emplace(std::move(name), id);
  generation_ = NextStamp();
  return id;
}

MeshId MeshLibrary::Find(std::string_view name) const {
  const auto it = by_name_.find(std::string(name));
  return it == by_name_.end() ? kNoMesh : it->second;
}

void MeshLibrary::Clear() {
  entries_.clear();
  by_name_.clear();
  generation_ = NextStamp();
  stamp_ = generation_;
}

const MeshLibrary::MeshEntry& MeshLibrary::Entry(MeshId id) const {
  if (id == kNoMesh || id > entries_.size()) {
    ReportProgrammingError("MeshLibrary: no mesh with id " + std::to_string(id));
    static const MeshEntry empty;
    return empty;
  }
  return entries_[id - 1];
}

}  // namespace sw
