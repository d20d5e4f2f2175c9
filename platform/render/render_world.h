#pragma once
// The render state of one engine: its enabled cameras, lights, mesh renderers and environments.
// Each component registers itself here while it is enabled (through its scene's context), so
// the renderer reads what to draw without a scene scan, and two engines in one process never
// see each other's. The mesh and texture libraries are content, named once for the process, and
// stay apart from this.

#include <deque>
#include <vector>

#include "platform/core/ref.h"

namespace sw {

class Camera;
class Light;
class MeshRenderer;
class RenderEnvironment;

class RenderWorld {
 public:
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

 private:
  // Deques, so growing one never copies handles. Entries of destroyed components read empty and
  // are skipped.
  std::deque<Ref<Camera>> cameras_;          // enable order
  std::deque<Ref<Light>> lights_;            // enable order
  std::deque<Ref<MeshRenderer>> renderers_;  // removal swaps the last entry into the gap
  mutable std::deque<Ref<RenderEnvironment>> environments_;  // enable order; the last in force
};

}  // namespace sw
