/*
 * Takes one scenario file from reading to report. PlayScenario parses the text, sets up the game
 * and its drivers, applies prefs and globals, starts the game and lets ScenarioRunner play the
 * steps. Its returns go through Finish, so a scenario refused early still leaves a report with its
 * error when a path is given.
 */
#include "app/scenario_play.h"

#include <fstream>
#include <iostream>

#include "app/autopilot.h"
#include "app/keyboard_driver.h"
#include "app/run_report.h"
#include "app/scenario.h"
#include "game/frontend/click_event_manager.h"
#include "platform/engine/engine.h"

namespace app {
namespace {

// A command goes where a bound button would send it: through the front end's click dispatcher.
void DispatchCommand(const std::string& name) {
  game::ClickEventManager::CheckGUIClick(name);
}

// Writes the report; a report that cannot be written is an internal error.
int Finish(const RunReport& report, const std::string& path, int code) {
  if (path.empty()) return code;
  std::ofstream out(path);
  out << report.ToJson().dump(2) << "\n";
  // A stream that failed to open stays failed through the write, so this test covers that too. The
  // code passed in, even kExitOk, then gives way to kExitInternal.
  if (!out) {
    std::cerr << "steelway: cannot write the report to " << path << "\n";
    return kExitInternal;
  }
  return code;
}

}  // namespace

GameOptions OptionsFrom(const RunArguments& args) {
  GameOptions options;
  options.assets_dir = args.assets_dir;
  if (!args.data_dir.empty()) options.data_dir = args.data_dir;
  options.show_fps = args.show_fps;
  for (const std::string& file : args.level_files)
    options.level_files.emplace_back(file);
  return options;
}

int PlayScenario(sw::Engine& engine, const RunArguments& args, const ScenarioHost& host) {
  // Made before the set-up so that events from it are recorded as well.
  RunReport report(engine);
  auto fail = [&](const std::string& error) {
    std::cerr << "steelway: " << args.scenario << ": " << error << "\n";
    report.Fail(error);
    return Finish(report, args.report, kExitBadScenario);
  };
  std::ifstream in(args.scenario, std::ios::binary);
  std::string text;
  // One byte past the limit is enough to know the file is too large.
  text.resize(kMaxScenarioBytes + 1);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer sets both the fail and the eof flag, which is the normal case;
  // failing without eof, as for a missing file, is an error.
  if (in.bad() || (!in && !in.eof())) return fail("cannot be read");
  text.resize(static_cast<size_t>(in.gcount()));
  Scenario scenario;
  Autopilot* autopilot = nullptr;
  try {
    // Parsing comes before the set-up, so a malformed scenario never touches the engine.
    scenario = ParseScenarioText(text);
    const auto levels = SetUpGame(engine, OptionsFrom(args));
    AddKeyboardDriver(engine).SetPausesOnFocusLoss(false);
    AddGamepadDriver(engine);
    autopilot = &AddAutopilot(engine, levels);
    autopilot->SetActive(args.autopilot);
    ApplyPrefs(engine, scenario.prefs);
    ApplyGlobals(scenario.globals);
    StartGame(
        engine, *levels,
        {.level = scenario.level, .train = scenario.train.value_or(0), .scene = scenario.scene});
  } catch (const ScenarioError& error) {
    return fail(error.what());
  } catch (const std::invalid_argument& error) {
    return fail(error.what());
  }
  ScenarioRunner runner(engine, args.dt, report);
  runner.SetCommandHandler(DispatchCommand);
  runner.SetAutopilotSwitch([autopilot](bool on) { autopilot->SetActive(on); });
  runner.SetFrameRunner(host.run_frame);
  runner.SetScreenshotTaker(host.screenshot);
  if (!runner.Run(scenario.steps)) {
    // The runner has stored the failed step's message in the report, so it is read back from
    // there.
    std::cerr << "steelway: " << args.scenario << ": " << report.ToJson().value("error", "")
              << "\n";
    return Finish(report, args.report, kExitBadScenario);
  }
  return Finish(report, args.report, kExitOk);
}

}  // namespace app
