// The gameplay HUD as drawn over each world, in a window: every text and icon must stand out
// from what is right around it on the screen, whatever the scene behind (snow, sand, grass,
// city, sky), and no two groups of the HUD may overlap on a 4:3 tablet, a 16:9 screen or a 20:9
// phone. Each run plays a short level of that world to its station, where the HUD shows its
// read-outs and the floating "Station Reached".

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/app/render_smoke/smoke_run.h"

namespace {

using nlohmann::json;
using sw::test::Picture;
using sw::test::Played;

const std::filesystem::path kOutput = STEELWAY_TEST_OUTPUT_DIR;
constexpr double kFrame_s = 0.05;
constexpr char kHud[] = "GamePlayUICanvas";

struct World {
  const char* name;
  const char* theme;
  int level;  // a level number that plays in that theme
  int width;
  int height;
};
// Every world small and quick; the snow, the brightest, also at the three shapes of screen.
const std::vector<World> kWorlds = {
    {"desert", "DesertTheme2_New", 3, 640, 360},
    {"snow", "snow_theme_new", 2, 640, 360},
    {"green_island", "GreenIland_theme", 21, 640, 360},
    {"city", "City theme", 31, 640, 360},
    {"day", "Daytheme", 41, 640, 360},
    {"snow_4x3", "snow_theme_new", 2, 1024, 768},
    {"snow_16x9", "snow_theme_new", 2, 1280, 720},
    {"snow_20x9", "snow_theme_new", 2, 2400, 1080},
};

std::string Stem(const World& world) {
  return (kOutput / ("hud_" + std::string(world.name))).string();
}

// A straight run to one station, in the world's theme.
json LevelFor(const World& world) {
  return {{"format", "steelway-level"},
          {"version", 1},
          {"title", "HUD check"},
          {"theme", world.theme},
          {"level_data",
           {{"mi_Level", world.level},
            {"mi_NoOfStops", 1},
            {"mf_TimeInSec", {90}},
            {"_iMaximumRewards", 150},
            {"_iMaximumXPToGainForRewards", 20}}},
          {"route",
           {{"start", {{"position", {0, 0, 0}}, {"heading_deg", 0}}},
            {"pieces", {{{"straight", {{"length_m", 400}}}}}}}},
          {"events",
           {{{"at_m", 20}, {"speed_limit", {{"limit", 30}}}},
            {{"at_m", 120},
             {"station", {{"zone_length_m", 50}, {"side", "left"}, {"platform_length_m", 70}}}}}}};
}

Played Play(const World& world) {
  const std::string stem = Stem(world);
  std::ofstream(stem + "_level.json") << LevelFor(world).dump(2);
  const json scenario = {{"level", world.level},
                         {"train", 0},
                         {"steps",
                          {{{"until", {{"mGameState", "GamePlay"}}}, {"timeout", 30}},
                           {{"autopilot", "on"}},
                           {{"until", {{"mGameState", "Station"}}}, {"timeout", 120}},
                           {{"frames", 2}},
                           {{"snapshot", "station"}},
                           {{"screenshot", stem + ".png"}}}}};
  std::ofstream(stem + "_scenario.json") << scenario.dump(2);
  std::filesystem::remove(stem + ".png");
  return sw::test::PlayScenario(
      stem + "_scenario.json", stem,
      "--level-file " + stem + "_level.json --size " + std::to_string(world.width) + "x" +
          std::to_string(world.height) + " --dt " + std::to_string(kFrame_s));
}

std::map<std::string, Played>& Runs() {
  static std::map<std::string, Played> runs;
  return runs;
}

using Rgb = std::array<float, 3>;

float Linear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float Luminance(const Rgb& c) {
  return 0.2126f * Linear(c[0]) + 0.7152f * Linear(c[1]) + 0.0722f * Linear(c[2]);
}
float Contrast(float a, float b) {
  return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

// The HUD's texts and icons as the report lists them: visible, on the HUD, drawn at full
// strength. The dim rest state of a cue and the empty star slots are meant to recede.
struct Ink {
  std::string name;
  Rgb color;
  std::array<float, 4> rect;  // pixels, origin bottom left
};

std::vector<Ink> InkOf(const json& snapshot) {
  std::vector<Ink> inks;
  for (const json& e : snapshot.at("ui")) {
    const std::string name = e.at("name");
    const std::string path = e.at("path");
    if (!e.at("visible").get<bool>() || !path.starts_with(std::string(kHud) + "/")) continue;
    if (!e.contains("color") || e.at("color")[3].get<float>() < 0.8f) continue;
    const bool text = e.contains("text") && !e.at("text").get<std::string>().empty();
    const bool icon =
        name.ends_with("Icon") || name.starts_with("Star") || name.starts_with("DirectionArrow");
    if (!text && !icon) continue;
    if (name.starts_with("StarSlot")) continue;
    inks.push_back({name,
                    {e["color"][0], e["color"][1], e["color"][2]},
                    {e["rect"][0], e["rect"][1], e["rect"][2], e["rect"][3]}});
  }
  return inks;
}

// For every pixel drawn in the element's own colour near its edge, the most contrasting pixel
// within three pixels of it that is not: against the element's plate or outline this is high;
// on a bare scene it is the scene's own, about the same as the ink on snow. Returns the median
// over the element's edge pixels, and how many there were.
std::pair<float, int> LocalContrast(const Picture& p, const Ink& ink) {
  constexpr float kSameColour = 0.12f;
  constexpr int kReach = 3;
  const int x0 = std::max(0, static_cast<int>(ink.rect[0]));
  const int x1 = std::min(p.width, static_cast<int>(std::ceil(ink.rect[2])));
  // Screen rects count rows from the bottom; the picture from the top.
  const int y0 = std::max(0, p.height - static_cast<int>(std::ceil(ink.rect[3])));
  const int y1 = std::min(p.height, p.height - static_cast<int>(ink.rect[1]));
  const auto is_ink = [&](const Rgb& c) {
    return std::max({std::abs(c[0] - ink.color[0]), std::abs(c[1] - ink.color[1]),
                     std::abs(c[2] - ink.color[2])}) < kSameColour;
  };
  const float ink_luminance = Luminance(ink.color);
  std::vector<float> contrasts;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (!is_ink(p.At(x, y))) continue;
      float best = 0.0f;  // none: inside the shape, where there is no edge to see
      for (int dy = -kReach; dy <= kReach; ++dy) {
        for (int dx = -kReach; dx <= kReach; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= p.width || ny >= p.height) continue;
          const Rgb& n = p.At(nx, ny);
          if (!is_ink(n)) best = std::max(best, Contrast(ink_luminance, Luminance(n)));
        }
      }
      if (best > 0.0f) contrasts.push_back(best);
    }
  }
  if (contrasts.empty()) return {0.0f, 0};
  auto middle = contrasts.begin() + static_cast<long>(contrasts.size() / 2);
  std::nth_element(contrasts.begin(), middle, contrasts.end());
  return {*middle, static_cast<int>(contrasts.size())};
}

