#include "platform/render/mesh_renderer.h"

namespace sw {
namespace {

// A deque, so growing it never copies handles (a copy made while an instantiation runs would be
// remapped to the copy). Removal swaps the last entry into the gap.
std::deque<Ref<MeshRenderer>>& Registry() {
  static std::deque<Ref<MeshRenderer>> renderers;
  return renderers;
}

}  // namespace

MeshId MeshRenderer::MeshName::Resolve(const MeshLibrary& library) const {
  if (generation != library.Generation()) {
    id = name.empty() ? kNoMesh : library.Find(name);
    generation = library.Generation();
  }
  return id;
}

const std::deque<Ref<MeshRenderer>>& MeshRenderer::Enabled() {
  return Registry();
}

void MeshRenderer::OnEnable() {
  auto& renderers = Registry();
  registry_slot_ = renderers.size();
  renderers.emplace_back(this);
}

void MeshRenderer::OnDisable() {
  auto& renderers = Registry();
  if (registry_slot_ >= renderers.size() || renderers[registry_slot_] != this) return;
  if (registry_slot_ + 1 < renderers.size()) {
    renderers[registry_slot_] = renderers.back();
    renderers[registry_slot_]->registry_slot_ = registry_slot_;
  }
  renderers.pop_back();
}

}  // namespace sw
