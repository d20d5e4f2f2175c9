#pragma once
// A signal of a level, "Signal_"+N, standing at its place on the route:
//   SignalAlert   the TrainSignalAlert volume, alert_before_m before, with the
//                 TrainSignalController (mf_TargetTime = the wait)
//   SignalExit    the TrainSignalAlertExit volume at the signal (_trainAlertExitCollider)
//   SignalPost    the mast, kSignalOffset_m to the signal's side of the track, and under it
//     SignalHead  turned so that its local x runs along the track
//       SignalArm       mg_signalIndicator, level for red, raised for green over the track
//     RedLight, GreenLight   SignalEffect[0] and [1], glowing balls facing the train
// The signal starts red with both lights off, as TrainSignalController shows it.

#include "content/level/level_definition.h"
#include "content/level/route_geometry.h"

namespace sw {

class SceneObject;

inline constexpr float kSignalOffset_m = 3.2f;

SceneObject& BuildSignal(SceneObject& parent, const SignalEvent& signal,
                         const RouteGeometry& geometry, int number);

}  // namespace sw
