/*
 * Keeps the lists of enabled render components and answers the renderer's questions about them,
 * from the main camera to the mesh renderers near a point. Mesh renderers are also filed in a
 * grid: the first Gather builds it through Rebuild, and from then on Add and Remove update it at
 * once. A reported move is only noted, and the next Gather applies it before it picks squares.
 * Each mesh renderer stores its own places in the list and the grid, so taking it out needs no
 * search.
 */
#include "platform/render/render_world.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_library.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_environment.h"

namespace sw {
namespace {

constexpr std::string_view kMainCameraTag = "MainCamera";

// Also drops entries whose component is gone, and keeps the rest in order, because MainCamera, Sun
// and Environment choose by that order.
template <class T>
void Erase(std::deque<Ref<T>>& registry, const T& component) {
  std::erase_if(registry, [&component](const Ref<T>& ref) { return !ref || ref == &component; });
}

// Rounds down rather than towards zero, so the squares either side of the origin stay apart: x =
// 200 gives 1, and x = -10 gives -1, not 0.
int64_t CellIndex(float x) {
  return static_cast<int64_t>(std::floor(x / RenderWorld::kCell_m));
}

// Narrowing z to 32 bits first stops a negative z from filling x's half with ones: x = 1, z = -2
// gives 0x00000001FFFFFFFE.
uint64_t CellKey(int64_t x, int64_t z) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
}

}  // namespace

Vec4 WorldSphere(const Mat4& world, Vec4 sphere) {
  // The longest of the three axes sets the scale, so a stretched object stays covered: scale (1,
  // 2, 3) turns a radius of 2 into 6.
  const float scale = std::sqrt(
      std::max({glm::dot(Vec3(world[0]), Vec3(world[0])), glm::dot(Vec3(world[1]), Vec3(world[1])),
                glm::dot(Vec3(world[2]), Vec3(world[2]))}));
  return Vec4(Vec3(world * Vec4(Vec3(sphere), 1.0f)), sphere.w * scale);
}

Camera* RenderWorld::MainCamera() const {
  Camera* first = nullptr;
  for (const Ref<Camera>& ref : cameras_) {
    Camera* camera = ref.Get();
    if (!camera) continue;
    if (camera->Object().CompareTag(kMainCameraTag)) return camera;
    // Only a fallback: the loop goes on, since a tagged camera may still follow.
    if (!first) first = camera;
  }
  return first;
}

