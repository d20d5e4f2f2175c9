#pragma once
// Draws one mesh with one material. Data only: the content layer names the mesh (an opaque
// handle it registers with the renderer) and the renderer reads both each frame. The component's
// enabled flag and its object's activity decide whether it is drawn. Enabled renderers are
// registered, so the renderer finds them without a scene scan.

#include <cstdint>
#include <deque>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/render/mesh_library.h"

namespace sw {

struct Material {
  Vec4 color{1.0f};                       // multiplies the texture; alpha < 1 draws blended
  std::string texture;                    // texture name; empty for colour only
  Vec4 emissive{0.0f, 0.0f, 0.0f, 1.0f};  // added after lighting (lamps, signal lights)
};

class MeshRenderer : public Behaviour<MeshRenderer> {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(std::string mesh, Material material = {})
      : mesh_(std::move(mesh)), material_(std::move(material)) {}

  const std::string& Mesh() const { return mesh_; }
  void SetMesh(std::string mesh) {
    mesh_ = std::move(mesh);
    resolved_mesh_ = kNoMesh;
    resolved_generation_ = 0;
  }
  // The mesh's id in `library`, or kNoMesh; looked up again only after the name or the
  // library's set of names changes.
  MeshId ResolveMesh(const MeshLibrary& library) const;

  const Material& GetMaterial() const { return material_; }
  Material& MutableMaterial() { return material_; }
  void SetMaterial(Material material) { material_ = std::move(material); }

  Vec4 Color() const { return material_.color; }
  void SetColor(Vec4 color) { material_.color = color; }

  // Every enabled renderer on an active object, in no particular order.
  static const std::deque<Ref<MeshRenderer>>& Enabled();

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string mesh_;
  Material material_;
  mutable MeshId resolved_mesh_ = kNoMesh;
  mutable uint64_t resolved_generation_ = 0;
  size_t registry_slot_ = 0;
};

}  // namespace sw
