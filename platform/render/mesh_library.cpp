#include "platform/render/mesh_library.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace sw {
namespace {

uint64_t NextStamp() {
  static uint64_t stamp = 0;
  return ++stamp;
}

Vec4 SphereAround(const MeshData& mesh) {
  const Vec3 centre = mesh.ComputeBounds().Center();
  float radius2 = 0.0f;
  for (const Vec3& p : mesh.positions)
    radius2 = std::max(radius2, glm::dot(p - centre, p - centre));
  return Vec4(centre, std::sqrt(radius2));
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
  MeshEntry entry{name, std::move(mesh), NextStamp(), {}};
  entry.bounding_sphere = SphereAround(entry.data);
  if (const auto it = by_name_.find(name); it != by_name_.end()) {
    entries_[it->second - 1] = std::move(entry);
    return it->second;
  }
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
