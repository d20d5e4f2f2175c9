#pragma once
// Lays a level's route as track: TrackSegment objects joined end to start in route order, one
// per piece and no longer than kMaxTrackSegment_m, with points at most kStraightSpacing_m apart
// (kCurveSpacing_m and 1 degree on curves). Consecutive segments share their joining point
// exactly. A short straight lead-in behind the start carries the cars of a train that stands
// at "TrainPos"; it is joined before the route's first segment and ends at a buffer. Drawn, each
// segment shows its rails and ballast (mesh "track_" + index, and a coarser "track_far_" + index
// from 250 m away) and has a child "Sleepers" on a layer culled at 200 m.

#include <vector>

#include "content/level/level_definition.h"
#include "content/level/route_geometry.h"

namespace sw {

class LevelMeshes;
class SceneObject;
class TrackSegment;

inline constexpr float kMaxTrackSegment_m = 200.0f;
inline constexpr float kTrackLeadIn_m = 150.0f;
// Height of the rail tops over the route line, where wheels and triggers meet the track.
inline constexpr float kRailTop_m = 0.0f;

struct LaidTrack {
  std::vector<TrackSegment*> route;  // from "TrainPos" to the route end, in order
  TrackSegment* lead_in = nullptr;   // behind the start, joined before route.front()
};

// Builds the segments as children of `parent`, with their meshes when `meshes` is given; without
// `lead_in` (a line that leaves another) there is no lead-in.
LaidTrack LayTrack(SceneObject& parent, const Route& route, const RouteGeometry& geometry,
                   LevelMeshes* meshes, bool lead_in = true);

}  // namespace sw
