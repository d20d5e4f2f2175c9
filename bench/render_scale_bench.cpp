// How drawing grows with level size: level 14 as shipped and laid ten times over (46 km, built
// here from the shipped file, not shipped), after the autopilot has driven 40 s of it.
// BM_Cull: collecting what the main camera sees (culling, no GL), per frame, headless.
// BM_Frame: one frame (update, draw, swap) in a 1280x720 window, game time frozen; run under
//   Xvfb with Mesa's software renderer on two threads:
//   LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/render_scale_bench
// Both report the process's resident memory once the level is built and drawn (rss_mib): run one
// case a process (--benchmark_filter=BM_Frame/10) for a figure of that case alone.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/game_setup.h"
#include "bench/bench_window.h"
#include "bench/long_level.h"
#include "platform/backend/desktop.h"
#include "platform/engine/engine.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/scene_list.h"
#include "platform/render/mesh_library.h"
#include "platform/render/render_world.h"
#include "platform/render/texture_library.h"

namespace {

constexpr int kLevel = 14;
constexpr float kFrame_s = 1.0f / 60.0f;
constexpr int kDriveFrames = 40 * 60;
constexpr glm::ivec2 kWindow_px{1280, 720};

app::GameOptions Options(int copies) {
  app::GameOptions options;
  options.assets_dir = STEELWAY_ASSETS_DIR;
  if (copies > 1)
    options.level_files.push_back(bench::WriteLongLevel(STEELWAY_ASSETS_DIR, kLevel, copies));
  return options;
}

void StartDriving(sw::Engine& engine, int copies) {
  const auto levels = app::SetUpGame(engine, Options(copies));
  app::AddAutopilot(engine, levels).SetActive(true);
  app::StartLevel(engine, kLevel, 0);
}

double ResidentMib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0.0;
}

// What the library's meshes hold in memory.
double MeshMib(const sw::MeshLibrary& meshes) {
  size_t bytes = 0;
  for (sw::MeshId id = 1; id <= meshes.Count(); ++id)
    bytes += meshes.Packed(id).Bytes();
  return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// range(0): how many times the level's route is laid.
void BM_Cull(benchmark::State& state) {
  sw::MeshLibrary::Shared().Clear();
  sw::TextureLibrary::Shared().Clear();
  sw::Engine engine;
  StartDriving(engine, static_cast<int>(state.range(0)));
  for (int frame = 0; frame < kDriveFrames; ++frame)
    engine.RunFrame(kFrame_s);
  sw::SceneCollector collector(sw::MeshLibrary::Shared(), sw::TextureLibrary::Shared());
  sw::SceneList scene;
  for (auto _ : state) {
    collector.Collect(engine.Render(), kWindow_px, scene);
    benchmark::DoNotOptimize(scene.instances.data());
  }
  state.counters["renderers"] = static_cast<double>(engine.Render().Renderers().size());
  state.counters["looked_at"] = scene.stats.renderers;
  state.counters["mesh_mib"] = MeshMib(sw::MeshLibrary::Shared());
  state.counters["drawn"] = scene.stats.drawn;
  state.counters["rss_mib"] = ResidentMib();
}
BENCHMARK(BM_Cull)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_Frame(benchmark::State& state) {
  setenv("LP_NUM_THREADS", "2", 0);
  if (!std::getenv("DISPLAY")) return state.SkipWithError("no display: run under xvfb-run");
  sw::MeshLibrary::Shared().Clear();
  sw::TextureLibrary::Shared().Clear();
  sw::Engine engine;
  auto backend = sw::DesktopBackend::Open(engine, bench::BenchWindow("render_scale_bench"));
  if (!backend) return state.SkipWithError("no window");
  StartDriving(engine, static_cast<int>(state.range(0)));
  engine.SetDrawCallback(nullptr);
  for (int frame = 0; frame < kDriveFrames; ++frame)
    engine.RunFrame(kFrame_s);
  engine.SetDrawCallback([&backend](sw::Engine& e) {
    backend->Renderer().Draw(e.Context(), backend->DrawableSize());
  });
  engine.Time().SetTimeScale(0.0f);  // hooks still run; the view holds still
  backend->RunFixedFrames(3);
  std::vector<double> frames_ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    backend->RunFixedFrames(1);
    frames_ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::sort(frames_ms.begin(), frames_ms.end());
  state.counters["median_ms"] = frames_ms[frames_ms.size() / 2];
  state.counters["drawn"] = backend->Renderer().Stats().scene.drawn;
  state.counters["rss_mib"] = ResidentMib();
  backend.reset();  // before the engine
}
BENCHMARK(BM_Frame)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace
