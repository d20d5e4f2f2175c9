// Launch to the first frame shown, as a player starts the game: each launch is a process of its
// own (this binary again, with --launch), so the driver starts with nothing compiled, from the
// moment it is spawned to the first frame presented in a 1280x720 window. Needs a window; run it
// under Xvfb with Mesa's software renderer on two threads:
//   LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/cold_start_bench
// BM_LaunchToFirstFrame/<target>/<cold>: target 0 is the menu (what a player sees first), else
// that level, started straight away; cold 1 runs with Mesa's shader cache disabled (a fresh
// machine), cold 0 with a cache of its own that one unmeasured launch filled first.
// Counters: the spawn to the first frame (the time reported; its median, min and max over the
// launches), the medians of main to the first frame and of its parts (see LaunchTimes), the
// programs the first frame built, and the medians of the next 40 frames' time and slowest frame.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "bench/bench_window.h"
#include "game/frontend/scene_flow.h"
#include "platform/backend/desktop.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/render/gl/gl_renderer.h"

extern char** environ;

namespace {

constexpr char kLaunchFlag[] = "--launch";
constexpr int kMenu = 0;
constexpr int kHeaviestLevel = 39;  // the heaviest view of the shipped levels (level_render_bench)
constexpr int kLaunches = 5;
constexpr int kFramesAfter = 40;

using Clock = std::chrono::steady_clock;  // CLOCK_MONOTONIC: one clock for parent and child

int64_t Now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

// The launched game, as the game starts: opens the window while it sets the game up and starts
// `target`, and shows one frame; then prints when main started and the window was open with the
// game set up, how long the set-up and the start took on their thread, when the first frame was
// shown, how many programs that frame built, and how long the kFramesAfter frames after it took,
// all and the slowest.
int Launch(int target) {
  const int64_t main_ns = Now_ns();
  sw::SetStderrLevel(sw::LogLevel::kError);
  sw::Engine engine;
  app::StartPoint start;
  if (target == kMenu) {
    start.scene = game::kMenuScene;
  } else {
    start.level = target;
  }
  int64_t set_up_ns = 0;
  int64_t start_ns = 0;
  std::unique_ptr<sw::DesktopBackend> backend =
      sw::DesktopBackend::Open(engine, bench::BenchWindow("cold_start_bench"), [&] {
        app::GameOptions options;
        options.assets_dir = STEELWAY_ASSETS_DIR;
        const int64_t begun_ns = Now_ns();
        const auto levels = app::SetUpGame(engine, options);
        set_up_ns = Now_ns() - begun_ns;
        app::StartGame(engine, *levels, start);
        start_ns = Now_ns() - begun_ns - set_up_ns;
      });
  if (!backend) return 1;
  const int64_t open_ns = Now_ns();
  backend->RunFixedFrames(1);  // the swap waits for the frame to be drawn
  const int64_t shown_ns = Now_ns();
  const int programs_built = backend->Renderer().Stats().programs_built;
  // The frames after: where programs the first frame did not draw with are built.
  int64_t slowest_ns = 0;
  for (int frame = 0; frame < kFramesAfter; ++frame) {
    const int64_t start_ns = Now_ns();
    backend->RunFixedFrames(1);
    slowest_ns = std::max(slowest_ns, Now_ns() - start_ns);
  }
  const int64_t after_ns = Now_ns() - shown_ns;
  for (const int64_t ns : {main_ns, open_ns, set_up_ns, start_ns, shown_ns, after_ns, slowest_ns})
    std::printf("%lld ", static_cast<long long>(ns));
  std::printf("%d\n", programs_built);
  std::fflush(stdout);
  backend.reset();
  return 0;
}

struct LaunchTimes {
  double spawn_to_shown_ms = 0.0;
  double main_to_shown_ms = 0.0;
  double open_ms = 0.0;         // SDL, the window, the GL context, with the two below beside them
  double set_up_ms = 0.0;       // the store, every scene registered
  double start_ms = 0.0;        // the first scene loaded (a level's theme scene built)
  double first_frame_ms = 0.0;  // its first hooks, the programs, the uploads, the glyphs
  int programs_built = 0;       // by the first frame
  double after_ms = 0.0;        // the kFramesAfter frames after it
  double slowest_after_ms = 0.0;
};

// Runs this binary with --launch `target` in the environment `env`; none when it fails.
std::optional<LaunchTimes> TimeLaunch(int target, const std::vector<std::string>& env) {
  std::vector<char*> envp;
  for (const std::string& entry : env)
    envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string flag = kLaunchFlag;
  std::string target_text = std::to_string(target);
  char* argv[] = {self.data(), flag.data(), target_text.data(), nullptr};
  int out[2];
  if (pipe(out) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const int64_t spawn_ns = Now_ns();
  pid_t child = 0;
  const int failed = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; !failed && (n = read(out[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  if (failed || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return std::nullopt;
  long long main_ns = 0, open_ns = 0, set_up_ns = 0, start_ns = 0, shown_ns = 0, after_ns = 0,
            slowest_ns = 0;
  int programs_built = 0;
  if (!(std::istringstream(text) >> main_ns >> open_ns >> set_up_ns >> start_ns >> shown_ns >>
        after_ns >> slowest_ns >> programs_built))
    return std::nullopt;
  const auto ms = [](long long from, long long to) {
    return static_cast<double>(to - from) * 1e-6;
  };
  return LaunchTimes{ms(spawn_ns, shown_ns),
                     ms(main_ns, shown_ns),
                     ms(main_ns, open_ns),
                     ms(0, set_up_ns),
                     ms(0, start_ns),
                     ms(open_ns, shown_ns),
                     programs_built,
                     static_cast<double>(after_ns) * 1e-6,
                     static_cast<double>(slowest_ns) * 1e-6};
}

// This process's environment with Mesa's shader cache set as asked, and two rasteriser threads
// unless set.
std::vector<std::string> LaunchEnvironment(bool cold, const std::filesystem::path& cache_dir) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    if (text.rfind("MESA_SHADER_CACHE", 0) != 0) env.push_back(text);
  }
  if (!std::getenv("LP_NUM_THREADS")) env.push_back("LP_NUM_THREADS=2");
  if (cold) {
    env.push_back("MESA_SHADER_CACHE_DISABLE=true");
  } else {
    env.push_back("MESA_SHADER_CACHE_DISABLE=false");
    env.push_back("MESA_SHADER_CACHE_DIR=" + cache_dir.string());
  }
  return env;
}

void BM_LaunchToFirstFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) return state.SkipWithError("no display: run under xvfb-run");
  const int target = static_cast<int>(state.range(0));
  const bool cold = state.range(1) != 0;
  const std::filesystem::path cache_dir =
      std::filesystem::temp_directory_path() / ("steelway_cold_start_" + std::to_string(getpid()));
  std::filesystem::remove_all(cache_dir);
  const std::vector<std::string> env = LaunchEnvironment(cold, cache_dir);
  if (!cold && !TimeLaunch(target, env)) return state.SkipWithError("the game did not launch");
  std::vector<LaunchTimes> launches;
  for (auto _ : state) {
    const std::optional<LaunchTimes> times = TimeLaunch(target, env);
    if (!times) return state.SkipWithError("the game did not launch");
    state.SetIterationTime(times->spawn_to_shown_ms * 1e-3);
    launches.push_back(*times);
  }
  std::filesystem::remove_all(cache_dir);
  const auto median = [&](double LaunchTimes::*field) {
    std::vector<double> values;
    for (const LaunchTimes& launch : launches)
      values.push_back(launch.*field);
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  };
  const auto [fastest, slowest] = std::minmax_element(
      launches.begin(), launches.end(), [](const LaunchTimes& a, const LaunchTimes& b) {
        return a.spawn_to_shown_ms < b.spawn_to_shown_ms;
      });
  state.counters["median_ms"] = median(&LaunchTimes::spawn_to_shown_ms);
  state.counters["min_ms"] = fastest->spawn_to_shown_ms;
  state.counters["max_ms"] = slowest->spawn_to_shown_ms;
  state.counters["main_ms"] = median(&LaunchTimes::main_to_shown_ms);
  state.counters["open_ms"] = median(&LaunchTimes::open_ms);
  state.counters["set_up_ms"] = median(&LaunchTimes::set_up_ms);
  state.counters["start_ms"] = median(&LaunchTimes::start_ms);
  state.counters["first_frame_ms"] = median(&LaunchTimes::first_frame_ms);
  state.counters["programs_built"] = launches.back().programs_built;
  state.counters["after_ms"] = median(&LaunchTimes::after_ms);
  state.counters["slowest_after_ms"] = median(&LaunchTimes::slowest_after_ms);
}
BENCHMARK(BM_LaunchToFirstFrame)
    ->ArgNames({"target", "cold"})
    ->ArgsProduct({{kMenu, kHeaviestLevel}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kLaunches)
    ->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], kLaunchFlag) == 0) return Launch(std::atoi(argv[2]));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
