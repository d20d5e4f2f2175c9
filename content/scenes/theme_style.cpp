/*
 * Keeps the look of each theme scene as one table of constants and works out how its light changes
 * with the time of day. The table is made on the first lookup and then stays unchanged, so callers
 * hold references into it instead of copies. A scene builder looks its style up by scene name,
 * then hands that style to LightAt with the played level's time and gets back a light of its own
 * to apply. The name in an entry has to equal the registered scene name exactly, since a miss
 * quietly ends in the day look.
 */
#include "content/scenes/theme_style.h"

#include <array>

namespace sw {
namespace {

// Near scenery by kind, on the layers culled at 200 m.
constexpr int kRocks = kNearSceneryLayerFirst;
constexpr int kPlants = kNearSceneryLayerFirst + 1;
constexpr int kBuildings = kNearSceneryLayerFirst + 2;
// Layer 8 + 3 = 11 is the last one the gameplay camera culls at 200 m. A fifth kind at + 4 would
// land on layer 12, outside that range.
constexpr int kProps = kNearSceneryLayerFirst + 3;

// A low sun: this far above the horizon, from the east in the morning and the west at evening.
constexpr float kMorningSunPitch_deg = 16.0f;
// At 9 degrees flat ground catches about sin 9 = 0.16 of the sun, against sin 16 = 0.28 in the
// morning, so small changes to these pitches change the brightness of the ground a good deal.
constexpr float kEveningSunPitch_deg = 9.0f;
constexpr float kMorningSunYaw_deg = 285.0f;
// The two yaws lie 285 - 95 = 190 degrees apart, so the evening sun is ten degrees off the exact
// opposite of the morning one.
constexpr float kEveningSunYaw_deg = 95.0f;

// Blends each component on its own: t = 0 gives a, t = 1 gives b. t is not clamped, so a value
// outside 0 to 1 would run past the two colours.
Vec3 Mix(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}

// Fields left out of an initialiser keep the defaults of ThemeStyle, so a theme without line_kinds
// simply has no rows along the track. Designated initialisers must follow the order in which the
// struct declares its fields. The names are views of string literals, which live as long as the
// program; a view of a temporary string would dangle once this returns.
std::array<ThemeStyle, 5> MakeStyles() {
  // Day-time village and farmland: fresh green, a clear high sky, fields, barns and a river.
  ThemeStyle day{
      .scene = "Daytheme",
      .ground_color = {0.36f, 0.58f, 0.25f, 1.0f},
      .light = {.sun_color = {1.0f, 0.97f, 0.9f},
                .sun_intensity = 1.0f,
                .sun_angles_deg = {50.0f, 30.0f, 0.0f},
                .sky_top = {0.3f, 0.52f, 0.88f},
                .sky_horizon = {0.76f, 0.85f, 0.93f},
                .fog_start_m = 250.0f,
                .fog_end_m = 1300.0f,
                .ambient = {0.38f, 0.4f, 0.45f}},
      .platform_color = {0.72f, 0.7f, 0.66f, 1.0f},
      .shelter_color = {0.55f, 0.25f, 0.18f, 1.0f},
      .station_building = {"station_house", {0.86f, 0.8f, 0.66f, 1.0f}, {8, 8, 16}, {8, 8, 16}},
      .station_names = {"Meadowbrook", "Elm Cross", "Hayfield", "Millford", "Oakley Green",
                        "Barley End", "Brookside", "Cowslip", "Ashby", "Fernhill"},
      .bridge_color = {0.55f, 0.5f, 0.44f, 1.0f},
      .water_color = {0.22f, 0.42f, 0.55f, 1.0f},
      .river = true,
      .near_kinds = {{"tree", {0.2f, 0.45f, 0.18f, 1.0f}, {3, 5, 3}, {6, 10, 6}, 5, kPlants},
                     {"bush", {0.25f, 0.5f, 0.2f, 1.0f}, {1.5f, 1, 1.5f}, {3, 2, 3}, 3, kPlants},
                     {"house", {0.85f, 0.78f, 0.62f, 1.0f}, {6, 5, 8}, {9, 7, 12}, 1, kBuildings},
                     {"barn", {0.62f, 0.16f, 0.12f, 1.0f}, {8, 6, 12}, {11, 8, 16}, 1, kBuildings},
                     {"fence", {0.5f, 0.35f, 0.2f, 1.0f}, {1, 1, 8}, {1, 1.2f, 14}, 2, kProps},
                     {"field", {0.82f, 0.7f, 0.32f, 1.0f}, {14, 1, 20}, {24, 1, 36}, 2, kProps},
                     {"field", {0.3f, 0.55f, 0.2f, 1.0f}, {14, 1, 20}, {24, 1, 36}, 1, kProps},
                     {"field", {0.55f, 0.42f, 0.26f, 1.0f}, {14, 1, 20}, {24, 1, 36}, 1, kProps}},
      .far_kinds = {{"hill", {0.3f, 0.5f, 0.22f, 1.0f}, {60, 15, 60}, {140, 40, 140}, 1, 0},
                    {"barn", {0.62f, 0.16f, 0.12f, 1.0f}, {9, 7, 13}, {11, 8, 16}, 1, 0}},
      .horizon_kinds =
          {{"far_hill", {0.32f, 0.5f, 0.25f, 1.0f}, {180, 30, 160}, {320, 70, 260}, 3, 0},
           {"far_hill", {0.24f, 0.42f, 0.2f, 1.0f}, {160, 25, 140}, {260, 50, 220}, 2, 0}},
      .near_per_chunk = 6,
      .far_per_chunk = 1,
  };

  // A green island in a turquoise sea under a high tropical sun: palms, huts and a harbour.
  ThemeStyle island = day;
  // The island began as a copy of the day style, so whatever is not set again below is still the
  // day's: walled_section, line_kinds, line_per_chunk and far_per_chunk (1). Changing one of those
  // in the day style changes the island too. The name must be replaced, or a lookup would match
  // the day entry first and never reach this one.
  island.scene = "GreenIland_theme";
  island.ground_color = {0.3f, 0.52f, 0.25f, 1.0f};
  // This replaces the whole light: a field left out would fall back to the WorldLight default, not
  // to the day's value. The fog is complete at 1400 m, short of the camera's far clip at 1500 m,
  // so distant things fade out before they are cut off. The other themes keep to that limit as
  // well.
  island.light = {.sun_color = {1.0f, 0.96f, 0.84f},
                  .sun_intensity = 1.1f,
                  .sun_angles_deg = {62.0f, 160.0f, 0.0f},
                  .sky_top = {0.1f, 0.42f, 0.85f},
                  .sky_horizon = {0.68f, 0.86f, 0.93f},
                  .fog_start_m = 300.0f,
                  .fog_end_m = 1400.0f,
                  .ambient = {0.4f, 0.43f, 0.45f}};
  island.platform_color = {0.85f, 0.8f, 0.68f, 1.0f};
  island.shelter_color = {0.15f, 0.45f, 0.55f, 1.0f};
  // Equal smallest and largest scales leave no room for variation, so the building has one fixed
  // size.
  island.station_building = {"station_house", {0.96f, 0.93f, 0.84f, 1.0f}, {7, 7, 15}, {7, 7, 15}};
  island.station_names = {"Coral Bay", "Palm Point", "Lagoon",     "Shell Beach", "Harbour Town",
                          "Reef End",  "Sandy Cove", "Mango Hill", "Turtle Rock", "Bluewater"};
  island.bridge_color = {0.6f, 0.46f, 0.32f, 1.0f};
  island.water_color = {0.1f, 0.55f, 0.65f, 1.0f};
  // Any value above zero makes the scene builder lay a sea in place of the flat ground. The water
  // stands kSeaUnderFlatGround_m (1 m) below the flat ground's height and the land sinks 8 m,
  // which leaves 7 m of water. A drop of 1 m or less would not take the land below the surface.
  island.sea_drop_m = 8.0f;
  // Has to be cleared here because the copied day style sets it.
  island.river = false;
  // Weights count only against the others in the same band: here they add up to 6 + 3 + 1 + 2 =
  // 12, so adding a kind makes the rest rarer.
  island.near_kinds = {{"palm", {0.22f, 0.55f, 0.2f, 1.0f}, {3, 7, 3}, {5, 12, 5}, 6, kPlants},
                       {"bush", {0.2f, 0.5f, 0.22f, 1.0f}, {1.5f, 1, 1.5f}, {3, 2, 3}, 3, kPlants},
                       {"hut", {0.7f, 0.52f, 0.32f, 1.0f}, {4, 3.5f, 4}, {6, 5, 6}, 1, kBuildings},
                       {"rock", {0.55f, 0.52f, 0.46f, 1.0f}, {1, 0.8f, 1}, {3, 2, 3}, 2, kRocks}};
  // The palm is listed again on layer 0 so that some stay in view beyond 200 m, where those on the
  // plant layer are culled.
  island.far_kinds = {{"palm", {0.22f, 0.55f, 0.2f, 1.0f}, {4, 9, 4}, {6, 13, 6}, 2, 0},
                      {"hill", {0.28f, 0.52f, 0.26f, 1.0f}, {80, 25, 80}, {160, 60, 160}, 1, 0}};
  // Other islands out at sea.
  island.horizon_kinds = {
      {"far_hill", {0.26f, 0.5f, 0.25f, 1.0f}, {160, 40, 140}, {300, 90, 240}, 2, 0},
      {"far_hill", {0.36f, 0.55f, 0.3f, 1.0f}, {90, 20, 90}, {160, 40, 160}, 1, 0}};
  // Counted per side of the line, so a chunk gets up to ten of these, against twelve in the day
  // theme.
  island.near_per_chunk = 5;

  // Hot sand, red mesas and a pale, dusty sky.
  ThemeStyle desert{
      .scene = "DesertTheme2_New",
      // Under this sun (about 1.45 times the colour on flat ground) sand stays short of white,
      // so dunes keep their shading.
      .ground_color = {0.64f, 0.5f, 0.33f, 1.0f},
      .light = {.sun_color = {1.0f, 0.93f, 0.8f},
                .sun_intensity = 1.15f,
                .sun_angles_deg = {60.0f, 120.0f, 0.0f},
                .sky_top = {0.35f, 0.55f, 0.85f},
                .sky_horizon = {0.93f, 0.84f, 0.68f},
                .fog_start_m = 250.0f,
                .fog_end_m = 1300.0f,
                .ambient = {0.45f, 0.4f, 0.35f}},
      .platform_color = {0.78f, 0.66f, 0.5f, 1.0f},
      .shelter_color = {0.65f, 0.4f, 0.22f, 1.0f},
      .station_building = {"station_adobe", {0.84f, 0.66f, 0.46f, 1.0f}, {8, 6, 14}, {8, 6, 14}},
      .station_names = {"Dry Creek", "Red Mesa", "Sandstone", "Cactus Flat", "Dust Springs",
                        "Coyote Gap", "Sunset Wells", "Rattle Rock", "Saltpan", "Old Mine"},
      .bridge_color = {0.45f, 0.3f, 0.2f, 1.0f},
      // A dry wash: sand a shade darker where water once ran.
      .water_color = {0.55f, 0.42f, 0.28f, 1.0f},
      .near_kinds =
          {{"rock", {0.66f, 0.45f, 0.3f, 1.0f}, {1, 0.8f, 1}, {4, 3, 4}, 4, kRocks},
           {"cactus", {0.3f, 0.5f, 0.25f, 1.0f}, {0.8f, 2.5f, 0.8f}, {1.2f, 5, 1.2f}, 3, kPlants},
           {"dry_bush", {0.6f, 0.55f, 0.35f, 1.0f}, {1, 0.6f, 1}, {2, 1.2f, 2}, 2, kPlants},
           {"adobe_hut", {0.8f, 0.62f, 0.42f, 1.0f}, {4, 3, 4}, {7, 4, 7}, 1, kBuildings}},
      .far_kinds = {{"dune", {0.68f, 0.54f, 0.35f, 1.0f}, {50, 8, 30}, {120, 25, 70}, 3, 0},
                    {"mesa", {0.72f, 0.42f, 0.28f, 1.0f}, {40, 30, 40}, {90, 60, 90}, 1, 0}},
      .horizon_kinds =
          {{"far_hill", {0.7f, 0.55f, 0.36f, 1.0f}, {200, 25, 140}, {340, 60, 220}, 3, 0},
           {"mesa", {0.7f, 0.4f, 0.27f, 1.0f}, {90, 50, 90}, {180, 90, 180}, 1, 0}},
      .near_per_chunk = 4,
      .far_per_chunk = 2,
  };

  // White ground, dark pines, mountains all round and a cold blue light.
  ThemeStyle snow{
      .scene = "snow_theme_new",
      .ground_color = {0.93f, 0.95f, 0.98f, 1.0f},
      .light = {.sun_color = {0.9f, 0.94f, 1.0f},
                .sun_intensity = 0.9f,
                .sun_angles_deg = {30.0f, 210.0f, 0.0f},
                .sky_top = {0.45f, 0.58f, 0.78f},
                // A bluer haze than the snow, so that the horizon shows on white ground.
                .sky_horizon = {0.7f, 0.78f, 0.9f},
                .fog_start_m = 150.0f,
                .fog_end_m = 1100.0f,
                .ambient = {0.45f, 0.48f, 0.55f}},
      .platform_color = {0.6f, 0.62f, 0.66f, 1.0f},
      .shelter_color = {0.45f, 0.2f, 0.16f, 1.0f},
      .station_building = {"station_chalet", {0.5f, 0.33f, 0.22f, 1.0f}, {8, 8, 14}, {8, 8, 14}},
      .station_names = {"Frostgate", "Pine Hollow", "Icefall", "Snowdrift", "White Peak", "Glacier",
                        "Cold Harbour", "Fir Top", "Winterby", "Hoarfrost"},
      .bridge_color = {0.35f, 0.33f, 0.32f, 1.0f},
      // A frozen stream.
      .water_color = {0.72f, 0.84f, 0.92f, 1.0f},
      .near_kinds =
          {{"pine", {0.12f, 0.3f, 0.2f, 1.0f}, {2.5f, 6, 2.5f}, {5, 14, 5}, 6, kPlants},
           {"snow_mound", {0.97f, 0.98f, 1.0f, 1.0f}, {2, 0.6f, 2}, {6, 1.5f, 6}, 2, kRocks},
           {"rock", {0.5f, 0.52f, 0.56f, 1.0f}, {1, 0.8f, 1}, {3, 2, 3}, 1, kRocks},
           {"cabin", {0.45f, 0.3f, 0.2f, 1.0f}, {5, 4, 6}, {7, 5, 8}, 1, kBuildings}},
      .far_kinds = {{"mountain", {0.85f, 0.88f, 0.94f, 1.0f}, {80, 50, 80}, {180, 120, 180}, 2, 0},
                    {"pine_cluster", {0.1f, 0.26f, 0.18f, 1.0f}, {30, 12, 30}, {60, 18, 60}, 1, 0}},
      .horizon_kinds =
          {{"mountain", {0.62f, 0.66f, 0.74f, 1.0f}, {200, 110, 200}, {340, 220, 340}, 2, 0},
           {"mountain", {0.78f, 0.82f, 0.9f, 1.0f}, {160, 80, 160}, {260, 150, 260}, 1, 0}},
      .near_per_chunk = 6,
      .far_per_chunk = 1,
  };

  // Streets of buildings along the line, towers beyond, a grey-blue haze.
  ThemeStyle city{
      .scene = "City theme",
      .ground_color = {0.45f, 0.46f, 0.47f, 1.0f},
      .light = {.sun_color = {1.0f, 0.96f, 0.92f},
                .sun_intensity = 1.0f,
                .sun_angles_deg = {45.0f, 60.0f, 0.0f},
                .sky_top = {0.38f, 0.5f, 0.7f},
                .sky_horizon = {0.74f, 0.76f, 0.8f},
                .fog_start_m = 200.0f,
                .fog_end_m = 1200.0f,
                .ambient = {0.4f, 0.4f, 0.44f}},
      .platform_color = {0.65f, 0.65f, 0.68f, 1.0f},
      .shelter_color = {0.25f, 0.3f, 0.38f, 1.0f},
      .station_building = {"station_city", {0.76f, 0.72f, 0.66f, 1.0f}, {12, 12, 22}, {12, 12, 22}},
      .station_names = {"Central", "Market Street", "Riverside", "Old Town", "Union Square",
                        "Parkway", "Harbour Road", "City Hall", "Northgate", "Canal Street"},
      .bridge_color = {0.4f, 0.42f, 0.45f, 1.0f},
      .water_color = {0.25f, 0.36f, 0.42f, 1.0f},
      .walled_section = true,
      .near_kinds =
          {{"lamp_post", {0.3f, 0.3f, 0.32f, 1.0f}, {0.3f, 5, 0.3f}, {0.3f, 6, 0.3f}, 2, kProps},
           {"tree", {0.22f, 0.45f, 0.2f, 1.0f}, {2, 4, 2}, {4, 7, 4}, 1, kPlants}},
      .line_kinds = {{"building", {0.7f, 0.68f, 0.64f, 1.0f}, {12, 10, 14}, {18, 28, 20}, 3, 0},
                     {"building", {0.62f, 0.5f, 0.42f, 1.0f}, {12, 8, 14}, {16, 20, 18}, 2, 0},
                     {"building", {0.78f, 0.76f, 0.72f, 1.0f}, {14, 16, 14}, {20, 40, 20}, 1, 0}},
      .far_kinds = {{"tower", {0.55f, 0.58f, 0.62f, 1.0f}, {20, 60, 20}, {35, 140, 35}, 1, 0}},
      .horizon_kinds =
          {{"tower", {0.58f, 0.6f, 0.66f, 1.0f}, {30, 60, 30}, {60, 160, 60}, 2, 0},
           {"building", {0.6f, 0.6f, 0.64f, 1.0f}, {60, 25, 60}, {120, 45, 100}, 3, 0}},
      .near_per_chunk = 3,
      .line_per_chunk = 5,
      .far_per_chunk = 2,
  };
  // The day style must stay first, because StyleOfTheme falls back on the front entry. A sixth
  // style needs the array size raised here and in StyleOfTheme; with fewer than five the tail
  // would be filled with default styles.
  return {day, island, desert, snow, city};
}

}  // namespace

// The reference stays valid until the program ends. BuildThemeScene relies on this: its build
// steps capture the style by reference and run after that function has returned.
const ThemeStyle& StyleOfTheme(std::string_view scene) {
  // Being static, the table is built once, on the first call, and the language guards that step
  // against several threads arriving together.
  static const std::array<ThemeStyle, 5> styles = MakeStyles();
  for (const ThemeStyle& style : styles) {
    // An exact comparison, in which case and spaces count: "City theme" matches, "CityTheme" does
    // not.
    if (style.scene == scene) return style;
  }
  return styles.front();
}

// Works on a copy, so the shared style keeps its daytime values for the next scene. The fog
// distances are not touched and stay the theme's own at every hour.
WorldLight LightAt(const ThemeStyle& style, TimeOfDay time) {
  WorldLight light = style.light;
  if (time == TimeOfDay::kDay) return light;
  // Day has already returned, so whatever is not morning is lit as evening, including any value
  // later added to TimeOfDay.
  const bool morning = time == TimeOfDay::kMorning;
  // The angles are replaced, not blended, so the low sun stands in the same place in every theme.
  light.sun_angles_deg = {morning ? kMorningSunPitch_deg : kEveningSunPitch_deg,
                          morning ? kMorningSunYaw_deg : kEveningSunYaw_deg, 0.0f};
  // The theme's own sun colour is dropped here, while its strength still counts below: the
  // island's 1.1 becomes 1.1 * 0.95 = 1.045 in the morning and 0.99 in the evening.
  light.sun_color = morning ? Vec3(1.0f, 0.84f, 0.66f) : Vec3(1.0f, 0.6f, 0.34f);
  light.sun_intensity = style.light.sun_intensity * (morning ? 0.95f : 0.9f);
  // Six tenths of the way to the new tint, so that themes still differ. The day theme's red of 0.3
  // becomes 0.3 + (0.2 - 0.3) * 0.6 = 0.24 in the evening.
  light.sky_top = Mix(style.light.sky_top,
                      morning ? Vec3(0.42f, 0.52f, 0.78f) : Vec3(0.2f, 0.22f, 0.45f), 0.6f);
  // AddSkyAndGround uses this colour for the fog too, so both turn warm together and far hills
  // still melt into the sky. In the day theme's evening, blue falls from 0.93 to 0.93 + (0.35 -
  // 0.93) * 0.65 = 0.553.
  light.sky_horizon = Mix(style.light.sky_horizon,
                          morning ? Vec3(1.0f, 0.8f, 0.66f) : Vec3(0.98f, 0.55f, 0.35f), 0.65f);
  // With the sun this low, flat ground is lit mostly by the ambient light, so lowering these
  // targets darkens the whole scene. Snow in the evening goes from a blue of 0.55 to 0.55 + (0.36
  // - 0.55) * 0.6 = 0.436.
  light.ambient = Mix(style.light.ambient,
                      morning ? Vec3(0.42f, 0.38f, 0.4f) : Vec3(0.42f, 0.34f, 0.36f), 0.6f);
  return light;
}

}  // namespace sw
