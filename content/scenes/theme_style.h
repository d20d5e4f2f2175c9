#pragma once
// How each theme scene looks: the ground, the light, the sky and fog, the stations and the
// scenery it is dressed with. Scenery comes in bands: small things near the line (rocks, trees,
// huts) on the layers the gameplay camera culls at 200 m, rows that line the track (a city's
// frontages), a few large landmarks further out (dunes, hills, tower blocks) and a ring of them
// round the whole level that closes the horizon, all three on the default layer, seen from
// anywhere. A kind's mesh name picks its shape among the scenery pieces (scene_meshes.h).

#include <array>
#include <string_view>
#include <vector>

#include "content/level/level_definition.h"
#include "platform/core/math.h"
#include "platform/render/mesh_renderer.h"

namespace sw {

// The first of the layers 8-11, which the gameplay camera culls at 200 m.
inline constexpr int kNearSceneryLayerFirst = 8;

// Under the lowest ground beside the track, so that the shore never flickers.
inline constexpr float kSeaUnderFlatGround_m = 1.0f;

struct SceneryKind {
  std::string_view mesh;
  Vec4 color{1.0f};
  Vec3 min_scale{1.0f};
  Vec3 max_scale{1.0f};
  float weight = 1.0f;  // how often it is picked within its band
  int layer = 0;
};

// The sun, the sky and the fog. The sky meets the fog at the horizon, so far ground and far
// hills fade into the sky without a seam.
struct WorldLight {
  Vec3 sun_color{1.0f};
  float sun_intensity = 1.0f;
  Vec3 sun_angles_deg{50.0f, 30.0f, 0.0f};  // EulerDegrees of the sun's direction
  Vec3 sky_top{0.28f, 0.5f, 0.86f};
  Vec3 sky_horizon{0.78f, 0.86f, 0.94f};  // also the fog's colour
  float fog_start_m = 150.0f;
  float fog_end_m = 900.0f;
  Vec3 ambient{0.38f, 0.4f, 0.45f};
};

struct ThemeStyle {
  std::string_view scene;
  Vec4 ground_color{1.0f};
  WorldLight light;
  Vec4 platform_color{0.7f, 0.7f, 0.7f, 1.0f};
  Vec4 shelter_color{0.6f, 0.3f, 0.2f, 1.0f};
  // The building behind each platform and the names its boards may carry.
  SceneryKind station_building;
  std::vector<std::string_view> station_names;
  Vec4 bridge_color{0.45f, 0.45f, 0.47f, 1.0f};
  Vec4 water_color{0.2f, 0.42f, 0.55f, 1.0f};
  // Beyond the ground that carries the track the land sinks this far under the scene's flat
  // ground, and a sea stands kSeaUnderFlatGround_m under it: an island.
  float sea_drop_m = 0.0f;
  // A river crosses under the line on a bridge, besides those under the bridge views.
  bool river = false;
  // Walls close in on the line for a stretch in the middle of the route.
  bool walled_section = false;
  std::vector<SceneryKind> near_kinds;
  std::vector<SceneryKind> line_kinds{};  // rows along the track, kLineRow_m out
  std::vector<SceneryKind> far_kinds;
  std::vector<SceneryKind> horizon_kinds;
  int near_per_chunk = 0;  // per side of the line
  int line_per_chunk = 0;  // per side of the line
  int far_per_chunk = 0;
};

// A plain coloured material.
inline Material Paint(Vec4 color) {
  Material material;
  material.color = color;
  return material;
}

// The style of a theme scene; an unknown name gets the day theme's.
const ThemeStyle& StyleOfTheme(std::string_view scene);
// The light of a level in `style`'s world at `time`: the world's own by day, a low warm sun in
// the morning and a lower, redder one in the evening, the sun coming from east or west.
WorldLight LightAt(const ThemeStyle& style, TimeOfDay time);

}  // namespace sw
