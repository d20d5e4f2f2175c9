#include "platform/render/render_world.h"

#include <algorithm>
#include <string_view>

#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_environment.h"

namespace sw {
namespace {

constexpr std::string_view kMainCameraTag = "MainCamera";

template <class T>
void Erase(std::deque<Ref<T>>& registry, const T& component) {
  std::erase_if(registry, [&component](const Ref<T>& ref) { return !ref || ref == &component; });
}

}  // namespace

Camera* RenderWorld::MainCamera() const {
  Camera* first = nullptr;
  for (const Ref<Camera>& ref : cameras_) {
    Camera* camera = ref.Get();
    if (!camera) continue;
    if (camera->Object().CompareTag(kMainCameraTag)) return camera;
    if (!first) first = camera;
  }
  return first;
}

std::vector<Camera*> RenderWorld::Cameras() const {
  std::vector<Camera*> out;
  for (const Ref<Camera>& ref : cameras_) {
    if (Camera* camera = ref.Get()) out.push_back(camera);
  }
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
}

void RenderWorld::Remove(MeshRenderer& renderer) {
  const size_t slot = renderer.registry_slot_;
  if (slot >= renderers_.size() || renderers_[slot] != &renderer) return;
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

}  // namespace sw
