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
// To look into one view without the scan: LEVEL_RENDER_VIEW=LEVEL:FRAME (frames of 1/60 s after
// the start); to scan fewer levels (one world's): LEVEL_RENDER_LEVELS=FIRST-LAST.
// LEVEL_RENDER_HIDE=NAME,NAME leaves out the renderers whose mesh names contain one of them, to see
// what they cost. BM_HeaviestViewFrame prints the view's triangles and draws by kind of mesh (its
// name without the numbers) to stderr, once, and with LEVEL_RENDER_SHOT=FILE writes a PNG of the
// view.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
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
#include "platform/render/mesh_renderer.h"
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

// LEVEL_RENDER_VIEW's view, when it is set and reads as LEVEL:FRAME.
std::optional<HeaviestView> ChosenView() {
  const char* chosen = std::getenv("LEVEL_RENDER_VIEW");
  HeaviestView view;
  if (!chosen || std::sscanf(chosen, "%d:%d", &view.level, &view.frame) != 2) return std::nullopt;
  return view;
}

// Every shipped level driven headless (nothing drawn), once per process.
const HeaviestView& FindHeaviestView() {
  static const HeaviestView heaviest = [] {
    if (const std::optional<HeaviestView> chosen = ChosenView()) return *chosen;
    HeaviestView best;
    const sw::LevelLibrary levels = sw::LevelLibrary::Load(STEELWAY_ASSETS_DIR);
    int first = 1, last = 50;
    if (const char* range = std::getenv("LEVEL_RENDER_LEVELS"))
      std::sscanf(range, "%d-%d", &first, &last);
    for (int level = first; level <= last; ++level) {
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

// Turns off the renderers LEVEL_RENDER_HIDE names.
void HideNamedRenderers(sw::Engine& engine) {
  const char* hide = std::getenv("LEVEL_RENDER_HIDE");
  if (!hide) return;
  std::vector<std::string> names;
  std::stringstream list(hide);
  for (std::string name; std::getline(list, name, ',');) {
    if (!name.empty()) names.push_back(name);
  }
  std::vector<sw::MeshRenderer*> hidden;
  for (const sw::Ref<sw::MeshRenderer>& renderer : engine.Render().Renderers()) {
    const std::string& mesh = renderer->Mesh();
    if (std::any_of(names.begin(), names.end(),
                    [&](const std::string& name) { return mesh.find(name) != std::string::npos; }))
      hidden.push_back(renderer.Get());
  }
  for (sw::MeshRenderer* renderer : hidden)
    renderer->SetEnabled(false);
}

// A mesh's name without its numbers: the chunks "Level39/scenery_12_8" and
// "Level39/scenery_3_8" are both of the kind "Level/scenery__".
std::string MeshKind(std::string name) {
  std::erase_if(name, [](char c) { return c >= '0' && c <= '9'; });
  return name;
}

// What the view draws, by kind of mesh, heaviest first.
void PrintBreakdown(sw::Engine& engine, const HeaviestView& view) {
  sw::SceneCollector collector(sw::MeshLibrary::Shared(), sw::TextureLibrary::Shared());
  sw::SceneList scene;
  collector.Collect(engine.Render(), kWindow_px, scene);
  struct Share {
    size_t triangles = 0;
    int draws = 0;
    uint32_t instances = 0;
  };
  std::map<std::string, Share> kinds;
  const sw::MeshLibrary& meshes = sw::MeshLibrary::Shared();
  for (const sw::DrawBatch& batch : scene.batches) {
    const size_t indices =
        batch.index_count ? batch.index_count : meshes.Packed(batch.mesh).IndexCount();
    Share& share = kinds[MeshKind(meshes.Name(batch.mesh))];
    share.triangles += indices / 3 * batch.instance_count;
    share.instances += batch.instance_count;
    ++share.draws;
  }
  std::vector<std::pair<std::string, Share>> sorted(kinds.begin(), kinds.end());
  std::sort(sorted.begin(), sorted.end(),
            [](const auto& a, const auto& b) { return a.second.triangles > b.second.triangles; });
  std::fprintf(stderr, "level %d at %.1f s: %zu vertices, %zu triangles, %zu draws\n", view.level,
               view.frame * kFrame_s, scene.stats.vertices, scene.stats.triangles,
               scene.batches.size());
  for (const auto& [kind, share] : sorted)
    std::fprintf(stderr, "  %-28s %8zu triangles %4d draws %5u instances\n", kind.c_str(),
                 share.triangles, share.draws, share.instances);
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
  bool SaveScreenshot(const std::string& path) { return backend_->SaveScreenshot(path); }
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
  HideNamedRenderers(game.Engine());
  game.Draw(3);
  static bool reported = false;  // the benchmark runs this more than once
  if (!reported) {
    reported = true;
    PrintBreakdown(game.Engine(), view);
    if (const char* shot = std::getenv("LEVEL_RENDER_SHOT"); shot && !game.SaveScreenshot(shot))
      std::fprintf(stderr, "could not write %s\n", shot);
  }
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
