// The start-up and loading scenes: how long each takes to build, and the frames of the loading
// screen while the heaviest theme scene (the desert scene, built for level 5) loads behind it.
// The window benchmark draws with the desktop renderer; run it under Xvfb with Mesa's software
// renderer on two threads:
//   LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/loading_screen_bench
// BM_BuildStartUpScene, BM_BuildLoadingScene: one build of the scene, headless.
// BM_LoadingFramesHeadless / BM_LoadingFramesInWindow: one visit of the loading screen, from its
//   first frame to the switch. The iteration time is the slowest frame that showed the loading
//   screen; counters give the frame that built the theme scene, the median, and the switch
//   frame (the first frame of the theme scene, where its create hooks run).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "game/core/global_variables.h"
#include "game/frontend/level_selection_handler.h"
#include "game/frontend/loading_page.h"
#include "game/frontend/scene_flow.h"
#include "platform/backend/desktop.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/mesh_library.h"
#include "platform/render/texture_library.h"

namespace {

constexpr float kFrame_s = 1.0f / 60.0f;
constexpr int kHeaviestLevel = 5;
constexpr int kMostFrames = 60 * 10;

app::GameOptions Options() {
  app::GameOptions options;
  options.assets_dir = STEELWAY_ASSETS_DIR;
  return options;
}

void BuildScene(benchmark::State& state, const char* name) {
  sw::SetStderrLevel(sw::LogLevel::kError);
  sw::Engine engine;
  app::SetUpGame(engine, Options());
  for (auto _ : state)
    engine.LoadSceneNow(name);
  state.counters["objects"] = static_cast<double>(engine.ActiveScene().ObjectCount());
}

void BM_BuildStartUpScene(benchmark::State& state) {
  BuildScene(state, game::kStartUpScene);
}
BENCHMARK(BM_BuildStartUpScene)->Unit(benchmark::kMillisecond);

void BM_BuildLoadingScene(benchmark::State& state) {
  BuildScene(state, game::kLoadingScene);
}
BENCHMARK(BM_BuildLoadingScene)->Unit(benchmark::kMillisecond);

struct VisitTimes {
  std::vector<double> loading_ms;  // every frame that ended showing the loading screen
  double build_ms = 0.0;           // the one that built the staged scene
  double switch_ms = 0.0;
};

// Visits the loading screen for the heaviest theme scene, timing each frame `run_frame` runs.
VisitTimes Visit(sw::Engine& engine, const std::function<void()>& run_frame) {
  const auto theme = game::LevelSelectionHandler::ThemeSceneOfLevel(kHeaviestLevel);
  game::GlobalVariables::iCurrentLevel = kHeaviestLevel;
  game::GlobalVariables::i_CurrentTrainSelected = 0;
  game::LevelSelectionHandler::PlayingTheme = *theme;
  game::LoadThroughLoadingScene(engine, *theme);
  VisitTimes times;
  for (int frame = 0; frame < kMostFrames; ++frame) {
    const sw::SceneObject* page = engine.Find("LoadingPage");
    const bool staged_before = page && page->GetComponent<game::LoadingPage>()->_async &&
                               page->GetComponent<game::LoadingPage>()->_async->progress > 0.0f;
    const auto start = std::chrono::steady_clock::now();
    run_frame();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (engine.ActiveScene().Name() != game::kLoadingScene) {
      if (!times.loading_ms.empty()) {
        times.switch_ms = ms;
        break;
      }
      continue;  // the frame that switched into the loading scene
    }
    times.loading_ms.push_back(ms);
    page = engine.Find("LoadingPage");
    const auto& op = page->GetComponent<game::LoadingPage>()->_async;
    if (!staged_before && op && op->progress > 0.0f) times.build_ms = ms;
  }
  return times;
}

void Report(benchmark::State& state, VisitTimes times) {
  std::sort(times.loading_ms.begin(), times.loading_ms.end());
  state.SetIterationTime(times.loading_ms.back() / 1000.0);
  state.counters["worst_ms"] = times.loading_ms.back();
  state.counters["median_ms"] = times.loading_ms[times.loading_ms.size() / 2];
  state.counters["build_frame_ms"] = times.build_ms;
  state.counters["switch_frame_ms"] = times.switch_ms;
  state.counters["frames"] = static_cast<double>(times.loading_ms.size());
}

void BM_LoadingFramesHeadless(benchmark::State& state) {
  sw::SetStderrLevel(sw::LogLevel::kError);
  for (auto _ : state) {
    sw::MeshLibrary::Shared().Clear();
    sw::Engine engine;
    app::SetUpGame(engine, Options());
    Report(state, Visit(engine, [&engine] { engine.RunFrame(kFrame_s); }));
  }
}
BENCHMARK(BM_LoadingFramesHeadless)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

sw::WindowOptions BenchWindow() {
  sw::WindowOptions options;
  options.title = "loading_screen_bench";
  options.size_px = {1280, 720};
  options.vsync = false;
  options.resizable = false;
  options.audio = false;
  options.fixed_frame_s = kFrame_s;
  options.font_path = STEELWAY_ASSETS_DIR "/fonts/DejaVuSans.ttf";
  return options;
}

void BM_LoadingFramesInWindow(benchmark::State& state) {
  setenv("LP_NUM_THREADS", "2", 0);
  if (!std::getenv("DISPLAY")) return state.SkipWithError("no display: run under xvfb-run");
  sw::SetStderrLevel(sw::LogLevel::kError);
  for (auto _ : state) {
    sw::MeshLibrary::Shared().Clear();
    sw::TextureLibrary::Shared().Clear();
    sw::Engine engine;
    std::unique_ptr<sw::DesktopBackend> backend = sw::DesktopBackend::Open(engine, BenchWindow());
    if (!backend) return state.SkipWithError("no window");
    app::SetUpGame(engine, Options());
    backend->RunFixedFrames(3);  // shaders and the glyph atlas are the launch's cost
    Report(state, Visit(engine, [&backend] { backend->RunFixedFrames(1); }));
    backend.reset();  // before the engine
  }
}
BENCHMARK(BM_LoadingFramesInWindow)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

}  // namespace
