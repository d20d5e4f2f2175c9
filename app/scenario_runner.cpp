/*
 * Plays parsed steps by feeding input to the engine and running frames in between. Run passes the
 * steps in order to RunStep, which picks the action by step type; touches go through `controls_`,
 * keys through the engine's input. Time advances in RunFrame, which the waiting helpers call in a
 * loop. A step that cannot be carried out throws StepError, which Run writes to the report before
 * it stops.
 */
#include "app/scenario_runner.h"

#include <algorithm>
#include <cmath>

#include "app/scenario_ads.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/render_world.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"

namespace app {
namespace {

// The keys under which the runner's own touches are held, apart from the controls' names.
constexpr char kRawTouch[] = " raw touch";
constexpr char kDragTouch[] = " drag";

}  // namespace

ScenarioRunner::ScenarioRunner(sw::Engine& engine, float frame_s, RunReport& report)
    : engine_(&engine), frame_s_(frame_s), report_(&report), controls_(engine) {}

bool ScenarioRunner::Run(const std::vector<Step>& steps) {
  for (size_t i = 0; i < steps.size(); ++i) {
    try {
      RunStep(steps[i]);
    } catch (const StepError& error) {
      report_->Fail("step " + std::to_string(i) + ": " + error.what());
      return false;
    }
  }
  return true;
}

// Frames must be run through here: calling the engine directly would skip both the pump of
// `controls_` and the host's own frame runner.
void ScenarioRunner::RunFrame() {
  controls_.Pump();
  if (run_frame_) {
    run_frame_(frame_s_);
  } else {
    engine_->RunFrame(frame_s_);
  }
}

void ScenarioRunner::Frames(int count) {
  for (int i = 0; i < count; ++i)
    RunFrame();
}

void ScenarioRunner::WaitFor(double seconds) {
  // The slack absorbs rounding in summed frame times: 0.1 added ten times gives
  // 0.9999999999999999, and a wait of 1 s would otherwise take an eleventh frame. A wait of 0 runs
  // no frame.
  const double end = engine_->Time().UnscaledTime() + seconds - 1e-9;
  while (engine_->Time().UnscaledTime() < end)
    RunFrame();
}

void ScenarioRunner::RunStep(const Step& step) {
  // The chain has no final else, so a step type added to the variant without a branch here
  // compiles and does nothing.
  std::visit(
      [&](const auto& s) {
        using S = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<S, WaitStep>) {
          WaitFor(s.seconds);
        } else if constexpr (std::is_same_v<S, FramesStep>) {
          Frames(s.count);
        } else if constexpr (std::is_same_v<S, TapStep>) {
          // Press and release each get a frame, so the game sees the touch down before it is gone.
          Press(s.name);
          Frames(1);
          Release(s.name);
          Frames(1);
        } else if constexpr (std::is_same_v<S, PressStep>) {
          Press(s.name);
          Frames(1);
        } else if constexpr (std::is_same_v<S, ReleaseStep>) {
          Release(s.name);
          Frames(1);
        } else if constexpr (std::is_same_v<S, SliderStep>) {
          MoveSlider(s);
        } else if constexpr (std::is_same_v<S, TouchStep>) {
          RawTouch(s);
          Frames(1);
        } else if constexpr (std::is_same_v<S, DragStep>) {
          Drag(s);
        } else if constexpr (std::is_same_v<S, KeyStep>) {
          PressKey(s);
        } else if constexpr (std::is_same_v<S, CommandStep>) {
          // A missing command or autopilot handler fails the step, while a missing screenshot
          // taker is only noted in the report.
          if (!command_) throw StepError("no click dispatcher to take \"" + s.name + "\"");
          command_(s.name);
          Frames(1);
        } else if constexpr (std::is_same_v<S, UntilStep>) {
          RunUntil(s);
        } else if constexpr (std::is_same_v<S, SnapshotStep>) {
          // No frame runs here, so the snapshot shows the state the previous step left.
          report_->AddSnapshot(s.label, s.objects);
        } else if constexpr (std::is_same_v<S, AutopilotStep>) {
          if (!autopilot_) throw StepError("there is no autopilot in this run");
          autopilot_(s.on);
        } else if constexpr (std::is_same_v<S, ScreenshotStep>) {
          TakeScreenshot(s.path);
        } else if constexpr (std::is_same_v<S, AdsStep>) {
          ScriptAds(*engine_, s);
        }
      },
      step);
}

// A visible UI element wins over a scene object of the same name; a hidden one is passed over and
// the object is tried. For an object the point is its position projected to the screen, whatever
// its size.
sw::Vec2 ScenarioRunner::PointOf(const std::string& name) {
  if (const auto element = engine_->Ui().FindTopmost(name); element && element->visible) {
    return element->screen_rect.Center();
  }
  const sw::SceneObject* object = engine_->Find(name);
  const sw::Camera* camera = engine_->Render().MainCamera();
  if (object && camera) {
    const sw::Vec2 screen = engine_->GetInput().ScreenSize();
    const sw::Vec3 point = camera->WorldToScreenPoint(object->Position(), screen);
    // z must be positive because a point behind the camera can still project to x and y within the
    // screen.
    if (point.z > 0 && point.x >= 0 && point.y >= 0 && point.x <= screen.x && point.y <= screen.y) {
      return {point.x, point.y};
    }
    throw StepError("\"" + name + "\" is not in the main camera's view");
  }
  throw StepError("no visible UI element or active object named \"" + name + "\"");
}

