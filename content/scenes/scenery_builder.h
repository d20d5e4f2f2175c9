#pragma once
// Dresses a level with its theme's scenery, the same way every time (seeded by the level
// number), from its route and events alone, so any level of a world looks like that world:
//  - the bridges and the water under them (line_crossings.h);
//  - at each station a building behind the platform and name boards on it, facing the track
//    ("StationBuilding", "NameBoard" with its textured "NameBoardFace");
//  - in a walled world, walls either side of the line for a stretch away from its stations and
//    crossings ("Walls");
//  - on an island, a harbour where the land beside the last station meets the sea: a pier with
//    boats and a warehouse ("Harbour");
//  - a ring of hills (dunes, mountains, towers) round the whole level that closes the horizon
//    ("Horizon"), standing past the ground that carries the track;
//  - chunks of scattered pieces along the line: the route is cut into chunks of kSceneryChunk_m;
//    the pieces of a chunk on one layer are merged into one mesh ("scenery_" + chunk + "_" +
//    layer) drawn by one object "Scenery_" + chunk, so a level is a few dozen draws. A world's
//    rows along the line (a city's frontages) stand square to the track, kLineRow_m out.
// Nothing is placed where a train runs or a camera stands: each piece keeps kSceneryClearance_m
// from the track (lead-in included, which keeps the platforms clear too) and a few metres from
// the spots given to keep clear. Windmills stand apart from the chunks, one "Windmill" object
// each with a turning "WindmillRotor".
// `scenery_share` (0..1, the graphics preset's) thins the chunks' pieces and the windmills for
// slow machines; stations, walls, the harbour and the horizon stand at any share, as they shape
// the level.

#include <vector>

#include "content/level/level_definition.h"
#include "content/level/route_geometry.h"
#include "content/scenes/ground_grid.h"
#include "content/scenes/line_crossings.h"
#include "content/scenes/scenery_area.h"
#include "content/scenes/theme_style.h"

namespace sw {

class LevelMeshes;
class SceneObject;

inline constexpr float kSceneryChunk_m = 100.0f;
inline constexpr float kSceneryClearance_m = 8.0f;
inline constexpr float kLineRow_m = 15.0f;
// The hills that close the horizon stand this far beyond the level's tracks.
inline constexpr float kHorizonMargin_m = 480.0f;

// Builds the scenery as children of `parent`, registering its meshes in `meshes`. Pieces stand
// on `ground`, which `crossings` have cut; what is built is added to the spots `area` keeps
// clear.
void DressLevel(SceneObject& parent, const LevelDefinition& level, const RouteGeometry& geometry,
                const GroundGrid& ground, SceneryArea& area, const ThemeStyle& style,
                const std::vector<LineCrossing>& crossings, LevelMeshes& meshes,
                float scenery_share);

}  // namespace sw
