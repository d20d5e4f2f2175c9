/*
 * Joins a renderer to its RenderWorld while enabled, and caches mesh ids by library generation.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/scene_context.h"
#include "platform/render/render_world.h"

namespace sw {

MeshId MeshRenderer::MeshName::Resolve(const MeshLibrary& library) const {
  // A failed lookup is cached too, until the generation changes.
  if (generation != library.Generation()) {
    id = name.empty() ? kNoMesh : library.Find(name);
    generation = library.Generation();
  }
  return id;
}

void MeshRenderer::SetMesh(std::string mesh) {
  // A fresh MeshName drops the cached id.
  mesh_ = MeshName(std::move(mesh));
  if (grid_.world) grid_.world->Moved(Object());  // its bounds change
}

void MeshRenderer::OnEnable() {
  Context().Render().Add(*this);
}

void MeshRenderer::OnDisable() {
  Context().Render().Remove(*this);
}

}  // namespace sw
