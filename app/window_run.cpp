#include "app/window_run.h"

#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>

#include "app/autopilot.h"
#include "app/game_setup.h"
#include "app/scenario_play.h"
#include "content/hud/message_scene.h"
#include "platform/engine/engine.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/services/services.h"
#include "platform/storage/save_store.h"

namespace app {
namespace {

constexpr char kCannotStartTitle[] = "Steelway cannot start";
// The window's last place and size, in the save store.
constexpr char kWindowX[] = "WindowX";
constexpr char kWindowY[] = "WindowY";
constexpr char kWindowWidth[] = "WindowWidth";
constexpr char kWindowHeight[] = "WindowHeight";

// The backend comes first: it brings the sound device, which must be in place before any scene
// makes sound sources. `set_up` runs while the window opens (see DesktopBackend::Open).
std::unique_ptr<sw::DesktopBackend> OpenWindow(sw::Engine& engine, const RunArguments& args,
                                               sw::WindowOptions options,
                                               const std::function<void()>& set_up = {}) {
  options.font_path =
      (std::filesystem::path(args.assets_dir) / "fonts" / "DejaVuSans.ttf").string();
  std::unique_ptr<sw::DesktopBackend> backend = sw::DesktopBackend::Open(engine, options, set_up);
  if (!backend) std::cerr << "steelway: no window could be opened (try --headless)\n";
  return backend;
}

}  // namespace

int RunInWindow(const RunArguments& args, const WindowArguments& window) {
  try {
    sw::Engine engine;
    sw::WindowOptions options = window.window;
    if (!window.screenshot.empty() && options.fixed_frame_s <= 0.0f)
      options.fixed_frame_s = args.dt;
    std::optional<std::string> cannot_start;
    std::unique_ptr<sw::DesktopBackend> backend = OpenWindow(engine, args, options, [&] {
      try {
        GameOptions game = OptionsFrom(args);
        if (!game.data_dir) game.data_dir = sw::DesktopBackend::UserDataDirectory();
        const auto levels = SetUpGame(engine, game);
        AddKeyboardDriver(engine);
        AddGamepadDriver(engine);
        AddAutopilot(engine, levels).SetActive(args.autopilot);
        StartGame(engine, *levels,
                  {.level = LevelOption(args), .train = args.train, .scene = std::nullopt});
      } catch (const std::invalid_argument& error) {
        cannot_start = error.what();
      }
    });
    if (!backend) return kExitInternal;
    int code = kExitOk;
    if (cannot_start) {
      // The window shows why there is no game, until it is closed or Escape quits.
      std::cerr << "steelway: " << *cannot_start << "\n";
      sw::RegisterMessageScene(engine, kCannotStartTitle, *cannot_start);
      engine.LoadSceneNow(sw::kMessageSceneName);
      code = kExitBadScenario;
    }
    // The window as the player left it, unless a size was asked for.
    const auto& store = engine.Store();
    if (!window.size_given && store.HasKey(kWindowWidth)) {
      backend->SetWindowRect({store.GetInt(kWindowX), store.GetInt(kWindowY),
                              store.GetInt(kWindowWidth), store.GetInt(kWindowHeight)});
    }
    const bool on_message = code != kExitOk;
    if (window.screenshot.empty()) {
      backend->Run([&](sw::Engine& e) {
        return (on_message && e.GetInput().BackPressed()) ||
               (window.seconds && e.Time().UnscaledTime() >= *window.seconds);
      });
      if (!backend->Fullscreen()) {
        const glm::ivec4 rect = backend->WindowRect();
        try {
          engine.Store().SetAll({{kWindowX, rect.x},
                                 {kWindowY, rect.y},
                                 {kWindowWidth, rect.z},
                                 {kWindowHeight, rect.w}});
        } catch (const sw::StorageError& error) {
          std::cerr << "steelway: the window's place is not kept: " << error.what() << "\n";
        }
      }
      std::cout << "steelway: " << backend->FrameCount() << " frames in "
                << engine.Time().UnscaledTime() << " s\n";
      // What the graphics preset left of the window for the scene, for a slow machine's player.
      if (const glm::ivec2 scene = backend->Renderer().Stats().scene_px; scene.x > 0) {
        const glm::ivec2 drawable = backend->DrawableSize();
        std::cout << "steelway: the scene drawn at " << scene.x << "x" << scene.y << " in "
                  << drawable.x << "x" << drawable.y << "\n";
      }
      return code;
    }
    backend->Run([&](sw::Engine& e) { return e.Time().UnscaledTime() >= window.at_s; });
    if (!backend->SaveScreenshot(window.screenshot)) {
      std::cerr << "steelway: cannot write the screenshot to " << window.screenshot << "\n";
      return kExitInternal;
    }
    return code;
  } catch (const std::exception& error) {
    std::cerr << "steelway: internal error: " << error.what() << "\n";
    return kExitInternal;
  }
}

int RunScenarioInWindow(const RunArguments& args, const WindowArguments& window) {
  try {
    sw::Engine engine;
    sw::WindowOptions options = window.window;
    options.fixed_frame_s = args.dt;
    options.vsync = false;  // frames follow as fast as they draw; the clock is the fixed one
    std::unique_ptr<sw::DesktopBackend> backend = OpenWindow(engine, args, options);
    if (!backend) return kExitInternal;
    // As headless: a scenario opens no web pages, and a quit is only recorded.
    engine.SetServices(std::make_unique<sw::Services>());
    ScenarioHost host;
    host.run_frame = [&backend](float frame_s) {
      backend->RunFixedFrames(1, frame_s);
      if (backend->CloseRequested()) throw StepError("the window was closed");
    };
    host.screenshot = [&backend](const std::string& path) {
      if (!backend->SaveScreenshot(path)) throw StepError("cannot write a screenshot to " + path);
    };
    return PlayScenario(engine, args, host);
  } catch (const std::exception& error) {
    std::cerr << "steelway: internal error: " << error.what() << "\n";
    return kExitInternal;
  }
}

}  // namespace app
