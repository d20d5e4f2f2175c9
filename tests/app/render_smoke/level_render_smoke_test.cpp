// Shipped levels played in a small window by a scenario, with screenshots of the opening tour, of
// driving in the free-hand view and in the driver's view, and of the first station stop, each
// checked by its pixels: not blank, and a scene rather than a plain sky. Drawing a level to its
// first stop is dear, so the levels drawn are the first of each world and three with sights of
// their own; every level's viewpoints are checked for a clear sight of the track headless
// (tour_view_test). The levels play a few at a time, each in a process of its own, on the
// display this test runs on. The menu, the
// first screen a player sees, is checked alike during its intro and once its page is up.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/render_smoke/smoke_run.h"

namespace {

using nlohmann::json;
using sw::test::Load;
using sw::test::Picture;
using sw::test::Played;
using sw::test::PlayScenario;

const std::filesystem::path kOutput = STEELWAY_TEST_OUTPUT_DIR;
constexpr int kWidth = 640;
constexpr int kHeight = 360;
// Every frame is drawn, so fewer of them keep the run short; the autopilot drives and stops at
// 20 frames a second as it does at 60.
constexpr double kFrame_s = 0.05;

struct Moment {
  const char* name;
  const char* game_state;
  const char* camera_mode;  // nullptr: whichever the game chose
};
constexpr std::array<Moment, 4> kMoments{{{"tour", "InitialDelay", "InitialView"},
                                          {"freehand", "GamePlay", "FreeHandView"},
                                          {"driver", "GamePlay", "DriverView"},
                                          {"station", "Station", nullptr}}};

// The first level of each world (desert 1, snow 2, the island 21, the city 31, the farmland 41);
// the first gate, the old long snow level and the busiest city view. A world's other levels draw
// with its scenery and materials, and every level's renderers are checked headless to name a
// registered mesh and texture (theme_scene_test).
constexpr std::array kDrawnLevels{1, 2, 6, 14, 21, 31, 39, 41};

std::vector<int> DrawnLevels() {
  std::vector<int> levels;
  const std::regex name(R"(level(\d+)\.json)");
  for (const auto& entry : std::filesystem::directory_iterator(STEELWAY_ASSETS_DIR "/levels")) {
    std::smatch match;
    const std::string file = entry.path().filename().string();
    if (!std::regex_match(file, match, name)) continue;
    const int level = std::stoi(match[1]);
    if (std::find(kDrawnLevels.begin(), kDrawnLevels.end(), level) != kDrawnLevels.end())
      levels.push_back(level);
  }
  std::sort(levels.begin(), levels.end());
  return levels;
}

std::filesystem::path Shot(int level, const std::string& moment) {
  return kOutput / ("level" + std::to_string(level) + "_" + moment + ".png");
}

// A snapshot and a screenshot at each moment, named alike.
json ScenarioFor(int level) {
  json steps = json::parse(R"([
    {"wait": 1.5}, {"snapshot": "tour"}, {"screenshot": "tour"},
    {"until": {"mGameState": "GamePlay"}, "timeout": 30},
    {"slider": "Accelerometer", "value": 0.5}, {"wait": 3},
    {"snapshot": "freehand"}, {"screenshot": "freehand"},
    {"tap": "CameraButton"}, {"wait": 1}, {"snapshot": "driver"}, {"screenshot": "driver"},
    {"release": "Accelerometer"}, {"autopilot": "on"},
    {"until": {"mGameState": "Station"}, "timeout": 600}, {"wait": 2},
    {"snapshot": "station"}, {"screenshot": "station"}
  ])");
  for (json& step : steps) {
    if (step.contains("screenshot")) step["screenshot"] = Shot(level, step["screenshot"]).string();
  }
  return {{"level", level}, {"train", 0}, {"steps", steps}};
}

// The level's scenario in a window, and headless for comparison.
struct LevelRuns {
  Played window;
  Played headless;
};

LevelRuns Play(int level) {
  const std::string stem = (kOutput / ("level" + std::to_string(level))).string();
  const std::string scenario = stem + "_scenario.json";
  std::ofstream(scenario) << ScenarioFor(level).dump(2);
  for (const Moment& moment : kMoments)
    std::filesystem::remove(Shot(level, moment.name));
  const std::string options = "--size " + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                              " --dt " + std::to_string(kFrame_s);
  return {PlayScenario(scenario, stem, options),
          PlayScenario(scenario, stem + "_headless", "--headless " + options)};
}

