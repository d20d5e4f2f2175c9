#include "app/window_run.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/autopilot.h"
#include "app/game_setup.h"
#include "platform/engine/engine.h"

namespace app {
namespace {

// $XDG_DATA_HOME/steelway, or ~/.local/share/steelway.
std::filesystem::path UserDataDirectory() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / "steelway";
  }
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "steelway";
}

}  // namespace

int RunInWindow(const RunArguments& args, const WindowArguments& window) {
  try {
    sw::Engine engine;
    sw::WindowOptions options = window.window;
    options.font_path =
        (std::filesystem::path(args.assets_dir) / "fonts" / "DejaVuSans.ttf").string();
    if (!window.screenshot.empty() && options.fixed_frame_s <= 0.0f)
      options.fixed_frame_s = args.dt;
    // The backend comes first: it brings the sound device, which must be in place before any
    // scene makes sound sources.
    std::unique_ptr<sw::DesktopBackend> backend = sw::DesktopBackend::Open(engine, options);
    if (!backend) {
      std::cerr << "steelway: no window could be opened (try --headless)\n";
      return kExitInternal;
    }
    GameOptions game;
    game.assets_dir = args.assets_dir;
    game.data_dir =
        args.data_dir.empty() ? UserDataDirectory() : std::filesystem::path(args.data_dir);
    for (const std::string& file : args.level_files)
      game.level_files.emplace_back(file);
    AddAutopilot(engine, SetUpGame(engine, game)).SetActive(args.autopilot);
    StartLevel(engine, args.level > 0 ? args.level : kFirstPlayableLevel, args.train);
    if (window.screenshot.empty()) {
      backend->Run();
      return kExitOk;
    }
    backend->Run([&](sw::Engine& e) { return e.Time().UnscaledTime() >= window.at_s; });
    if (!backend->SaveScreenshot(window.screenshot)) {
      std::cerr << "steelway: cannot write the screenshot to " << window.screenshot << "\n";
      return kExitInternal;
    }
    return kExitOk;
  } catch (const std::invalid_argument& error) {
    std::cerr << "steelway: " << error.what() << "\n";
    return kExitBadScenario;
  } catch (const std::exception& error) {
    std::cerr << "steelway: internal error: " << error.what() << "\n";
    return kExitInternal;
  }
}

}  // namespace app
