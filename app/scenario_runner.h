#pragma once
// Plays a scenario's steps against a running engine through the same controls a player uses:
// touches on named UI elements or 3D objects, sliders, the back key, and commands through the
// click dispatcher. A step that cannot be carried out stops the run with an error naming it.

#include <functional>
#include <map>
#include <string>

#include "app/run_report.h"
#include "app/scenario.h"
#include "platform/core/math.h"

namespace sw {
class Engine;
}

namespace app {

class ScenarioRunner {
 public:
  using CommandHandler = std::function<void(const std::string&)>;
  using AutopilotSwitch = std::function<void(bool on)>;

  ScenarioRunner(sw::Engine& engine, float frame_s, RunReport& report);

  void SetCommandHandler(CommandHandler handler) { command_ = std::move(handler); }
  void SetAutopilotSwitch(AutopilotSwitch toggle) { autopilot_ = std::move(toggle); }

  // Runs every step; false (with the report's error set) when a step was impossible.
  bool Run(const std::vector<Step>& steps);

 private:
  struct Held {
    int touch_id;
    sw::Vec2 position;
  };

  void RunStep(const Step& step);
  void Frames(int count);
  void WaitFor(double seconds);
  sw::Vec2 PointOf(const std::string& name);
  void Press(const std::string& name, sw::Vec2 position);
  void Release(const std::string& name);
  void MoveSlider(const SliderStep& step);
  void RunUntil(const UntilStep& step);
  bool ConditionsHold(const nlohmann::json& conditions);

  sw::Engine* engine_;
  float frame_s_;
  RunReport* report_;
  CommandHandler command_;
  AutopilotSwitch autopilot_;
  std::map<std::string, Held> held_;
  int next_touch_id_ = 1;  // 0 is the raw first touch
};

// A step that cannot be carried out in the running game.
class StepError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace app
