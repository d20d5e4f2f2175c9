// How headless cost grows with level size: the autopilot drives a minute of level 14 as shipped
// and of level 14 laid ten times over (46 km, 20 AI trains, built here, not shipped). With
// costs that grow with what is near the train, both minutes cost about the same. Level 10, the
// one with the most UI look-ups a frame, is driven as shipped for comparison.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/autopilot.h"
#include "app/game_setup.h"
#include "bench/long_level.h"
#include "platform/engine/engine.h"

namespace {

constexpr float kFrame_s = 1.0f / 60.0f;

app::GameOptions Options(int level, int copies) {
  app::GameOptions options;
  options.assets_dir = STEELWAY_ASSETS_DIR;
  if (copies > 1)
    options.level_files.push_back(bench::WriteLongLevel(STEELWAY_ASSETS_DIR, level, copies));
  return options;
}

// range(0): the level; range(1): how many times its route is laid.
void BM_AutopilotMinute(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const app::GameOptions options = Options(level, static_cast<int>(state.range(1)));
  std::unique_ptr<sw::Engine> engine;
  for (auto _ : state) {
    state.PauseTiming();
    engine.reset();
    engine = std::make_unique<sw::Engine>();
    auto levels = app::SetUpGame(*engine, options);
    app::AddAutopilot(*engine, levels).SetActive(true);
    app::StartLevel(*engine, level, 0);
    engine->RunFrame(kFrame_s);  // the theme scene is built in the first frame
    state.ResumeTiming();
    for (int frame = 0; frame < 60 * 60; ++frame)
      engine->RunFrame(kFrame_s);
  }
}
BENCHMARK(BM_AutopilotMinute)
    ->Args({10, 1})
    ->Args({14, 1})
    ->Args({14, 10})
    ->Unit(benchmark::kMillisecond);

}  // namespace
