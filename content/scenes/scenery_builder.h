#pragma once
// Dresses a level with its theme's scenery, the same way every time (seeded by the level number).
// The route is cut into chunks of kSceneryChunk_m; the pieces of a chunk on one layer are merged
// into one mesh ("scenery_" + chunk + "_" + layer) drawn by one object "Scenery_" + chunk, so a
// level is a few dozen draws. Nothing is placed where a train runs or a camera stands: each
// piece keeps kSceneryClearance_m from the track (lead-in included, which keeps the platforms
// clear too) and a few metres from the spots given to keep clear (camera anchors, obstacles).
// Windmills stand apart from the chunks, one "Windmill" object each with a turning
// "WindmillRotor".

#include <vector>

#include "content/level/level_definition.h"
#include "content/level/route_geometry.h"
#include "content/scenes/ground_grid.h"
#include "content/scenes/theme_style.h"

namespace sw {

class LevelMeshes;
class SceneObject;

inline constexpr float kSceneryChunk_m = 100.0f;
inline constexpr float kSceneryClearance_m = 8.0f;

struct SceneryArea {
  std::vector<Vec3> track_points;  // along every track of the level, at most 5 m apart
  std::vector<Vec3> clear_spots;   // camera anchors, obstacles
};

// Builds the chunks as children of `parent`, registering their meshes in `meshes`. Pieces stand
// on `ground`.
void DressLevel(SceneObject& parent, const LevelDefinition& level, const RouteGeometry& geometry,
                const GroundGrid& ground, const SceneryArea& area, const ThemeStyle& style,
                LevelMeshes& meshes);

}  // namespace sw
