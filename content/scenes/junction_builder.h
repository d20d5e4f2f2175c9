#pragma once
// The junctions of a level. The route is laid split at each junction (SplitForLaying with
// JunctionBreaks_m): the junction point ends a segment, and three short segments follow it, so
// that the switch has three segments to turn on or off on the route as on the junction's own
// line. Each junction, "Junction_"+N, stands at its point with its TrackChangeHandler:
//   JunctionSign           first child, hidden once switched: an arrow to the junction's side
//   DirectionChangeEnable  volume at ArmAt_m(): TriggerPropertiesForTrain (mDirection = side,
//                          the fake direction when given) and the TrackChangerIndicator, whose
//                          lamps (straight on, left, right) stand on the board
//   JunctionLamps          the board beside the track just past the enable volume, read as the
//                          junction arms, with Lamp0-Lamp2
//   DirectionChangeDisable volume at DisarmAt_m()
//   Line                   the junction's own track, laid from the junction point and joined
//                          to the route's segment that ends there
//   RouteTrack             the route's three short segments after the junction, moved here
//   LineBuffer             a buffer stop tagged "Obstacle" near the line's end
// With must_switch the Line is _CurrentTrack and RouteTrack _NewTrack; without, the other way.

#include <span>
#include <vector>

#include "content/level/level_definition.h"
#include "content/level/route_geometry.h"
#include "content/scenes/track_builder.h"

namespace sw {

class LevelMeshes;
class SceneObject;

// The short segments after a junction point, each this long.
inline constexpr float kJunctionSplitSegment_m = 10.0f;
inline constexpr int kJunctionSplitSegments = 3;
// The buffer stands this far before the line's end.
inline constexpr float kLineBufferBeforeEnd_m = 5.0f;

// Where the route's segments must end for the level's junctions, in order.
std::vector<float> JunctionBreaks_m(const LevelDefinition& level);
// The route with its pieces cut at `breaks_m`, for LayTrack only: the cuts follow the pieces'
// lengths, and the track takes its points from the route's own geometry.
Route SplitForLaying(const Route& route, std::span<const float> breaks_m);

// Builds the junction under `parent`; `route_track` is the route as laid, split for its
// junctions. The line's points are appended to `line_points`, at most kStraightSpacing_m apart.
SceneObject& BuildJunction(SceneObject& parent, const JunctionEvent& junction, int number,
                           const RouteGeometry& geometry, const LaidTrack& route_track,
                           LevelMeshes* meshes, std::vector<Vec3>& line_points);

}  // namespace sw
