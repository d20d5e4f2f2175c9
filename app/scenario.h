#pragma once
// A scenario: what to put in the save store and the global state, where to start, and the steps
// to play. Parsing checks every step's shape, so a malformed scenario fails before it runs.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/input/input.h"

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

using Step = std::variant<WaitStep, FramesStep, TapStep, PressStep, ReleaseStep, SliderStep,
                          TouchStep, DragStep, KeyStep, CommandStep, UntilStep, SnapshotStep,
                          AutopilotStep, ScreenshotStep>;

struct Scenario {
  nlohmann::json prefs = nlohmann::json::object();
  nlohmann::json globals = nlohmann::json::object();
  std::optional<std::string> scene;
  std::optional<int> level;
  std::optional<int> train;
  std::vector<Step> steps;
};

// Throws ScenarioError naming the step's index (or the top-level key) and the fault.
Scenario ParseScenario(const nlohmann::json& document);

class ScenarioError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace app
