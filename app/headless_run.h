#pragma once
// The headless runs of the game: a scenario with its report, or the game played for a while
// (from the start-up scene, or straight into a level).

#include <optional>
#include <string>
#include <vector>

#include "platform/backend/headless.h"
#include "platform/input/input.h"

namespace app {

inline constexpr int kExitOk = 0;
inline constexpr int kExitInternal = 1;
inline constexpr int kExitBadScenario = 2;

struct RunArguments {
  std::string scenario;
  std::string report;
  std::string data_dir;
  std::string assets_dir;
  float dt = sw::HeadlessBackend::kDefaultFrame_s;
  double seconds = 60.0;
  std::vector<std::string> level_files;
  int level = 0;  // 0: no --level, the game starts at the start-up scene
  int train = 0;
  bool autopilot = false;  // drive from the start
  bool show_fps = false;
  // The screen the UI lays out for when headless (a window has its own).
  sw::Vec2 screen_size_px = sw::Input::kDefaultScreenSize;
};

// The --level shortcut, when given.
std::optional<int> LevelOption(const RunArguments& args);

// Plays `args.scenario` headless and writes the report to `args.report` (when given), whatever
// happened.
// Returns 0 when the scenario ran, 2 for a malformed scenario or an impossible step, 1 for an
// internal error.
int RunScenarioFile(const RunArguments& args);
// Starts `args.level` (or the start-up scene) and runs for `args.seconds` or until the game
// quits.
int RunHeadless(const RunArguments& args);

}  // namespace app
