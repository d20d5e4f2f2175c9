#pragma once
// Meshes by name. The content layer registers its models ("loco_steam_boiler", "tree_pine")
// once, headless or not; MeshRenderers name them and the renderer uploads each mesh on first
// use. Registering a name again replaces its mesh: the id stays and the revision changes, so the
// renderer uploads it again. Revisions are unique across the process, so (id, revision) names
// one mesh's contents even across a Clear. One shared library serves the process, like the
// camera registry (one engine runs per process); separate libraries serve tests.
//
// A mesh whose bounding sphere's radius exceeds kClusterSpan_m (a level's ground, a stretch of
// track, a chunk of scenery; a smaller one would make a few clusters, not worth their draw
// calls) is split into clusters, squares of that span across x and z (or a few neighbouring
// squares, for at least kMinClusterTriangles): Register regroups its triangles so that each
// cluster's are contiguous (the order of triangles is not kept), and the renderer culls clusters
// one by one, so that only the part of a big mesh in view and in reach is drawn.
//
// What is kept of a mesh is its packed form (mesh_pack.h), not the MeshData registered: the
// GPU's colours and normals, a third of the bytes. It stays after the renderer uploads it, so
// that a lost context can be uploaded again.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/mesh_data.h"
#include "platform/render/mesh_pack.h"

namespace sw {

using MeshId = uint32_t;
inline constexpr MeshId kNoMesh = 0;

struct MeshCluster {
  uint32_t first_index = 0;
  uint32_t index_count = 0;
  uint32_t vertex_count = 0;  // vertices its triangles use
  Vec4 sphere{0.0f};          // around them: centre (xyz) and radius (w), in the mesh's space
};

class MeshLibrary {
 public:
  static constexpr float kClusterSpan_m = 80.0f;
  static constexpr size_t kMinClusterTriangles = 128;  // smaller squares join their neighbours

  static MeshLibrary& Shared();

  // A malformed mesh (MeshData::Validate) is a programming error and is not registered. An
  // empty mesh is fine and draws nothing.
  MeshId Register(std::string name, MeshData mesh);
  // kNoMesh when no mesh has that name.
  MeshId Find(std::string_view name) const;
  size_t Count() const { return entries_.size(); }

  // For an id this library handed out (anything else is a programming error).
  const PackedMesh& Packed(MeshId id) const { return Entry(id).data; }
  // Unpacked, a copy: for tools and tests, not for every frame.
  MeshData Data(MeshId id) const { return Unpack(Entry(id).data); }
  bool Empty(MeshId id) const { return Entry(id).data.IndexCount() == 0; }
  const std::string& Name(MeshId id) const { return Entry(id).name; }
  uint64_t Revision(MeshId id) const { return Entry(id).revision; }
  // A sphere around every vertex: centre (xyz) and radius (w), in the mesh's own space.
  Vec4 BoundingSphere(MeshId id) const { return Entry(id).bounding_sphere; }
  // In index order; empty for a mesh drawn whole (its radius no more than kClusterSpan_m).
  const std::vector<MeshCluster>& Clusters(MeshId id) const { return Entry(id).clusters; }

  // Forgets every mesh; ids handed out before mean nothing afterwards.
  void Clear();
  // Changes whenever a name is added or the library is cleared (unique across libraries), so a
  // holder of a looked-up id knows when to look again.
  uint64_t Generation() const { return generation_; }
  // Changes whenever any mesh is registered, new or replacing one, or the library is cleared:
  // what the bounds of named meshes depend on.
  uint64_t Stamp() const { return stamp_; }

 private:
  struct MeshEntry {
    std::string name;
    PackedMesh data;
    uint64_t revision = 0;
    Vec4 bounding_sphere{0.0f};
    std::vector<MeshCluster> clusters;
  };
  const MeshEntry& Entry(MeshId id) const;

  std::vector<MeshEntry> entries_;  // id - 1
  std::unordered_map<std::string, MeshId> by_name_;
  uint64_t generation_ = 0;
  uint64_t stamp_ = 0;
};

}  // namespace sw
