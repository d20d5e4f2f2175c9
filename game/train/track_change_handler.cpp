/*
 * Picks the route through a junction by switching colliders, leaving the segment objects
 * themselves active. Both entry points go through SetTracks with opposite flags.
 */
#include "game/train/track_change_handler.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"

namespace game {
namespace {

// A track segment's solidity collider is its object's first.
void SetSolid(const sw::SceneObject& group, size_t count, bool solid) {
  const auto& segments = group.Children();
  // Keeps the index inside a short group: a count of 3 with 2 children gives 2.
  const size_t end = std::min(count, segments.size());
  for (size_t i = 0; i < end; ++i) {
    if (sw::Collider* collider = segments[i]->GetComponent<sw::Collider>())
      collider->SetEnabled(solid);
  }
}

}  // namespace

void TrackChangeHandler::OnCreate() {
  SetTracks(true, false);
}

void TrackChangeHandler::OnChangeTrackClick() {
  SetTracks(false, true);
}

void TrackChangeHandler::SetTracks(bool current_solid, bool new_solid) {
  const sw::SceneObject* current = _CurrentTrack.Get();
  const sw::SceneObject* branch = _NewTrack.Get();
  // Both are checked before either is touched, so a missing group cannot leave the switch half
  // thrown.
  if (!current || !branch) return;
  SetSolid(*current, kSwitchedSegments, current_solid);
  SetSolid(*branch, branch->ChildCount(), new_solid);
}

}  // namespace game
