/*
 * Runs the game without a window, either from a scenario file or for a set number of seconds, and
 * turns the outcome into an exit code. Both entry points own their engine and set its screen size
 * before anything is built on it.
 */
#include "app/headless_run.h"

#include <iostream>

#include "app/autopilot.h"
#include "app/game_setup.h"
#include "app/scenario_play.h"
#include "platform/engine/engine.h"
#include "platform/services/services.h"

namespace app {

// A level of 0 or below means none was asked for, so StartGame falls back to the start-up scene.
std::optional<int> LevelOption(const RunArguments& args) {
  if (args.level > 0) return args.level;
  return std::nullopt;
}

int RunScenarioFile(const RunArguments& args) {
  try {
    sw::Engine engine;
    engine.GetInput().SetScreenSize(args.screen_size_px);
    return PlayScenario(engine, args, ScenarioHost{});
  } catch (const std::exception& error) {
    std::cerr << "steelway: internal error: " << error.what() << "\n";
    return kExitInternal;
  }
}

int RunHeadless(const RunArguments& args) {
  try {
    sw::Engine engine;
    engine.GetInput().SetScreenSize(args.screen_size_px);
    const auto levels = SetUpGame(engine, OptionsFrom(args));
    AddKeyboardDriver(engine);
    AddGamepadDriver(engine);
    AddAutopilot(engine, levels).SetActive(args.autopilot);
    StartGame(engine, *levels,
              {.level = LevelOption(args), .train = args.train, .scene = std::nullopt});
    sw::HeadlessBackend backend(engine, args.dt);
    // One frame at a time, so a quit request ends the run after the frame that made it. With a dt
    // of 0.02, one second takes about 50 frames; a limit of 0 runs none.
    while (engine.Time().UnscaledTime() < args.seconds && !engine.Platform().QuitRequested()) {
      backend.RunFrames(1);
    }
    return kExitOk;
  } catch (const std::invalid_argument& error) {
    // This handler has to precede the std::exception one, which would otherwise catch refused
    // input as an internal error.
    std::cerr << "steelway: " << error.what() << "\n";
    return kExitBadScenario;
  } catch (const std::exception& error) {
    std::cerr << "steelway: internal error: " << error.what() << "\n";
    return kExitInternal;
  }
}

}  // namespace app