void ScenarioRunner::Drag(const DragStep& step) {
  controls_.Release(kDragTouch);
  controls_.PressAt(kDragTouch, step.from);
  RunFrame();
  // The small subtraction keeps float rounding from adding a frame: 0.5 s at 0.02f divides to
  // about 25.0000006, which would round up to 26 instead of 25. With 0 seconds the maximum leaves
  // one frame, which moves straight to the end.
  const int frames = std::max(1, static_cast<int>(std::ceil(step.seconds / frame_s_ - 1e-6)));
  for (int frame = 1; frame <= frames; ++frame) {
    // Counting from 1 makes the last fraction exactly 1, so the touch reaches `to` before it is
    // released. With 25 frames the first move covers 0.04 of the way.
    const float along = static_cast<float>(frame) / static_cast<float>(frames);
    controls_.MoveTo(kDragTouch, glm::mix(step.from, step.to, along));
    RunFrame();
  }
  controls_.Release(kDragTouch);
  RunFrame();
}

void ScenarioRunner::RawTouch(const TouchStep& step) {
  const sw::Vec2 at{step.x, step.y};
  // A second "began" while the touch is held moves it rather than pressing again.
  if (step.phase == "began" && !controls_.Holds(kRawTouch)) {
    controls_.PressAt(kRawTouch, at);
  } else if (step.phase == "began" || step.phase == "moved" || step.phase == "stationary") {
    controls_.MoveTo(kRawTouch, at);
  } else {
    controls_.Release(kRawTouch, at);
  }
}

// The touch is held under the control's name, so a later release needs no position. A given
// `position` skips the lookup by name.
void ScenarioRunner::Press(const std::string& name, std::optional<sw::Vec2> position) {
  if (controls_.Holds(name)) throw StepError("\"" + name + "\" is already held");
  controls_.PressAt(name, position ? *position : PointOf(name));
}

void ScenarioRunner::Release(const std::string& name) {
  if (!controls_.Release(name)) throw StepError("\"" + name + "\" is not held");
}

// The touch stays down afterwards: another step for the same slider drags on from there in one
// frame, and a "release" step with its name lets go.
void ScenarioRunner::MoveSlider(const SliderStep& step) {
  sw::Slider* slider = controls_.SliderNamed(step.name);
  if (!slider) throw StepError("no active slider named \"" + step.name + "\"");
  if (!controls_.Holds(step.name)) {
    // Pressed where the value will be, just inside the slider, so the value jumps there and not
    // through wherever the centre is; dragged onto its pixel in the next frame.
    if (!controls_.Press(step.name, slider->ScreenPointForValue(step.value)))
      throw StepError("slider \"" + step.name + "\" is hidden");
    Frames(1);
  }
  controls_.Slide(step.name, step.value);
  Frames(1);
}

void ScenarioRunner::PressKey(const KeyStep& step) {
  sw::Input& input = engine_->GetInput();
  if (!step.key) {
    input.FeedBack();
    Frames(1);
    return;
  }
  input.FeedKey(*step.key, true);
  // A hold of 0 needs its own frame, since WaitFor(0) runs none and the key would go down and up
  // unseen.
  if (step.hold_s > 0) {
    WaitFor(step.hold_s);
  } else {
    Frames(1);
  }
  input.FeedKey(*step.key, false);
  Frames(1);
}

void ScenarioRunner::TakeScreenshot(const std::string& path) {
  if (!screenshot_) {
    report_->AddEvent({{"type", "screenshot"}, {"path", path}, {"skipped", "no window"}});
    return;
  }
  screenshot_(path);
  report_->AddEvent({{"type", "screenshot"}, {"path", path}});
}

void ScenarioRunner::RunUntil(const UntilStep& step) {
  const double end = engine_->Time().UnscaledTime() + step.timeout_s;
  // Conditions are tested before the clock, so ones that already hold cost no frame and ones that
  // come true on the last frame still count.
  while (!ConditionsHold(step.conditions)) {
    if (engine_->Time().UnscaledTime() >= end) {
      throw StepError("until " + step.conditions.dump() + " did not hold within " +
                      std::to_string(step.timeout_s) + " s");
    }
    RunFrame();
  }
}

// Reads only the values the conditions name: this runs every frame of a wait.
bool ScenarioRunner::ConditionsHold(const nlohmann::json& conditions) {
  for (const auto& [key, expected] : conditions.items()) {
    if (key == "scene") {
      if (expected != engine_->ActiveScene().Name()) return false;
      continue;
    }
    const std::optional<nlohmann::json> value = GlobalJson(key);
    // Fails at once, as waiting could never make an unknown name hold.
    if (!value) throw StepError("until: no global field named \"" + key + "\"");
    // JSON equality compares numbers by value, so 1 matches 1.0, but the string "1" does not match
    // 1.
    if (*value != expected) return false;
  }
  return true;
}

}  // namespace app
