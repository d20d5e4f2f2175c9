#pragma once
// The game in a window: the desktop backend, the save store in the user's data directory, and
// the game played until the window closes (or until a screenshot is taken). Or a scenario played
// in the window, with frames of the fixed length, as the headless runner plays it.

#include <optional>
#include <string>

#include "app/headless_run.h"
#include "platform/backend/desktop.h"

namespace app {

struct WindowArguments {
  sw::WindowOptions window;
  std::string screenshot;  // write a PNG of the frame at `at_s` and exit
  double at_s = 0.0;
  std::optional<double> seconds;
  bool size_given = false;  // --size: else the window opens as it was left  // the game ends after
                            // this long (none: when the window closes)
};

// Opens the window and plays from the start-up scene, or straight into `args.level`, until the
// window closes or `window.seconds` have passed. Returns an exit code as RunHeadless does.
int RunInWindow(const RunArguments& args, const WindowArguments& window);
// Plays `args.scenario` in a window of `window.window`'s size, frames of `args.dt` drawn one by
// one, and writes the report; screenshot steps save PNGs. The store is not the player's (as
// headless). Returns an exit code as RunScenarioFile does.
int RunScenarioInWindow(const RunArguments& args, const WindowArguments& window);

}  // namespace app
