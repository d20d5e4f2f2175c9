// The game itself drawn by the desktop renderer at 1280x720, in the heaviest view of the shipped
// levels. Run under Xvfb with Mesa's software renderer on two threads:
//   LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/level_render_bench
// The heaviest view is found first without a window: the autopilot drives every shipped level
// and the scene is collected (culled, no GL) every half second; the level and moment with the
// most vertices in view win. Counters name them.
// BM_HeaviestViewFrame: one frame (update, draw, swap) at that moment, game time frozen.
// BM_HeaviestLevelDrive: the same level driven again, a few frames drawn every 5 s of the drive:
//   the mean and the worst of those frames (the worst view by time need not have the most
//   vertices: big near surfaces cost pixels).
// BM_LaunchToFirstFrame: from opening the window to the first frame of that level shown (SDL, GL
//   context, every scene registered, the theme scene built, shaders, uploads, glyphs).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/autopilot.h"
#include "app/game_setup.h"
#include "bench/bench_window.h"
#include "content/scenes/level_library.h"
#include "game/core/global_variables.h"
#include "platform/backend/desktop.h"
#include "platform/engine/engine.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/scene_list.h"
#include "platform/render/mesh_library.h"
#include "platform/render/render_world.h"
#include "platform/render/texture_library.h"

namespace {

constexpr float kFrame_s = 1.0f / 60.0f;
constexpr int kScanEveryFrames = 30;
constexpr double kLongestDrive_s = 600.0;
constexpr glm::ivec2 kWindow_px{1280, 720};

app::GameOptions Options() {
  app::GameOptions options;
  options.assets_dir = STEELWAY_ASSETS_DIR;
  return options;
}

bool LevelOver() {
  using game::eGAME_STATE;
  const eGAME_STATE state = game::GlobalVariables::mGameState;
  return state == eGAME_STATE::LevelComplete || state == eGAME_STATE::LevelFailed ||
         state == eGAME_STATE::Crash;
}

// Sets the game up on `engine` and starts `level` with the autopilot driving. False when no
// playable theme holds the level.
bool StartDriving(sw::Engine& engine, int level) {
  const auto levels = app::SetUpGame(engine, Options());
  if (!levels->Find(level)) return false;
  app::AddAutopilot(engine, levels).SetActive(true);
  try {
    app::StartLevel(engine, level, 0);
  } catch (const std::invalid_argument&) {
    return false;
  }
  return true;
}

struct HeaviestView {
  int level = 0;
  int frame = 0;  // frames of kFrame_s after the level starts
  size_t vertices = 0;
};

// Every shipped level driven headless (nothing drawn), once per process.
const HeaviestView& FindHeaviestView() {
  static const HeaviestView heaviest = [] {
    HeaviestView best;
    const sw::LevelLibrary levels = sw::LevelLibrary::Load(STEELWAY_ASSETS_DIR);
    for (int level = 1; level <= 50; ++level) {
      if (!levels.Find(level)) continue;
      sw::Engine engine;
      if (!StartDriving(engine, level)) continue;
      sw::SceneCollector collector(sw::MeshLibrary::Shared(), sw::TextureLibrary::Shared());
      sw::SceneList scene;
      for (int frame = 0; frame < kLongestDrive_s / kFrame_s; ++frame) {
        engine.RunFrame(kFrame_s);
        if (LevelOver()) break;  // the state of the level played before holds until a frame runs
        if (frame % kScanEveryFrames != 0) continue;
        collector.Collect(engine.Render(), kWindow_px, scene);
        if (scene.stats.vertices > best.vertices) best = {level, frame + 1, scene.stats.vertices};
      }
    }
    return best;
  }();
  return heaviest;
}

// CPU time of the calling thread: the game, the renderer's CPU side and Mesa's vertex work and
// binning. The rasteriser threads' share is the process CPU time less this.
double MainThreadCpu_ms() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

bool HaveDisplay(benchmark::State& state) {
  setenv("LP_NUM_THREADS", "2", 0);  // Mesa's software renderer on two threads, unless set
  if (std::getenv("DISPLAY")) return true;
  state.SkipWithError("no display: run under xvfb-run");
  return false;
}

// A window playing `level`, to be advanced with or without drawing.
class WindowedLevel {
 public:
  bool Open(int level) {
    backend_ = sw::DesktopBackend::Open(engine_, bench::BenchWindow("level_render_bench"));
    if (!backend_ || !StartDriving(engine_, level)) return false;
    return true;
  }
  ~WindowedLevel() { backend_.reset(); }  // before the engine

