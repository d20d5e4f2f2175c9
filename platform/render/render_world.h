#pragma once
// The render state of one engine: its enabled cameras, lights, mesh renderers and environments.
// Each component registers itself here while it is enabled (through its scene's context), so
// the renderer reads what to draw without a scene scan, and two engines in one process never
// see each other's. The mesh and texture libraries are content, named once for the process, and
// stay apart from this.
//
// Culling asks for the renderers near the camera (Gather): renderers are filed in a grid of
// kCell_m squares across x and z by the centre of their bounding sphere, so a frame looks at the
// squares in reach, not at every renderer of the level. The grid is built on the first Gather
// and kept up to date from then on: a renderer enabled or disabled is filed or taken out, and
// one whose object moves (or whose mesh changes) is filed again at the next Gather, so a level's
// still scenery costs nothing per frame and only what moves is looked at again.

#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace sw {

class Camera;
class Light;
class MeshRenderer;
class RenderEnvironment;
class MeshLibrary;

// Centre (xyz) and radius (w) in the world of `sphere`, given in the space of `world`.
Vec4 WorldSphere(const Mat4& world, Vec4 sphere);

class RenderWorld final : public MoveListener {
 public:
  // Renderers whose bounding sphere is wider than this are looked at every frame.
  static constexpr float kCell_m = 128.0f;

  RenderWorld() = default;
  RenderWorld(const RenderWorld&) = delete;
  RenderWorld& operator=(const RenderWorld&) = delete;

  // The first enabled camera tagged "MainCamera", else the first enabled one, else nullptr.
  Camera* MainCamera() const;
  // Every enabled camera, by depth (ties in enable order).
  std::vector<Camera*> Cameras() const;
  // The first enabled sun, or nullptr.
  Light* Sun() const;
  // Every enabled point light, in enable order.
  std::vector<Light*> PointLights() const;
  // Every enabled renderer on an active object, in no particular order.
  const std::deque<Ref<MeshRenderer>>& Renderers() const { return renderers_; }
  // The most recently enabled environment still enabled, or nullptr for the defaults.
  const RenderEnvironment* Environment() const;

  // From the components' enable and disable hooks.
  void Add(Camera& camera);
  void Remove(Camera& camera);
  void Add(Light& light);
  void Remove(Light& light);
  void Add(MeshRenderer& renderer);
  void Remove(MeshRenderer& renderer);
  void Add(RenderEnvironment& environment);
  void Remove(RenderEnvironment& environment);

  // Every enabled renderer that may be within `reach_m` of `eye` in a square of the grid that
  // `box_in_view` (a world box: min, max corner) keeps, appended to `out`; renderers without a
  // drawable mesh in `meshes` are among them, for the caller to report. The grid follows the
  // bounds `meshes` gives; another library, or a change in it, files every renderer again.
  void Gather(const MeshLibrary& meshes, Vec3 eye, float reach_m,
              const std::function<bool(Vec3, Vec3)>& box_in_view,
              std::vector<const MeshRenderer*>& out);

  void Moved(SceneObject& object) override;

 private:
  struct Cell {
    int64_t x = 0, z = 0;
    std::vector<Ref<MeshRenderer>> members;
  };
  void Rebuild(const MeshLibrary& meshes);
  void File(MeshRenderer& renderer);
  void Unfile(MeshRenderer& renderer);
  Cell& CellOf(uint64_t key) { return key == kWide ? wide_ : cells_[key]; }

  static constexpr uint64_t kWide = UINT64_MAX;

  // Deques, so growing one never copies handles. Entries of destroyed components read empty and
  // are skipped.
  std::deque<Ref<Camera>> cameras_;          // enable order
  std::deque<Ref<Light>> lights_;            // enable order
  std::deque<Ref<MeshRenderer>> renderers_;  // removal swaps the last entry into the gap
  mutable std::deque<Ref<RenderEnvironment>> environments_;  // enable order; the last in force

  const MeshLibrary* grid_meshes_ = nullptr;  // null until the first Gather
  uint64_t grid_stamp_ = 0;
  std::unordered_map<uint64_t, Cell> cells_;
  Cell wide_;                          // wider than a cell, or without a drawable mesh
  float min_y_ = 0.0f, max_y_ = 0.0f;  // of every filed sphere
  std::vector<Ref<SceneObject>> moved_;
};

}  // namespace sw
