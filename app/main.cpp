// Steelway: the game, and its headless runner for scenarios and automation.

#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/headless_run.h"
#include "app/window_run.h"

int main(int argc, char** argv) {
  CLI::App cli{"Steelway, a train-driving game"};
  app::RunArguments args;
  args.assets_dir = STEELWAY_ASSETS_DIR;
  bool headless = false;
  cli.add_flag("--headless", headless, "Run without a window or sound device");
  cli.add_option("--scenario", args.scenario, "Play this scenario (JSON) and exit")
      ->check(CLI::ExistingFile);
  cli.add_option("--report", args.report, "Write the scenario's report (JSON) here");
  cli.add_option("--data-dir", args.data_dir, "Keep the save store in this directory");
  cli.add_option("--assets", args.assets_dir, "The game's data directory")
      ->check(CLI::ExistingDirectory);
  cli.add_option("--dt", args.dt, "Frame length in seconds when headless or playing a scenario")
      ->check(CLI::PositiveNumber);
  cli.add_option("--seconds", args.seconds, "Without a scenario, stop after this many seconds")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--level-file", args.level_files,
                 "Play this level file in place of the shipped level with its number")
      ->check(CLI::ExistingFile);
  cli.add_option("--level", args.level, "Start straight into this level")->check(CLI::Range(1, 50));
  cli.add_option("--train", args.train, "Train index for --level")->check(CLI::Range(0, 9));
  cli.add_flag("--autopilot", args.autopilot, "Let the built-in driver play the level");
  app::WindowArguments window;
  std::string size = "1280x720";
  cli.add_option("--size", size, "Window size (headless: screen size), WxH")
      ->check(CLI::Validator(
          [](std::string& value) {
            int w = 0, h = 0;
            return std::sscanf(value.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0
                       ? std::string()
                       : std::string("expected WxH, e.g. 1280x720");
          },
          "WxH"));
  cli.add_flag("--fullscreen", window.window.fullscreen, "Open full screen (F11 toggles)");
  cli.add_option("--screenshot", window.screenshot, "Write a PNG of the frame at --at and exit");
  cli.add_option("--at", window.at_s, "When to take the screenshot, in seconds")
      ->check(CLI::NonNegativeNumber);
  cli.set_version_flag("--version", "steelway " STEELWAY_VERSION);
  CLI11_PARSE(cli, argc, argv);

  std::sscanf(size.c_str(), "%dx%d", &window.window.size_px.x, &window.window.size_px.y);
  args.screen_size_px = sw::Vec2(window.window.size_px);
  if (!args.scenario.empty())
    return headless ? app::RunScenarioFile(args) : app::RunScenarioInWindow(args, window);
  return headless ? app::RunHeadless(args) : app::RunInWindow(args, window);
}
