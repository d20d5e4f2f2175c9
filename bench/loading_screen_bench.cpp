// The start-up and loading scenes: how long each takes to build, and the frames of the loading
// screen while the heaviest theme scene (the desert scene, built for level 5) loads behind it.
// The window benchmark draws with the desktop renderer; run it under Xvfb with Mesa's software
// renderer on two threads:
//   LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/loading_screen_bench
// BM_BuildStartUpScene, BM_BuildLoadingScene: one build of the scene, headless.
// BM_LoadingFramesHeadless / BM_LoadingFramesInWindow: one visit of the loading screen, from its
//   first frame to the switch. The iteration time is the slowest frame that showed the loading
//   screen; counters give the slowest over all iterations of: any loading frame, the first one
//   (in the window: the process's first use of the caption's and tip's glyphs), those that
//   built the theme scene (its builder, then a build step a frame), the others, and the switch
//   frame (the first frame of the theme scene, where its create hooks run); and, of the last
//   visit, the median and the number of frames and of build frames.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "bench/bench_window.h"
#include "game/core/global_variables.h"
#include "game/frontend/level_selection_handler.h"
#include "game/frontend/loading_page.h"
#include "game/frontend/scene_flow.h"
#include "game/services/game_configs.h"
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
  std::vector<double> build_ms;    // those that built the staged scene, a part each
  double switch_ms = 0.0;
};

// The slowest of each kind over every iteration.
struct Worst {
  double loading_ms = 0.0;
  double first_ms = 0.0;
  double build_ms = 0.0;
  double other_ms = 0.0;  // frames neither first nor building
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
  const auto load = [&engine]() -> const sw::SceneLoadOperation* {
    const sw::SceneObject* page = engine.Find("LoadingPage");
    if (!page) return nullptr;
    return page->GetComponent<game::LoadingPage>()->_async.get();
  };
  for (int frame = 0; frame < kMostFrames; ++frame) {
    const sw::SceneLoadOperation* op = load();
    const bool building = op && op->progress < 0.9f;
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
    if (building) times.build_ms.push_back(ms);
  }
  return times;
}

void Record(benchmark::State& state, const VisitTimes& times, Worst& worst) {
  std::vector<double> sorted = times.loading_ms;
  std::sort(sorted.begin(), sorted.end());
  state.SetIterationTime(sorted.back() / 1000.0);
  worst.loading_ms = std::max(worst.loading_ms, sorted.back());
  worst.first_ms = std::max(worst.first_ms, times.loading_ms.front());
  for (const double ms : times.build_ms)
    worst.build_ms = std::max(worst.build_ms, ms);
  worst.switch_ms = std::max(worst.switch_ms, times.switch_ms);
  for (size_t i = 1; i < times.loading_ms.size(); ++i) {
    if (std::find(times.build_ms.begin(), times.build_ms.end(), times.loading_ms[i]) ==
        times.build_ms.end())
      worst.other_ms = std::max(worst.other_ms, times.loading_ms[i]);
  }
  state.counters["median_ms"] = sorted[sorted.size() / 2];
  state.counters["frames"] = static_cast<double>(sorted.size());
  state.counters["build_frames"] = static_cast<double>(times.build_ms.size());
}

void Report(benchmark::State& state, const Worst& worst) {
  state.counters["worst_ms"] = worst.loading_ms;
  state.counters["first_frame_ms"] = worst.first_ms;
  state.counters["build_frame_ms"] = worst.build_ms;
  state.counters["other_frames_ms"] = worst.other_ms;
  state.counters["switch_frame_ms"] = worst.switch_ms;
}

void BM_LoadingFramesHeadless(benchmark::State& state) {
  sw::SetStderrLevel(sw::LogLevel::kError);
  Worst worst;
  for (auto _ : state) {
    sw::MeshLibrary::Shared().Clear();
    sw::Engine engine;
    app::SetUpGame(engine, Options());
    Record(state, Visit(engine, [&engine] { engine.RunFrame(kFrame_s); }), worst);
  }
  Report(state, worst);
}
BENCHMARK(BM_LoadingFramesHeadless)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

void BM_LoadingFramesInWindow(benchmark::State& state) {
  setenv("LP_NUM_THREADS", "2", 0);
  if (!std::getenv("DISPLAY")) return state.SkipWithError("no display: run under xvfb-run");
  sw::SetStderrLevel(sw::LogLevel::kError);
  Worst worst;
  for (auto _ : state) {
    sw::MeshLibrary::Shared().Clear();
    sw::TextureLibrary::Shared().Clear();
    sw::Engine engine;
    std::unique_ptr<sw::DesktopBackend> backend =
        sw::DesktopBackend::Open(engine, bench::BenchWindow("loading_screen_bench"));
    if (!backend) return state.SkipWithError("no window");
    app::SetUpGame(engine, Options());
    // The game comes to the loading screen from the start-up splash (and the menu): its
    // frames, without its hand-over to the menu.
    engine.LoadSceneNow(game::kStartUpScene);
    game::GameConfigs::mee->CancelAllCalls();
    backend->RunFixedFrames(3);
    Record(state, Visit(engine, [&backend] { backend->RunFixedFrames(1); }), worst);
    backend.reset();  // before the engine
  }
  Report(state, worst);
}
BENCHMARK(BM_LoadingFramesInWindow)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

}  // namespace
