// Headless speed of a whole shipped level, played as a scenario and plainly: range(1) 1 plays the
// level's autopilot scenario (its `until` waits read the game state every frame); 0 starts the
// level with the autopilot on and runs frames until the level is complete. Both include setting
// up the game; x_real_time is game seconds per second of CPU.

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

double PlayPlainly(int level) {
  sw::Engine engine;
  app::GameOptions options;
  options.assets_dir = STEELWAY_ASSETS_DIR;
  auto levels = app::SetUpGame(engine, options);
  app::AddAutopilot(engine, levels).SetActive(true);
  app::StartLevel(engine, level, 0);
  engine.RunFrame(kFrame_s);  // the level's scene resets the game state
  while (game::GlobalVariables::mGameState != game::eGAME_STATE::LevelComplete &&
         engine.Time().GameTime() < kMaxGame_s)
    engine.RunFrame(kFrame_s);
  return engine.Time().GameTime();
}

// range(0): the level; range(1): 1 to play it as a scenario.
void BM_WholeLevel(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  double game_s = 0.0;
  for (auto _ : state)
    game_s += state.range(1) ? PlayScenario(level) : PlayPlainly(level);
  if (game_s <= 0.0) state.SkipWithError("the scenario did not run");
  state.counters["x_real_time"] = benchmark::Counter(game_s, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeLevel)
    ->ArgsProduct({{10, 14}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
