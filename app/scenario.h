#pragma once
// A scenario: what to put in the save store and the global state, where to start, and the steps
// to play. Parsing checks every step's shape, so a malformed scenario fails before it runs.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/input/input.h"
#include "platform/services/scripted_ad_provider.h"
#include "platform/services/services.h"

namespace app {

struct WaitStep {
  double seconds;
};
struct FramesStep {
  int count;
};
struct TapStep {
  std::string name;
};
struct PressStep {
  std::string name;
};
struct ReleaseStep {
  std::string name;
};
struct SliderStep {
  std::string name;
  float value;
};
struct TouchStep {
  std::string phase;  // began, moved, stationary, ended
  float x;
  float y;
};
// One touch pressed at `from`, moved in a straight line to `to` over `seconds` of frames, and
// let go there.
struct DragStep {
  sw::Vec2 from;
  sw::Vec2 to;
  double seconds;
};
struct KeyStep {
  std::optional<sw::Key> key;  // none: the platform back key
  double hold_s = 0.0;         // 0: down for one frame
};
struct CommandStep {
  std::string name;
};
struct UntilStep {
  nlohmann::json conditions;  // "scene" or a global field → expected value
  double timeout_s;
};
struct SnapshotStep {
  std::string label;
  std::vector<std::string> objects;
};
struct AutopilotStep {
  bool on;
};
struct ScreenshotStep {
  std::string path;
};
// Sets how the named ad providers fill from now on; the providers become scripted ones.
struct AdsStep {
  std::vector<std::pair<sw::AdNetwork, sw::AdFill>> fills;
};

using Step = std::variant<WaitStep, FramesStep, TapStep, PressStep, ReleaseStep, SliderStep,
                          TouchStep, DragStep, KeyStep, CommandStep, UntilStep, SnapshotStep,
                          AutopilotStep, ScreenshotStep, AdsStep>;

struct Scenario {
  nlohmann::json prefs = nlohmann::json::object();
  nlohmann::json globals = nlohmann::json::object();
  std::optional<std::string> scene;
  std::optional<int> level;
  std::optional<int> train;
  std::vector<Step> steps;
};

// Bounds on what a scenario may ask for, so that every run ends: no step waits or runs for more
// than an hour of frames.
inline constexpr int kFirstLevel = 1;
inline constexpr int kLastLevel = 50;
inline constexpr int kLastTrainIndex = 9;
inline constexpr int64_t kMaxFrames = 1000000;
inline constexpr double kMaxStepSeconds = 3600.0;
inline constexpr double kMaxSliderValue = 1e6;
inline constexpr double kMaxScreenCoordinate_px = 1e6;
inline constexpr size_t kMaxScenarioBytes = 4 << 20;
inline constexpr int kMaxScenarioDepth = 32;

// Throws ScenarioError naming the step's index (or the top-level key) and the fault; a number out
// of its range is named with the range.
Scenario ParseScenario(const nlohmann::json& document);
// The text of a scenario file; a syntax error is named by its line and column.
Scenario ParseScenarioText(std::string_view text);

class ScenarioError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace app