bool Overlap(const json& a, const json& b) {
  return a[0].get<float>() < b[2].get<float>() && b[0].get<float>() < a[2].get<float>() &&
         a[1].get<float>() < b[3].get<float>() && b[1].get<float>() < a[3].get<float>();
}

class HudRender : public testing::TestWithParam<World> {
 public:
  static void SetUpTestSuite() {
    std::map<std::string, std::future<Played>> running;
    for (const World& world : kWorlds)
      running[world.name] = std::async(std::launch::async, Play, world);
    for (auto& [name, run] : running)
      Runs()[name] = run.get();
  }

 protected:
  // The station snapshot and its picture.
  void Look(json& snapshot, Picture& picture) {
    const World& world = GetParam();
    const Played& run = Runs().at(world.name);
    ASSERT_EQ(run.exit_code, 0) << run.log;
    ASSERT_TRUE(run.report.value("ok", false)) << run.report.value("error", "");
    const json snapshots = run.report.value("snapshots", json::array());
    ASSERT_EQ(snapshots.size(), 1u);
    snapshot = snapshots[0];
    std::optional<Picture> loaded = sw::test::Load(Stem(world) + ".png");
    ASSERT_TRUE(loaded) << "no picture at " << Stem(world) << ".png";
    ASSERT_EQ(loaded->width, world.width);
    picture = std::move(*loaded);
  }
};

// 3:1, the least for large text and for icons.
constexpr float kLeastContrast = 3.0f;

TEST_P(HudRender, EveryTextAndIconStandsOutFromWhatIsAroundIt) {
  json snapshot;
  Picture picture;
  ASSERT_NO_FATAL_FAILURE(Look(snapshot, picture));
  const std::vector<Ink> inks = InkOf(snapshot);
  std::vector<std::string> names;
  for (const Ink& ink : inks)
    names.push_back(ink.name);
  for (const char* expected :
       {"PauseButtonIcon", "CameraButtonIcon", "LightIcon", "HornIcon", "TimerText", "SpeedText",
        "SpeedUnit", "MaxSpeedText", "XPGained", "WarningText"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
  }
  for (const Ink& ink : inks) {
    const auto [contrast, pixels] = LocalContrast(picture, ink);
    EXPECT_GT(pixels, 0) << ink.name << " is not drawn in its colour";
    EXPECT_GE(contrast, kLeastContrast) << ink.name << " over " << GetParam().name;
  }
}

TEST_P(HudRender, NoTwoGroupsOfTheHudOverlap) {
  json snapshot;
  Picture picture;
  ASSERT_NO_FATAL_FAILURE(Look(snapshot, picture));
  std::vector<json> groups;
  for (const json& e : snapshot.at("ui")) {
    const std::string path = e.at("path");
    if (e.at("visible").get<bool>() &&
        path == std::string(kHud) + "/" + e.at("name").get<std::string>())
      groups.push_back(e);
  }
  ASSERT_GT(groups.size(), 8u);
  for (size_t i = 0; i < groups.size(); ++i) {
    for (size_t j = i + 1; j < groups.size(); ++j) {
      EXPECT_FALSE(Overlap(groups[i]["rect"], groups[j]["rect"]))
          << groups[i]["name"] << " and " << groups[j]["name"];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Worlds, HudRender, testing::ValuesIn(kWorlds),
                         [](const testing::TestParamInfo<World>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
