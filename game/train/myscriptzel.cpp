/*
 * Strip handles one object and then calls itself on each child, so the single call in OnCreate
 * covers the whole subtree.
 */
#include "game/train/myscriptzel.h"

#include <string_view>

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/track_segment.h"
#include "platform/render/mesh_renderer.h"

namespace game {
namespace {

// The first collider that is a shape: a track segment's says only whether the track is solid.
sw::Collider* ShapeCollider(const sw::SceneObject& object) {
  const auto* track = object.GetComponent<sw::TrackSegment>();
  const sw::Collider* solidity = track ? track->SolidityCollider() : nullptr;
  for (sw::Collider* collider : object.GetComponents<sw::Collider>()) {
    // With no track segment solidity is null, which matches no collider, so the first one is
    // returned.
    if (collider != solidity) return collider;
  }
  return nullptr;
}

void Strip(sw::SceneObject& object) {
  if (sw::Collider* collider = ShapeCollider(object)) {
    collider->Destroy();
    if (auto* renderer = object.GetComponent<sw::MeshRenderer>()) renderer->SetEnabled(true);
  }
  // Tested outside the collider branch: a cube that had no collider loses its renderer too, and
  // one enabled just above is still removed.
  const std::string_view name = object.Name();
  if (name.starts_with("Cube") || name.starts_with("cube")) {
    if (auto* renderer = object.GetComponent<sw::MeshRenderer>()) renderer->Destroy();
  }
  for (sw::SceneObject* child : object.Children())
    Strip(*child);
}

}  // namespace

void Myscriptzel::OnCreate() {
  Strip(Object());
}

}  // namespace game
