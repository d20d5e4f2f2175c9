#pragma once
// Draws one mesh with one material. Data only: the content layer names the mesh (an opaque
// handle it registers with the renderer) and the renderer reads both each frame. The component's
// enabled flag and its object's activity decide whether it is drawn. Enabled renderers are
// registered in their engine's RenderWorld, so the renderer finds them without a scene scan. A
// renderer may name a coarser far mesh, drawn in place of its mesh beyond a distance (culled as the
// mesh would be).

#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/mesh_library.h"

namespace sw {

class RenderWorld;

struct Material {
  Vec4 color{1.0f};                       // multiplies the texture; alpha < 1 draws blended
  std::string texture;                    // texture name; empty for colour only
  Vec4 emissive{0.0f, 0.0f, 0.0f, 1.0f};  // added after lighting (lamps, signal lights)
  Vec2 texture_offset{0.0f};              // added to every uv: scrolling water and clouds
};

class MeshRenderer : public Behaviour<MeshRenderer> {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(std::string mesh, Material material = {})
      : mesh_(std::move(mesh)), material_(std::move(material)) {}

  const std::string& Mesh() const { return mesh_.name; }
  void SetMesh(std::string mesh);
  // The mesh's id in `library`, or kNoMesh; looked up again only after the name or the
  // library's set of names changes.
  MeshId ResolveMesh(const MeshLibrary& library) const { return mesh_.Resolve(library); }

  // Drawn instead of the mesh where the nearest point of the mesh's bounding sphere is more than
  // `distance_m` from the camera. An empty name (the default): the mesh at every distance.
  const std::string& FarMesh() const { return far_mesh_.name; }
  float FarDistance() const { return far_distance_m_; }
  void SetFarMesh(std::string mesh, float distance_m) {
    far_mesh_ = MeshName(std::move(mesh));
    far_distance_m_ = distance_m;
  }
  MeshId ResolveFarMesh(const MeshLibrary& library) const { return far_mesh_.Resolve(library); }

  const Material& GetMaterial() const { return material_; }
  Material& MutableMaterial() { return material_; }
  void SetMaterial(Material material) { material_ = std::move(material); }

  Vec4 Color() const { return material_.color; }
  void SetColor(Vec4 color) { material_.color = color; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderWorld;

  // A name and the id it had when last looked up.
  struct MeshName {
    MeshName() = default;
    explicit MeshName(std::string mesh) : name(std::move(mesh)) {}
    MeshId Resolve(const MeshLibrary& library) const;

    std::string name;
    mutable MeshId id = kNoMesh;
    mutable uint64_t generation = 0;
  };

  MeshName mesh_;
  Material material_;
  MeshName far_mesh_;
  float far_distance_m_ = 0.0f;
  size_t registry_slot_ = 0;  // its place in the RenderWorld
  // Its place in the RenderWorld's grid. A copy starts outside it.
  struct GridPlace {
    GridPlace() = default;
    GridPlace(const GridPlace&) {}
    GridPlace& operator=(const GridPlace&) { return *this; }
    RenderWorld* world = nullptr;
    uint64_t cell = 0;
    size_t slot = 0;
  };
  GridPlace grid_;
};

}  // namespace sw
