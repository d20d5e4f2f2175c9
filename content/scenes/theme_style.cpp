#include "content/scenes/theme_style.h"

#include <array>

namespace sw {
namespace {

// Near scenery by kind, on the layers culled at 200 m.
constexpr int kRocks = kNearSceneryLayerFirst;
constexpr int kPlants = kNearSceneryLayerFirst + 1;
constexpr int kBuildings = kNearSceneryLayerFirst + 2;
constexpr int kProps = kNearSceneryLayerFirst + 3;

std::array<ThemeStyle, 5> MakeStyles() {
  ThemeStyle day{
      .scene = "Daytheme",
      .ground_color = {0.36f, 0.58f, 0.25f, 1.0f},
      .sun_color = {1.0f, 0.97f, 0.9f},
      .sun_intensity = 1.0f,
      .sun_angles_deg = {50.0f, 30.0f, 0.0f},
      .sky_top = {0.3f, 0.52f, 0.88f},
      .sky_horizon = {0.78f, 0.86f, 0.94f},
      .fog_color = {0.78f, 0.86f, 0.94f},
      .fog_start_m = 200.0f,
      .fog_end_m = 1000.0f,
      .ambient = {0.38f, 0.4f, 0.45f},
      .platform_color = {0.72f, 0.7f, 0.66f, 1.0f},
      .shelter_color = {0.55f, 0.25f, 0.18f, 1.0f},
      .near_kinds = {{"tree", {0.2f, 0.45f, 0.18f, 1.0f}, {3, 5, 3}, {6, 10, 6}, 5, kPlants},
                     {"bush", {0.25f, 0.5f, 0.2f, 1.0f}, {1.5f, 1, 1.5f}, {3, 2, 3}, 3, kPlants},
                     {"house", {0.85f, 0.78f, 0.62f, 1.0f}, {6, 5, 8}, {9, 7, 12}, 1, kBuildings},
                     {"fence", {0.5f, 0.35f, 0.2f, 1.0f}, {1, 1, 8}, {1, 1.2f, 14}, 1, kProps},
                     {"field", {0.82f, 0.7f, 0.32f, 1.0f}, {14, 1, 20}, {24, 1, 36}, 1, kProps},
                     {"field", {0.3f, 0.55f, 0.2f, 1.0f}, {14, 1, 20}, {24, 1, 36}, 1, kProps}},
      .far_kinds = {{"hill", {0.3f, 0.5f, 0.22f, 1.0f}, {60, 15, 60}, {140, 40, 140}, 1, 0}},
      .near_per_chunk = 5,
      .far_per_chunk = 1,
  };
  ThemeStyle island = day;
  island.scene = "GreenIland_theme";
  island.ground_color = {0.3f, 0.55f, 0.3f, 1.0f};
  island.sun_color = {0.75f, 0.8f, 1.0f};
  island.sun_intensity = 0.55f;
  island.sun_angles_deg = {25.0f, 200.0f, 0.0f};
  island.sky_top = {0.08f, 0.1f, 0.25f};
  island.sky_horizon = {0.3f, 0.3f, 0.45f};
  island.fog_color = {0.25f, 0.27f, 0.38f};
  island.fog_start_m = 120.0f;
  island.fog_end_m = 700.0f;
  island.ambient = {0.22f, 0.24f, 0.34f};
  island.near_kinds = {{"palm", {0.22f, 0.5f, 0.2f, 1.0f}, {3, 7, 3}, {5, 12, 5}, 4, kPlants},
                       {"bush", {0.2f, 0.42f, 0.2f, 1.0f}, {1.5f, 1, 1.5f}, {3, 2, 3}, 3, kPlants},
                       {"hut", {0.6f, 0.45f, 0.28f, 1.0f}, {4, 3.5f, 4}, {6, 5, 6}, 1, kBuildings},
                       {"rock", {0.45f, 0.44f, 0.42f, 1.0f}, {1, 0.8f, 1}, {3, 2, 3}, 2, kRocks}};
  island.far_kinds = {{"hill", {0.25f, 0.45f, 0.25f, 1.0f}, {80, 25, 80}, {160, 60, 160}, 2, 0},
                      {"water", {0.15f, 0.35f, 0.55f, 1.0f}, {120, 1, 120}, {220, 1, 220}, 1, 0}};
  ThemeStyle desert{
      .scene = "DesertTheme2_New",
      // Under this sun (about 1.45 times the colour on flat ground) sand stays short of white,
      // so dunes keep their shading.
      .ground_color = {0.64f, 0.5f, 0.33f, 1.0f},
      .sun_color = {1.0f, 0.93f, 0.8f},
      .sun_intensity = 1.15f,
      .sun_angles_deg = {60.0f, 120.0f, 0.0f},
      .sky_top = {0.35f, 0.55f, 0.85f},
      .sky_horizon = {0.93f, 0.85f, 0.7f},
      .fog_color = {0.93f, 0.84f, 0.68f},
      .fog_start_m = 250.0f,
      .fog_end_m = 1200.0f,
      .ambient = {0.45f, 0.4f, 0.35f},
      .platform_color = {0.78f, 0.66f, 0.5f, 1.0f},
      .shelter_color = {0.65f, 0.4f, 0.22f, 1.0f},
      .near_kinds =
          {{"rock", {0.66f, 0.45f, 0.3f, 1.0f}, {1, 0.8f, 1}, {4, 3, 4}, 4, kRocks},
           {"cactus", {0.3f, 0.5f, 0.25f, 1.0f}, {0.8f, 2.5f, 0.8f}, {1.2f, 5, 1.2f}, 3, kPlants},
           {"dry_bush", {0.6f, 0.55f, 0.35f, 1.0f}, {1, 0.6f, 1}, {2, 1.2f, 2}, 2, kPlants},
           {"adobe_hut", {0.8f, 0.62f, 0.42f, 1.0f}, {4, 3, 4}, {7, 4, 7}, 1, kBuildings}},
      .far_kinds = {{"dune", {0.68f, 0.54f, 0.35f, 1.0f}, {50, 8, 30}, {120, 25, 70}, 3, 0},
                    {"mesa", {0.72f, 0.42f, 0.28f, 1.0f}, {40, 30, 40}, {90, 60, 90}, 1, 0}},
      .near_per_chunk = 4,
      .far_per_chunk = 2,
  };
  ThemeStyle snow{
      .scene = "snow_theme_new",
      .ground_color = {0.93f, 0.95f, 0.98f, 1.0f},
      .sun_color = {0.9f, 0.94f, 1.0f},
      .sun_intensity = 0.9f,
      .sun_angles_deg = {30.0f, 210.0f, 0.0f},
      .sky_top = {0.45f, 0.58f, 0.78f},
      // A bluer haze than the snow, so that the horizon shows on white ground.
      .sky_horizon = {0.7f, 0.78f, 0.9f},
      .fog_color = {0.72f, 0.8f, 0.91f},
      .fog_start_m = 120.0f,
      .fog_end_m = 700.0f,
      .ambient = {0.45f, 0.48f, 0.55f},
      .platform_color = {0.6f, 0.62f, 0.66f, 1.0f},
      .shelter_color = {0.45f, 0.2f, 0.16f, 1.0f},
      .near_kinds =
          {{"pine", {0.12f, 0.3f, 0.2f, 1.0f}, {2.5f, 6, 2.5f}, {5, 14, 5}, 6, kPlants},
           {"snow_mound", {0.97f, 0.98f, 1.0f, 1.0f}, {2, 0.6f, 2}, {6, 1.5f, 6}, 2, kRocks},
           {"rock", {0.5f, 0.52f, 0.56f, 1.0f}, {1, 0.8f, 1}, {3, 2, 3}, 1, kRocks},
           {"cabin", {0.45f, 0.3f, 0.2f, 1.0f}, {5, 4, 6}, {7, 5, 8}, 1, kBuildings}},
      .far_kinds = {{"mountain", {0.85f, 0.88f, 0.94f, 1.0f}, {80, 50, 80}, {180, 120, 180}, 2, 0},
                    {"pine_cluster", {0.1f, 0.26f, 0.18f, 1.0f}, {30, 12, 30}, {60, 18, 60}, 1, 0}},
      .near_per_chunk = 6,
      .far_per_chunk = 1,
  };
  ThemeStyle city{
      .scene = "City theme",
      .ground_color = {0.45f, 0.46f, 0.47f, 1.0f},
      .sun_color = {1.0f, 0.96f, 0.9f},
      .sun_intensity = 1.0f,
      .sun_angles_deg = {45.0f, 60.0f, 0.0f},
      .sky_top = {0.32f, 0.48f, 0.75f},
      .sky_horizon = {0.75f, 0.78f, 0.82f},
      .fog_color = {0.7f, 0.72f, 0.76f},
      .fog_start_m = 150.0f,
      .fog_end_m = 800.0f,
      .ambient = {0.38f, 0.38f, 0.42f},
      .platform_color = {0.65f, 0.65f, 0.68f, 1.0f},
      .shelter_color = {0.25f, 0.3f, 0.38f, 1.0f},
      .near_kinds =
          {{"building", {0.7f, 0.68f, 0.64f, 1.0f}, {10, 8, 10}, {18, 30, 18}, 4, kBuildings},
           {"lamp_post", {0.3f, 0.3f, 0.32f, 1.0f}, {0.3f, 5, 0.3f}, {0.3f, 6, 0.3f}, 2, kProps},
           {"tree", {0.22f, 0.45f, 0.2f, 1.0f}, {2, 4, 2}, {4, 7, 4}, 1, kPlants}},
      .far_kinds = {{"tower", {0.55f, 0.58f, 0.62f, 1.0f}, {20, 60, 20}, {35, 140, 35}, 1, 0}},
      .near_per_chunk = 4,
      .far_per_chunk = 2,
  };
  return {day, island, desert, snow, city};
}

}  // namespace

const ThemeStyle& StyleOfTheme(std::string_view scene) {
  static const std::array<ThemeStyle, 5> styles = MakeStyles();
  for (const ThemeStyle& style : styles) {
    if (style.scene == scene) return style;
  }
  return styles.front();
}

}  // namespace sw
