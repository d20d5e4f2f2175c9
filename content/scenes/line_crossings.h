#pragma once
// Where the line crosses water or a gully on a bridge: under every bridge view (the camera
// stands there to watch the train cross), and in a world with rivers once more, at the stretch
// of line furthest from its stations, crossings and junctions. A crossing cuts a channel through
// the ground (GroundGrid) square across the line and out past the ground's edge; the bridge
// carries the track over it on girders and piers. On an island the channel falls below the sea,
// which fills it; elsewhere a ribbon of water (or, in the desert, a dry sandy bed) lies in it.
// Water surfaces are made by AddWater alone.

#include <string>
#include <vector>

#include "content/level/level_definition.h"
#include "content/level/route_geometry.h"
#include "content/scenes/ground_grid.h"
#include "content/scenes/scenery_area.h"
#include "content/scenes/theme_style.h"
#include "platform/render/mesh_data.h"

namespace sw {

class LevelMeshes;
class Scene;
class SceneObject;

struct LineCrossing {
  float at_m = 0.0f;  // along the route
  GroundChannel channel;
  float water_m = 0.0f;  // height of the water's surface
};

// `outer_m`: the height the level's ground falls to away from the line.
std::vector<LineCrossing> PlanLineCrossings(const LevelDefinition& level,
                                            const RouteGeometry& geometry, const ThemeStyle& style,
                                            float outer_m);
// The channels of `crossings`, for the level's GroundGrid.
std::vector<GroundChannel> ChannelsOf(const std::vector<LineCrossing>& crossings);
// Builds each crossing's bridge ("Bridge_" + number) and water under `parent`, and keeps the
// channels clear of scenery.
void BuildLineCrossings(SceneObject& parent, const std::vector<LineCrossing>& crossings,
                        const RouteGeometry& geometry, const GroundGrid& ground,
                        const ThemeStyle& style, LevelMeshes& meshes, SceneryArea& area);
// A water surface "Water" at `position`, under `parent` (none: at the scene's top), drawn with
// the registered mesh `mesh` in the world's water colour.
SceneObject& AddWater(Scene& scene, SceneObject* parent, const std::string& mesh, Vec3 position,
                      const ThemeStyle& style);

}  // namespace sw
