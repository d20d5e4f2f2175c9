#pragma once
// Camera viewpoints a level file may leave out, placed from what the level holds so that each
// level opens on its own sights: Pos1 high over the level's most telling landmark beyond the
// first stretch (its first bridge view's span, else its first junction, else its first level
// crossing; without one, high ahead looking back at the train), Pos2 on its world's own sight
// (the island's harbour past the last station, the city's walled cutting, elsewhere the first
// station from behind its platform), Pos3 behind and above the train, looking along it. A
// bridge-camera zone gets its fixed viewpoint alike. Every viewpoint stands above the track near it
// and looks at the train's eye height over a point of the route.

#include <array>

#include "content/level/level_definition.h"
#include "content/level/route_geometry.h"

namespace sw {

// Height above the rails that the automatic viewpoints look at.
inline constexpr float kTrainEyeHeight_m = 1.5f;

// `level` needs its stations and events; its tour is not read.
std::array<CameraViewpoint, 3> AutoTourViewpoints(const RouteGeometry& route,
                                                  const LevelDefinition& level);
CameraViewpoint AutoZoneViewpoint(const RouteGeometry& route, const CameraZoneEvent& zone);

}  // namespace sw
