// The showroom ("TrainSelection"): building it, and drawing it at 1280x720 with all ten trains
// standing. The frame benchmark needs a window; run it under Xvfb with Mesa's software renderer
// on two threads:
//   LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/showroom_bench
// BM_BuildShowroom: the scene built from nothing (the shared meshes emptied first), as the first
//   visit builds it.
// BM_ShowroomFrame: one frame (update, draw, swap) looking at each train in turn, the camera
//   settled on it; the counters are the heaviest view's.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/bench_window.h"
#include "content/game_scenes.h"
#include "game/core/global_variables.h"
#include "game/frontend/scene_flow.h"
#include "platform/backend/desktop.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/mesh_library.h"

namespace {

constexpr int kSettleFrames = 4 * 60;

void BM_BuildShowroom(benchmark::State& state) {
  sw::SetStderrLevel(sw::LogLevel::kError);
  size_t objects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    sw::MeshLibrary::Shared().Clear();
    auto engine = std::make_unique<sw::Engine>();
    sw::RegisterGameScenes(*engine, STEELWAY_ASSETS_DIR, {});
    state.ResumeTiming();
    engine->LoadSceneNow(game::kTrainSelectionScene);
    state.PauseTiming();
    objects = engine->ActiveScene().ObjectCount();
    engine.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_BuildShowroom)->Unit(benchmark::kMillisecond);

void BM_ShowroomFrame(benchmark::State& state) {
  setenv("LP_NUM_THREADS", "2", 0);
  if (!std::getenv("DISPLAY")) return state.SkipWithError("no display: run under xvfb-run");
  sw::SetStderrLevel(sw::LogLevel::kError);
  sw::Engine engine;
  std::unique_ptr<sw::DesktopBackend> backend =
      sw::DesktopBackend::Open(engine, bench::BenchWindow("showroom_bench"));
  if (!backend) return state.SkipWithError("no window");
  sw::RegisterGameScenes(engine, STEELWAY_ASSETS_DIR, {});
  int32_t& shown = game::GlobalVariables::i_CurrentTrainSelected;
  std::vector<double> frames_ms;
  size_t most_vertices = 0;
  int heaviest = 0;
  int trains = game::GlobalVariables::iTotalTrainsAvalaiable;
  for (auto _ : state) {
    for (int train = 0; train < trains; ++train) {
      state.PauseTiming();
      shown = train;
      engine.LoadSceneNow(game::kTrainSelectionScene);
      backend->RunFixedFrames(kSettleFrames);
      state.ResumeTiming();
      const auto start = std::chrono::steady_clock::now();
      backend->RunFixedFrames(1);
      frames_ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
      const size_t vertices = backend->Renderer().Stats().scene.vertices;
      if (vertices > most_vertices) {
        most_vertices = vertices;
        heaviest = train;
      }
    }
  }
  std::sort(frames_ms.begin(), frames_ms.end());
  state.counters["median_ms"] = frames_ms[frames_ms.size() / 2];
  state.counters["worst_ms"] = frames_ms.back();
  state.counters["fps_worst"] = 1000.0 / frames_ms.back();
  state.counters["vertices"] = static_cast<double>(most_vertices);
  state.counters["heaviest_train"] = heaviest;
  backend.reset();
}
BENCHMARK(BM_ShowroomFrame)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
