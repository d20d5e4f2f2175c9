// A level run simulated headless: a minute of driving, and the build of a theme scene.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/game_setup.h"
#include "game/core/global_variables.h"
#include "game/gameplay/game_play_manager.h"
#include "platform/engine/engine.h"
#include "platform/ui/slider.h"

namespace {

constexpr float kFrame_s = 1.0f / 60.0f;

app::GameOptions Options() {
  app::GameOptions options;
  options.assets_dir = STEELWAY_ASSETS_DIR;
  return options;
}

// Level 2 with the throttle held: tour, speed limits, the first station rolled past.
void BM_MinuteOfGameplay(benchmark::State& state) {
  std::unique_ptr<sw::Engine> engine;
  for (auto _ : state) {
    state.PauseTiming();
    engine.reset();  // the previous run's engine goes untimed
    engine = std::make_unique<sw::Engine>();
    app::SetUpGame(*engine, Options());
    app::StartLevel(*engine, 2, 0);
    state.ResumeTiming();
    for (int frame = 0; frame < 60 * 60; ++frame) {
      if (frame == 240) game::GamePlayManager::Instance->_gAccelSlider->SetValue(0.6f);
      engine->RunFrame(kFrame_s);
    }
  }
}
BENCHMARK(BM_MinuteOfGameplay)->Unit(benchmark::kMillisecond);

void BM_BuildThemeScene(benchmark::State& state) {
  sw::Engine engine;
  app::SetUpGame(engine, Options());
  game::GlobalVariables::iCurrentLevel = 3;
  for (auto _ : state)
    engine.LoadSceneNow("DesertTheme2_New");
}
BENCHMARK(BM_BuildThemeScene)->Unit(benchmark::kMillisecond);

}  // namespace
