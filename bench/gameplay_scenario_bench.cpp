// Headless speed of every shipped level played whole, in game seconds per second of CPU
// (x_real_time). range(1) picks the path: 0 plain frames, the level started with the autopilot
// on and run until it is complete, its setting up not timed; 1 the same with the setting up
// timed; 2 the level's autopilot scenario, setting up included (its `until` waits read the game
// state every frame). 1 against 2 is what the scenario path costs.

#include <benchmark/benchmark.h>

#include <string>

#include "app/autopilot.h"
#include "app/game_setup.h"
#include "app/scenario_play.h"
#include "game/core/global_variables.h"
#include "platform/engine/engine.h"

namespace {

constexpr float kFrame_s = 1.0f / 60.0f;
constexpr double kMaxGame_s = 1800.0;

double PlayScenario(int level) {
  sw::Engine engine;
  app::RunArguments args;
  args.assets_dir = STEELWAY_ASSETS_DIR;
  args.dt = kFrame_s;
  args.scenario = std::string(STEELWAY_SOURCE_DIR) + "/tests/app/scenarios/autopilot_level" +
                  std::to_string(level) + ".json";
  if (app::PlayScenario(engine, args, {}) != app::kExitOk) return 0.0;
  return engine.Time().GameTime();
}

double PlayPlainly(benchmark::State& state, int level, bool time_setting_up) {
  if (!time_setting_up) state.PauseTiming();
  sw::Engine engine;
  app::GameOptions options;
  options.assets_dir = STEELWAY_ASSETS_DIR;
  auto levels = app::SetUpGame(engine, options);
  app::AddAutopilot(engine, levels).SetActive(true);
  app::StartLevel(engine, level, 0);
  engine.RunFrame(kFrame_s);  // the level's scene is built and resets the game state
  if (!time_setting_up) state.ResumeTiming();
  while (game::GlobalVariables::mGameState != game::eGAME_STATE::LevelComplete &&
         engine.Time().GameTime() < kMaxGame_s)
    engine.RunFrame(kFrame_s);
  const double game_s = engine.Time().GameTime();
  if (!time_setting_up) state.PauseTiming();  // nor the tearing down
  return game_s;
}

// range(0): the level; range(1): the path, as above.
void BM_WholeLevel(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  double game_s = 0.0;
  for (auto _ : state) {
    game_s += state.range(1) == 2 ? PlayScenario(level) : PlayPlainly(state, level, state.range(1));
    if (state.range(1) == 0) state.ResumeTiming();
  }
  if (game_s <= 0.0) state.SkipWithError("the scenario did not run");
  state.counters["x_real_time"] = benchmark::Counter(game_s, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeLevel)
    ->ArgsProduct({benchmark::CreateDenseRange(1, 50, 1), {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
