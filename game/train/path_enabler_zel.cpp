/*
 * Swaps two sets of objects as the engine passes and keeps no state, so a repeated entry applies
 * the same settings again.
 */
#include "game/train/path_enabler_zel.h"

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"

namespace game {
namespace {

constexpr char kEngine[] = "Engine";

}  // namespace

void PathEnabler_zel::OnTriggerEnter(sw::Collider& other) {
  if (other.Object().Name() != kEngine) return;
  for (const sw::Ref<sw::SceneObject>& path : EnablePaths) {
    if (sw::SceneObject* object = path.Get()) object->SetActive(true);
  }
  // Runs second, so an object in both lists ends up inactive.
  for (const sw::Ref<sw::SceneObject>& path : DisablePaths) {
    if (sw::SceneObject* object = path.Get()) object->SetActive(false);
  }
}

}  // namespace game
