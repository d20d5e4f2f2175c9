// Steelway entry point. Until the window exists, the game runs headless.

#include <CLI/CLI.hpp>

#include "platform/backend/headless.h"
#include "platform/core/log.h"

int main(int argc, char** argv) {
  CLI::App app{"Steelway, a train-driving game"};
  bool headless = true;
  double seconds = 5.0;
  float dt = sw::HeadlessBackend::kDefaultFrame_s;
  app.add_flag("--headless", headless, "Run without a window");
  app.add_option("--seconds", seconds, "How long to run, in seconds")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--dt", dt, "Frame length in seconds (headless)")->check(CLI::PositiveNumber);
  app.set_version_flag("--version", "steelway 0.1.0");
  CLI11_PARSE(app, argc, argv);

  sw::Engine engine;
  sw::HeadlessBackend backend(engine, dt);
  backend.RunFor(seconds);
  sw::LogInfo("steelway: ran " + std::to_string(engine.Time().Frame()) + " frames headless");
  return 0;
}
