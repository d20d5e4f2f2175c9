#include "platform/render/light.h"

#include <deque>

#include "platform/core/ref.h"

namespace sw {
namespace {

// Enabled lights in enable order. A deque, so growing it never copies handles (a copy made while
// an instantiation runs would be remapped to the copy).
std::deque<Ref<Light>>& Registry() {
  static std::deque<Ref<Light>> lights;
  return lights;
}

}  // namespace

Light* Light::Sun() {
  for (const Ref<Light>& ref : Registry()) {
    if (Light* light = ref.Get(); light && light->kind_ == LightKind::kSun) return light;
  }
  return nullptr;
}

std::vector<Light*> Light::PointLights() {
  std::vector<Light*> out;
  for (const Ref<Light>& ref : Registry()) {
    if (Light* light = ref.Get(); light && light->kind_ == LightKind::kPoint) out.push_back(light);
  }
  return out;
}

void Light::OnEnable() {
  Registry().emplace_back(this);
}

void Light::OnDisable() {
  std::erase_if(Registry(), [this](const Ref<Light>& ref) { return !ref || ref == this; });
}

}  // namespace sw