  // Game frames with nothing drawn: what the headless scan ran.
  void Skip(int frames) {
    engine_.SetDrawCallback(nullptr);
    for (int i = 0; i < frames; ++i) {
      engine_.RunFrame(kFrame_s);
      if (LevelOver()) break;
    }
    engine_.SetDrawCallback([this](sw::Engine& engine) {
      backend_->Renderer().Draw(engine.Context(), backend_->DrawableSize());
    });
  }
  void Draw(int frames) { backend_->RunFixedFrames(frames); }
  sw::Engine& Engine() { return engine_; }
  const sw::RenderStats& Stats() { return backend_->Renderer().Stats(); }

 private:
  sw::Engine engine_;
  std::unique_ptr<sw::DesktopBackend> backend_;
};

void ReportView(benchmark::State& state, const HeaviestView& view, const sw::RenderStats& stats) {
  state.counters["level"] = view.level;
  state.counters["at_s"] = view.frame * kFrame_s;
  state.counters["vertices"] = static_cast<double>(stats.scene.vertices);
  state.counters["objects"] = stats.scene.drawn;
  state.counters["draw_calls"] = stats.draw_calls;
}

void BM_HeaviestViewFrame(benchmark::State& state) {
  if (!HaveDisplay(state)) return;
  const HeaviestView& view = FindHeaviestView();
  WindowedLevel game;
  if (!game.Open(view.level)) return state.SkipWithError("no window or no level");
  game.Skip(view.frame);
  game.Engine().Time().SetTimeScale(0.0f);  // hooks still run; the view holds still
  game.Draw(3);
  const double main_start_ms = MainThreadCpu_ms();
  std::vector<double> frames_ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    game.Draw(1);
    frames_ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  state.counters["main_thread_ms"] =
      (MainThreadCpu_ms() - main_start_ms) / static_cast<double>(state.iterations());
  // Other work on the machine slows some frames down: the median is the steadier figure.
  std::sort(frames_ms.begin(), frames_ms.end());
  state.counters["median_ms"] = frames_ms[frames_ms.size() / 2];
  ReportView(state, view, game.Stats());
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeaviestViewFrame)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_HeaviestLevelDrive(benchmark::State& state) {
  if (!HaveDisplay(state)) return;
  constexpr int kSampleEveryFrames = 5 * 60;
  constexpr int kFramesPerSample = 3;
  const HeaviestView& view = FindHeaviestView();
  for (auto _ : state) {
    state.PauseTiming();
    WindowedLevel game;
    if (!game.Open(view.level)) return state.SkipWithError("no window or no level");
    game.Draw(3);  // uploads and first-use costs are BM_LaunchToFirstFrame's
    double total_ms = 0.0, worst_ms = 0.0, worst_at_s = 0.0;
    size_t worst_vertices = 0;
    int samples = 0;
    for (int frame = 0; !LevelOver() && frame < kLongestDrive_s / kFrame_s;
         frame += kSampleEveryFrames) {
      game.Skip(kSampleEveryFrames - kFramesPerSample);
      const auto start = std::chrono::steady_clock::now();
      game.Draw(kFramesPerSample);
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count() /
          kFramesPerSample;
      total_ms += ms;
      ++samples;
      if (ms > worst_ms) {
        worst_ms = ms;
        worst_at_s = (frame + kSampleEveryFrames) * kFrame_s;
        worst_vertices = game.Stats().scene.vertices;
      }
    }
    state.ResumeTiming();
    state.SetIterationTime(total_ms / std::max(1, samples) / 1000.0);
    state.counters["level"] = view.level;
    state.counters["samples"] = samples;
    state.counters["worst_ms"] = worst_ms;
    state.counters["worst_at_s"] = worst_at_s;
    state.counters["worst_vertices"] = static_cast<double>(worst_vertices);
  }
}
BENCHMARK(BM_HeaviestLevelDrive)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

void BM_LaunchToFirstFrame(benchmark::State& state) {
  if (!HaveDisplay(state)) return;
  const HeaviestView& view = FindHeaviestView();
  for (auto _ : state) {
    sw::MeshLibrary::Shared().Clear();
    sw::TextureLibrary::Shared().Clear();
    auto game = std::make_unique<WindowedLevel>();
    if (!game->Open(view.level)) return state.SkipWithError("no window or no level");
    game->Draw(1);  // the swap waits for the frame to be drawn
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
  state.counters["level"] = view.level;
}
BENCHMARK(BM_LaunchToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
