#pragma once
// A scenario file played on an engine whose backend is in place, with its report written:
// shared by the headless runner and the window, which differ only in how a frame runs and
// whether a screenshot can be taken. The save store is never the player's: `--data-dir`, or a
// fresh one in memory.

#include "app/game_setup.h"
#include "app/headless_run.h"
#include "app/scenario_runner.h"

namespace app {

struct ScenarioHost {
  ScenarioRunner::FrameRunner run_frame;       // empty: Engine::RunFrame (headless)
  ScenarioRunner::ScreenshotTaker screenshot;  // empty: screenshot steps are skipped
};

// Where the game's data and store live for a run that is not the player's own game.
GameOptions OptionsFrom(const RunArguments& args);

// Plays `args.scenario` and writes the report to `args.report` (when given). Returns
// kExitOk or kExitBadScenario; errors of the game itself propagate as exceptions.
int PlayScenario(sw::Engine& engine, const RunArguments& args, const ScenarioHost& host);

}  // namespace app