std::vector<Camera*> RenderWorld::Cameras() const {
  std::vector<Camera*> out;
  for (const Ref<Camera>& ref : cameras_) {
    if (Camera* camera = ref.Get()) out.push_back(camera);
  }
  // The sort must be stable, or cameras of equal depth would lose their enable order.
  std::stable_sort(out.begin(), out.end(),
                   [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
  return out;
}

Light* RenderWorld::Sun() const {
  for (const Ref<Light>& ref : lights_) {
    if (Light* light = ref.Get(); light && light->Kind() == LightKind::kSun) return light;
  }
  return nullptr;
}

std::vector<Light*> RenderWorld::PointLights() const {
  std::vector<Light*> out;
  for (const Ref<Light>& ref : lights_) {
    if (Light* light = ref.Get(); light && light->Kind() == LightKind::kPoint) out.push_back(light);
  }
  return out;
}

const RenderEnvironment* RenderWorld::Environment() const {
  // Pruning first means that back() is a live environment even if a later one was destroyed while
  // still listed.
  std::erase_if(environments_, [](const Ref<RenderEnvironment>& ref) { return !ref; });
  return environments_.empty() ? nullptr : environments_.back().Get();
}

void RenderWorld::Add(Camera& camera) {
  std::erase_if(cameras_, [](const Ref<Camera>& ref) { return !ref; });
  cameras_.emplace_back(&camera);
}

void RenderWorld::Remove(Camera& camera) {
  Erase(cameras_, camera);
}

void RenderWorld::Add(Light& light) {
  lights_.emplace_back(&light);
}

void RenderWorld::Remove(Light& light) {
  Erase(lights_, light);
}

void RenderWorld::Add(MeshRenderer& renderer) {
  renderer.registry_slot_ = renderers_.size();
  renderers_.emplace_back(&renderer);
  // Before the first Gather there are no bounds to file by; Rebuild then picks up everything
  // listed here.
  if (grid_meshes_) File(renderer);
}

void RenderWorld::Remove(MeshRenderer& renderer) {
  const size_t slot = renderer.registry_slot_;
  // If the slot holds something else, this renderer is not listed, so removing it a second time
  // does nothing.
  if (slot >= renderers_.size() || renderers_[slot] != &renderer) return;
  if (renderer.grid_.world == this) Unfile(renderer);
  // The last entry fills the gap and must learn its new slot, or its own removal would later fail
  // the check above.
  if (slot + 1 < renderers_.size()) {
    renderers_[slot] = renderers_.back();
    renderers_[slot]->registry_slot_ = slot;
  }
  renderers_.pop_back();
}

void RenderWorld::Add(RenderEnvironment& environment) {
  environments_.emplace_back(&environment);
}

void RenderWorld::Remove(RenderEnvironment& environment) {
  Erase(environments_, environment);
}

void RenderWorld::Moved(SceneObject& object) {
  moved_.emplace_back(&object);
}

void RenderWorld::File(MeshRenderer& renderer) {
  SceneObject& object = renderer.Object();
  object.WatchMoves(this);
  // Stays wide unless a drawable mesh with a small enough sphere is found, so a renderer that has
  // no place in the grid still reaches Gather's caller.
  uint64_t key = kWide;
  int64_t x = 0, z = 0;
  const MeshId mesh = renderer.ResolveMesh(*grid_meshes_);
  if (mesh != kNoMesh && !grid_meshes_->Empty(mesh)) {
    const Vec4 sphere = WorldSphere(object.WorldMatrix(), grid_meshes_->BoundingSphere(mesh));
    // The radius is what is compared: up to one cell, the sphere cannot reach past the squares
    // next to its centre's, which Gather's margins count on.
    if (sphere.w <= kCell_m) {
      x = CellIndex(sphere.x);
      z = CellIndex(sphere.z);
      key = CellKey(x, z);
      // This range only widens until the next Rebuild; after a renderer leaves, it may be taller
      // than needed but never too short.
      min_y_ = std::min(min_y_, sphere.y - sphere.w);
      max_y_ = std::max(max_y_, sphere.y + sphere.w);
    }
  }
  Cell& cell = CellOf(key);
  cell.x = x;
  cell.z = z;
  renderer.grid_.world = this;
  renderer.grid_.cell = key;
  renderer.grid_.slot = cell.members.size();
  cell.members.emplace_back(&renderer);
}

void RenderWorld::Unfile(MeshRenderer& renderer) {
  std::vector<Ref<MeshRenderer>>& members = CellOf(renderer.grid_.cell).members;
  const size_t slot = renderer.grid_.slot;
  renderer.grid_.world = nullptr;
  if (slot >= members.size() || members[slot] != &renderer) return;
  if (slot + 1 < members.size()) {
    members[slot] = members.back();
    // The member moved into the gap needs its new slot for its own Unfile.
    if (MeshRenderer* moved = members[slot].Get()) moved->grid_.slot = slot;
  }
  members.pop_back();
}

void RenderWorld::Rebuild(const MeshLibrary& meshes) {
  grid_meshes_ = &meshes;
  // The stamp is kept so that Gather can tell when the library has changed and the filed bounds
  // are out of date.
  grid_stamp_ = meshes.Stamp();
  cells_.clear();
  wide_.members.clear();
  moved_.clear();
  min_y_ = max_y_ = 0.0f;
  for (const Ref<MeshRenderer>& ref : renderers_) {
    if (MeshRenderer* renderer = ref.Get()) File(*renderer);
  }
}

void RenderWorld::Gather(const MeshLibrary& meshes, Vec3 eye, float reach_m,
                         const std::function<bool(Vec3, Vec3)>& box_in_view,
                         std::vector<const MeshRenderer*>& out) {
  if (grid_meshes_ != &meshes || grid_stamp_ != meshes.Stamp()) Rebuild(meshes);
  // Taken first: filing again reads the world pose, which may note more moves.
  for (const Ref<SceneObject>& ref : std::exchange(moved_, {})) {
    SceneObject* object = ref.Get();
    if (!object) continue;
    for (MeshRenderer* renderer : object->GetComponents<MeshRenderer>()) {
      // Skips components that are not filed in this grid, such as disabled ones, which filing here
      // would bring back.
      if (renderer->grid_.world != this) continue;
      Unfile(*renderer);
      File(*renderer);
    }
  }
  const auto append = [&out](const Cell& cell) {
    for (const Ref<MeshRenderer>& ref : cell.members) {
      if (const MeshRenderer* renderer = ref.Get()) out.push_back(renderer);
    }
  };
  append(wide_);
  // A member's sphere reaches at most a cell beyond its own.
  const int64_t x0 = CellIndex(eye.x - reach_m) - 1, x1 = CellIndex(eye.x + reach_m) + 1;
  // With the eye at 0 and a reach of 300 m, the indices run from -3 - 1 to 2 + 1, so 8 squares
  // each way.
  const int64_t z0 = CellIndex(eye.z - reach_m) - 1, z1 = CellIndex(eye.z + reach_m) + 1;
  const auto visit = [&](const Cell& cell) {
    // Unfile leaves emptied squares in the map, and the walk over the whole map also meets squares
    // out of reach; both are turned away here.
    if (cell.members.empty() || cell.x < x0 || cell.x > x1 || cell.z < z0 || cell.z > z1) return;
    // The box takes in the neighbouring squares, since members may stick out into them: square 1
    // is tested from 0 to 384 m.
    const Vec3 lo(static_cast<float>(cell.x - 1) * kCell_m, min_y_,
                  static_cast<float>(cell.z - 1) * kCell_m);
    const Vec3 hi(static_cast<float>(cell.x + 2) * kCell_m, max_y_,
                  static_cast<float>(cell.z + 2) * kCell_m);
    if (box_in_view(lo, hi)) append(cell);
  };
  // Square by square in reach, or every filed square when there are fewer of those (a reach
  // far beyond the level).
  if (static_cast<uint64_t>((x1 - x0 + 1) * (z1 - z0 + 1)) > cells_.size()) {
    for (const auto& [key, cell] : cells_)
      visit(cell);
    return;
  }
  for (int64_t x = x0; x <= x1; ++x) {
    for (int64_t z = z0; z <= z1; ++z) {
      if (const auto it = cells_.find(CellKey(x, z)); it != cells_.end()) visit(it->second);
    }
  }
}

}  // namespace sw
