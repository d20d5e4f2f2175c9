#include "platform/render/render_environment.h"

#include <deque>

#include "platform/core/ref.h"

namespace sw {
namespace {

// Enabled environments in enable order; the last one is in force. A deque, so growing it never
// copies handles (a copy made while an instantiation runs would be remapped to the copy).
std::deque<Ref<RenderEnvironment>>& Registry() {
  static std::deque<Ref<RenderEnvironment>> environments;
  return environments;
}

}  // namespace

const RenderEnvironment* RenderEnvironment::Current() {
  auto& environments = Registry();
  std::erase_if(environments, [](const Ref<RenderEnvironment>& ref) { return !ref; });
  return environments.empty() ? nullptr : environments.back().Get();
}

void RenderEnvironment::OnEnable() {
  Registry().emplace_back(this);
}

void RenderEnvironment::OnDisable() {
  std::erase_if(Registry(),
                [this](const Ref<RenderEnvironment>& ref) { return !ref || ref == this; });
}

}  // namespace sw