// What the checks read off a picture, over the middle of the screen that the HUD leaves clear
// (the UI scales with the window from its 1280x720 layout).
struct PixelStats {
  int colours = 0;             // distinct colours, at 4 bits a channel
  float off_row_share = 0.0f;  // pixels unlike their row's median: a sky is even along a row
  float luminance_sd = 0.0f;
};

struct Region {
  int x0, y0, x1, y1;
};
Region ClearOfHud(const Picture& p) {
  return {p.width * 16 / 100, p.height * 18 / 100, p.width * 74 / 100, p.height * 76 / 100};
}

float Difference(const std::array<float, 3>& a, const std::array<float, 3>& b) {
  return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

constexpr float kUnlike = 0.1f;

PixelStats Measure(const Picture& p) {
  const Region r = ClearOfHud(p);
  PixelStats stats;
  std::set<int> colours;
  int off_row = 0, count = 0;
  double sum = 0.0, sum_sq = 0.0;
  for (int y = r.y0; y < r.y1; ++y) {
    std::array<std::vector<float>, 3> channels;
    for (int x = r.x0; x < r.x1; ++x) {
      for (int c = 0; c < 3; ++c)
        channels[c].push_back(p.At(x, y)[c]);
    }
    std::array<float, 3> median{};
    for (int c = 0; c < 3; ++c) {
      auto middle = channels[c].begin() + static_cast<long>(channels[c].size() / 2);
      std::nth_element(channels[c].begin(), middle, channels[c].end());
      median[c] = *middle;
    }
    for (int x = r.x0; x < r.x1; ++x) {
      const auto& pixel = p.At(x, y);
      colours.insert(static_cast<int>(pixel[0] * 15.99f) << 8 |
                     static_cast<int>(pixel[1] * 15.99f) << 4 |
                     static_cast<int>(pixel[2] * 15.99f));
      if (Difference(pixel, median) > kUnlike) ++off_row;
      const double luminance = 0.2126 * pixel[0] + 0.7152 * pixel[1] + 0.0722 * pixel[2];
      sum += luminance;
      sum_sq += luminance * luminance;
      ++count;
    }
  }
  stats.colours = static_cast<int>(colours.size());
  stats.off_row_share = static_cast<float>(off_row) / static_cast<float>(count);
  const double mean = sum / count;
  stats.luminance_sd = static_cast<float>(std::sqrt(std::max(0.0, sum_sq / count - mean * mean)));
  return stats;
}

// The share of the clear middle where two pictures differ.
float ChangedShare(const Picture& a, const Picture& b) {
  const Region r = ClearOfHud(a);
  int changed = 0, count = 0;
  for (int y = r.y0; y < r.y1; ++y) {
    for (int x = r.x0; x < r.x1; ++x, ++count) {
      if (Difference(a.At(x, y), b.At(x, y)) > kUnlike) ++changed;
    }
  }
  return static_cast<float>(changed) / static_cast<float>(count);
}

// Not blank, and a scene rather than a plain sky.
void ExpectAScene(const std::filesystem::path& path, const Picture& picture) {
  const PixelStats stats = Measure(picture);
  const std::string seen = path.string() + ": " + std::to_string(stats.colours) + " colours, " +
                           std::to_string(stats.off_row_share * 100) +
                           "% unlike their row, luminance sd " + std::to_string(stats.luminance_sd);
  EXPECT_GE(stats.colours, 24) << seen;
  EXPECT_GE(stats.off_row_share, 0.02f) << seen;
  EXPECT_GE(stats.luminance_sd, 0.04f) << seen;
}

std::map<int, LevelRuns>& Runs() {
  static std::map<int, LevelRuns> runs;
  return runs;
}

class LevelRender : public testing::TestWithParam<int> {
 public:
  // A level plays in two processes at once; a few levels at a time keep the machine's cores busy
  // without fifty games sharing them (and their memory).
  static void SetUpTestSuite() {
    const size_t at_once = std::max(2u, std::thread::hardware_concurrency() / 2);
    std::deque<std::pair<int, std::future<LevelRuns>>> running;
    for (int level : DrawnLevels()) {
      if (running.size() >= at_once) {
        Runs()[running.front().first] = running.front().second.get();
        running.pop_front();
      }
      running.emplace_back(level, std::async(std::launch::async, Play, level));
    }
    for (auto& [level, run] : running)
      Runs()[level] = run.get();
  }
};

TEST_P(LevelRender, EveryMomentDrawsAScene) {
  const int level = GetParam();
  const Played& run = Runs().at(level).window;
  ASSERT_EQ(run.exit_code, 0) << run.log;
  ASSERT_TRUE(run.report.is_object()) << run.log;
  ASSERT_TRUE(run.report.value("ok", false)) << run.report.value("error", "");
  const json snapshots = run.report.value("snapshots", json::array());
  ASSERT_EQ(snapshots.size(), kMoments.size());

  std::map<std::string, Picture> pictures;
  for (size_t i = 0; i < kMoments.size(); ++i) {
    const Moment& moment = kMoments[i];
    SCOPED_TRACE(moment.name);
    const json& globals = snapshots[i].at("globals");
    ASSERT_EQ(snapshots[i].at("label"), moment.name);
    EXPECT_EQ(globals.at("mGameState"), moment.game_state);
    if (moment.camera_mode) {
      EXPECT_EQ(globals.at("mCameraMode"), moment.camera_mode);
    }

    const std::filesystem::path path = Shot(level, moment.name);
    std::optional<Picture> picture = Load(path);
    ASSERT_TRUE(picture) << "no picture at " << path;
    ASSERT_EQ(picture->width, kWidth);
    ASSERT_EQ(picture->height, kHeight);
    ExpectAScene(path, *picture);
    pictures[moment.name] = std::move(*picture);
  }
  // The camera button changed what is drawn.
  EXPECT_GE(ChangedShare(pictures["freehand"], pictures["driver"]), 0.25f);
}

// Frames of a fixed length and the same screen size make the window's run the headless one,
// moment for moment.
TEST_P(LevelRender, TheWindowPlaysTheScenarioAsHeadless) {
  const LevelRuns& runs = Runs().at(GetParam());
  ASSERT_EQ(runs.window.exit_code, 0) << runs.window.log;
  ASSERT_EQ(runs.headless.exit_code, 0) << runs.headless.log;
  const json window = runs.window.report.value("snapshots", json::array());
  const json headless = runs.headless.report.value("snapshots", json::array());
  ASSERT_EQ(window.size(), headless.size());
  for (size_t i = 0; i < window.size(); ++i) {
    for (const auto& [key, value] : window[i].items()) {
      EXPECT_EQ(value, headless[i].value(key, json())) << window[i]["label"] << ": " << key;
    }
  }
}

TEST(MenuRender, TheDioramaDrawsDuringTheIntroAndUnderThePage) {
  const std::string stem = (kOutput / "menu").string();
  const std::array<std::string, 2> moments{"intro", "page"};
  json steps = json::parse(R"([
    {"wait": 1.5}, {"screenshot": "intro"},
    {"until": {"mMenuState": "Menu"}, "timeout": 10}, {"screenshot": "page"}
  ])");
  for (json& step : steps) {
    if (step.contains("screenshot"))
      step["screenshot"] = stem + "_" + step["screenshot"].get<std::string>() + ".png";
  }
  for (const std::string& moment : moments)
    std::filesystem::remove(stem + "_" + moment + ".png");
  const std::string scenario = stem + "_scenario.json";
  std::ofstream(scenario) << json{{"scene", "MenuScene"}, {"steps", steps}}.dump(2);
  const Played run =
      PlayScenario(scenario, stem,
                   "--size " + std::to_string(kWidth) + "x" + std::to_string(kHeight) + " --dt " +
                       std::to_string(kFrame_s));
  ASSERT_EQ(run.exit_code, 0) << run.log;
  ASSERT_TRUE(run.report.value("ok", false)) << run.report.value("error", "");

  std::map<std::string, Picture> pictures;
  for (const std::string& moment : moments) {
    const std::filesystem::path path = stem + "_" + moment + ".png";
    std::optional<Picture> picture = Load(path);
    ASSERT_TRUE(picture) << "no picture at " << path;
    ExpectAScene(path, *picture);
    pictures[moment] = std::move(*picture);
  }
  // The camera came in from afar.
  EXPECT_GE(ChangedShare(pictures["intro"], pictures["page"]), 0.25f);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelRender, testing::ValuesIn(DrawnLevels()),
                         [](const testing::TestParamInfo<int>& info) {
                           return "level" + std::to_string(info.param);
                         });

}  // namespace
