#pragma once
// Camera viewpoints a level file may leave out, placed from the route so that they frame it:
// the opening tour (Pos1 high and ahead looking back at the train, Pos2 beside the first
// station, Pos3 behind and above the train, looking along it) and the fixed viewpoint of a
// bridge-camera zone. Every viewpoint stands above the track near it and looks at the train's
// eye height over a point of the route.

#include <array>

#include "content/level/level_definition.h"
#include "content/level/route_geometry.h"

namespace sw {

// Height above the rails that the automatic viewpoints look at.
inline constexpr float kTrainEyeHeight_m = 1.5f;

std::array<CameraViewpoint, 3> AutoTourViewpoints(const RouteGeometry& route,
                                                  const StationEvent& first_station);
CameraViewpoint AutoZoneViewpoint(const RouteGeometry& route, const CameraZoneEvent& zone);

}  // namespace sw
