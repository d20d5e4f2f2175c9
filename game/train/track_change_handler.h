#pragma once
// A junction's track switch. _CurrentTrack and _NewTrack are parents of ordered track segments
// (their children, each with its collider). Created, the first three segments of the current
// track are made solid and every segment of the new branch not; OnChangeTrackClick does the
// opposite, so a train reaching the junction goes on over the new branch. Segments without a
// collider are skipped; with either group missing the handler does nothing.

#include <cstddef>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sw {
class SceneObject;
}  // namespace sw

namespace game {

class TrackChangeHandler : public sw::Behaviour<TrackChangeHandler> {
 public:
  // How many segments of the current track the switch turns off.
  static constexpr size_t kSwitchedSegments = 3;

  sw::Ref<sw::SceneObject> _CurrentTrack;
  sw::Ref<sw::SceneObject> _NewTrack;

  void OnCreate() override;
  void OnChangeTrackClick();

 private:
  // The first kSwitchedSegments segments of the current track, then all of the new branch.
  void SetTracks(bool current_solid, bool new_solid);
};

}  // namespace game
