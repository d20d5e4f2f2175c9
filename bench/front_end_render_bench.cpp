// The front-end screens drawn at 1280x720, each as a player sees it once it has settled: the menu
// after its intro, the level map, the loading screen (kept on screen with no target). Needs a
// window; run it under Xvfb with Mesa's software renderer on two threads:
//   LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/front_end_render_bench
// Each benchmark draws kMeasuredFrames frames (update, draw, swap) and reports the median and
// the worst frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_window.h"
#include "content/game_scenes.h"
#include "game/core/global_variables.h"
#include "game/frontend/scene_flow.h"
#include "platform/backend/desktop.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/storage/save_store.h"

namespace {

constexpr int kMeasuredFrames = 120;

// Loads `scene`, lets it settle for `settle_s`, then times frames.
void DrawScene(benchmark::State& state, const char* scene, float settle_s) {
  setenv("LP_NUM_THREADS", "2", 0);
  if (!std::getenv("DISPLAY")) return state.SkipWithError("no display: run under xvfb-run");
  sw::SetStderrLevel(sw::LogLevel::kError);
  sw::Engine engine;
  std::unique_ptr<sw::DesktopBackend> backend =
      sw::DesktopBackend::Open(engine, bench::BenchWindow("front_end_render_bench"));
  if (!backend) return state.SkipWithError("no window");
  sw::RegisterGameScenes(engine, STEELWAY_ASSETS_DIR, {});
  engine.Store().SetInt(game::GlobalVariables::sTotalUnlockedLevels, 8);
  // With no target the loading screen stays, spinning.
  game::GlobalVariables::sSceneToBeLoaded.clear();
  std::vector<double> frames_ms;
  size_t vertices = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine.LoadSceneNow(scene);
    backend->RunFixedFrames(static_cast<int>(settle_s / bench::kWindowFrame_s));
    state.ResumeTiming();
    for (int i = 0; i < kMeasuredFrames; ++i) {
      const auto start = std::chrono::steady_clock::now();
      backend->RunFixedFrames(1);
      frames_ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
      vertices = std::max(vertices, backend->Renderer().Stats().scene.vertices);
    }
  }
  std::sort(frames_ms.begin(), frames_ms.end());
  state.counters["median_ms"] = frames_ms[frames_ms.size() / 2];
  state.counters["worst_ms"] = frames_ms.back();
  state.counters["fps_median"] = 1000.0 / frames_ms[frames_ms.size() / 2];
  state.counters["vertices"] = static_cast<double>(vertices);
  backend.reset();
}

void BM_MenuFrame(benchmark::State& state) {
  DrawScene(state, game::kMenuScene, 6.0f);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_LevelMapFrame(benchmark::State& state) {
  DrawScene(state, game::kLevelSelectionScene, 2.0f);
}
BENCHMARK(BM_LevelMapFrame)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_LoadingScreenFrame(benchmark::State& state) {
  DrawScene(state, game::kLoadingScene, 3.0f);
}
BENCHMARK(BM_LoadingScreenFrame)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
