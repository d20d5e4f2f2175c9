#pragma once
// The stop read-out under the XP panel: while the next station's stop zone is near, how far the
// engine still has to go to the stop marker in the middle of the zone ("STOP 120 m"), "STOP
// HERE" once the engine is in the zone and within a few metres of the marker, and "STOP
// MISSED" when the zone has switched off behind a train that did not stop in it. Empty
// otherwise. It is words, not a colour, so it reads on any screen and for any eyes.
//
// The distance is the straight line from the engine's middle to the marker, signed by which
// side of the marker the engine is: on a curve it reads a little short, never long.

#include <string>

#include "platform/core/component.h"

namespace sw {

class Scene;
class SceneObject;
class Text;

inline constexpr char kStopDistanceText[] = "StopDistanceText";

class StopDistanceReadout : public Behaviour<StopDistanceReadout> {
 public:
  // Shown from this far before the marker, m.
  static constexpr float kNear_m = 400.0f;
  // Within this much of the marker, inside the zone, the engine is where it should stop, m.
  static constexpr float kHere_m = 5.0f;

  void OnUpdate() override;

  // The text for the engine `ahead_m` before the marker (negative: past it); `zone_on` when the
  // zone may still be served, `in_zone` while the engine is inside it.
  static std::string Describe(float ahead_m, bool zone_on, bool in_zone);
};

// The read-out's text element, top centre under the speed and reverse read-outs, on `hud`.
void AddStopDistanceReadout(Scene& scene, SceneObject& hud);

}  // namespace sw
