#pragma once
// How each theme scene looks: the ground, the sun, the sky and fog, the station colours and the
// scenery it is dressed with. Scenery comes in two bands: small things near the line (rocks,
// trees, huts) on the layers the gameplay camera culls at 200 m, and a few large landmarks
// further out (dunes, hills, tower blocks) on the default layer, seen from anywhere. A kind's
// mesh name picks its shape among the scenery pieces (scene_meshes.h).

#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh_renderer.h"

namespace sw {

// The first of the layers 8-11, which the gameplay camera culls at 200 m.
inline constexpr int kNearSceneryLayerFirst = 8;

struct SceneryKind {
  std::string_view mesh;
  Vec4 color{1.0f};
  Vec3 min_scale{1.0f};
  Vec3 max_scale{1.0f};
  float weight = 1.0f;  // how often it is picked within its band
  int layer = 0;
};

struct ThemeStyle {
  std::string_view scene;
  Vec4 ground_color{1.0f};
  Vec3 sun_color{1.0f};
  float sun_intensity = 1.0f;
  Vec3 sun_angles_deg{50.0f, 30.0f, 0.0f};  // EulerDegrees of the sun's direction
  Vec3 sky_top{0.28f, 0.5f, 0.86f};
  Vec3 sky_horizon{0.78f, 0.86f, 0.94f};
  Vec3 fog_color{0.78f, 0.86f, 0.94f};
  float fog_start_m = 150.0f;
  float fog_end_m = 900.0f;
  Vec3 ambient{0.38f, 0.4f, 0.45f};
  Vec4 platform_color{0.7f, 0.7f, 0.7f, 1.0f};
  Vec4 shelter_color{0.6f, 0.3f, 0.2f, 1.0f};
  std::vector<SceneryKind> near_kinds;
  std::vector<SceneryKind> far_kinds;
  int near_per_chunk = 0;  // per side of the line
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

}  // namespace sw
