#pragma once
// Plays a scenario's steps against a running engine through the same controls a player uses:
// touches on named UI elements or 3D objects, sliders, keys, the back key, and commands through
// the click dispatcher. A step that cannot be carried out stops the run with an error naming it.
// Frames are the engine's own by default (headless); a window hands in its frame loop and its
// screenshots.

#include <functional>
#include <optional>
#include <string>

#include "app/hud_control_driver.h"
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
  // Runs one frame of `frame_s`; may throw StepError (say, when the window was closed).
  using FrameRunner = std::function<void(float frame_s)>;
  // Writes a PNG of the current frame to `path`; throws StepError when it cannot.
  using ScreenshotTaker = std::function<void(const std::string& path)>;

  ScenarioRunner(sw::Engine& engine, float frame_s, RunReport& report);

  void SetCommandHandler(CommandHandler handler) { command_ = std::move(handler); }
  void SetAutopilotSwitch(AutopilotSwitch toggle) { autopilot_ = std::move(toggle); }
  // Default: Engine::RunFrame.
  void SetFrameRunner(FrameRunner run) { run_frame_ = std::move(run); }
  // Without one (headless), screenshot steps are skipped with a report event.
  void SetScreenshotTaker(ScreenshotTaker take) { screenshot_ = std::move(take); }

  // Runs every step; false (with the report's error set) when a step was impossible.
  bool Run(const std::vector<Step>& steps);

 private:
  void RunStep(const Step& step);
  void RunFrame();
  void Frames(int count);
  void WaitFor(double seconds);
  sw::Vec2 PointOf(const std::string& name);
  void Press(const std::string& name, std::optional<sw::Vec2> position = std::nullopt);
  void Release(const std::string& name);
  void RawTouch(const TouchStep& step);
  void MoveSlider(const SliderStep& step);
  void Drag(const DragStep& step);
  void PressKey(const KeyStep& step);
  void TakeScreenshot(const std::string& path);
  void RunUntil(const UntilStep& step);
  bool ConditionsHold(const nlohmann::json& conditions);

  sw::Engine* engine_;
  float frame_s_;
  RunReport* report_;
  CommandHandler command_;
  AutopilotSwitch autopilot_;
  FrameRunner run_frame_;
  ScreenshotTaker screenshot_;
  HudControlDriver controls_;
};

// A step that cannot be carried out in the running game.
class StepError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace app
