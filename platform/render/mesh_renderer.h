#pragma once
// Draws one mesh with one material. Data only: the content layer names the mesh (an opaque
// handle it registers with the renderer) and the renderer reads both each frame. The component's
// enabled flag and its object's activity decide whether it is drawn.

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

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
  void SetMesh(std::string mesh) { mesh_ = std::move(mesh); }

  const Material& GetMaterial() const { return material_; }
  Material& MutableMaterial() { return material_; }
  void SetMaterial(Material material) { material_ = std::move(material); }

  Vec4 Color() const { return material_.color; }
  void SetColor(Vec4 color) { material_.color = color; }

 private:
  std::string mesh_;
  Material material_;
};

}  // namespace sw
