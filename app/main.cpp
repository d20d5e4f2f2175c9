// Steelway: the game, and its headless runner for scenarios and automation.

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>

#include "app/headless_run.h"
#include "app/scenario.h"
#include "app/window_run.h"
#include "platform/core/crash_report.h"

namespace {

// Frames shorter than a millisecond would make a wait of seconds take millions of frames;
// longer than a second, the physics (at most 8 steps of 0.02 s a frame) falls behind the clock.
constexpr double kMinFrame_s = 0.001;
constexpr double kMaxFrame_s = 1.0;
constexpr double kMaxRunSeconds = 86400.0;
constexpr int kMaxWindowSide_px = 16384;
constexpr int kMaxFramesPerSecond = 1000;

std::string Shown(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// The whole text as one number, or none ("12abc", "nan" and "inf" are not numbers here).
std::optional<double> NumberIn(const std::string& text) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// A finite number from `lo` to `hi`; whole when `whole`. The range is said in the message and
// in --help.
CLI::Validator RangeOf(double lo, double hi, bool whole = false) {
  const std::string range = "from " + Shown(lo) + " to " + Shown(hi);
  const std::string kind = whole ? "a whole number " : "a number ";
  return CLI::Validator(
      [=](std::string& text) {
        const std::optional<double> value = NumberIn(text);
        if (!value || (whole && std::floor(*value) != *value) || *value < lo || *value > hi)
          return "expected " + kind + range + ", got \"" + text + "\"";
        return std::string();
      },
      whole ? "INT in [" + Shown(lo) + ", " + Shown(hi) + "]"
            : "NUMBER in [" + Shown(lo) + ", " + Shown(hi) + "]");
}

// "WxH", each side a whole number of pixels from 1 to kMaxWindowSide_px, and nothing else.
std::optional<glm::ivec2> SizeIn(const std::string& text) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  const auto side = [](std::string_view part) -> std::optional<int> {
    int value = 0;
    const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (part.empty() || ec != std::errc() || ptr != part.data() + part.size() || value < 1 ||
        value > kMaxWindowSide_px)
      return std::nullopt;
    return value;
  };
  const std::string_view view(text);
  const auto w = side(view.substr(0, x));
  const auto h = side(view.substr(x + 1));
  if (!w || !h) return std::nullopt;
  return glm::ivec2(*w, *h);
}

// The data installed beside the binary (bin/../share/steelway/assets) when there is any, else
// the source tree's, for a binary run from its build tree.
std::string DefaultAssetsDir() {
  std::error_code error;
  const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    const std::filesystem::path installed =
        binary.parent_path().parent_path() / STEELWAY_INSTALLED_ASSETS;
    if (std::filesystem::is_directory(installed, error)) return installed.string();
  }
  return STEELWAY_ASSETS_DIR;
}

}  // namespace

int main(int argc, char** argv) {
  // A crash on a busy test machine that no rerun repeats leaves its thread and stack in the log.
  sw::InstallCrashReport();
  CLI::App cli{"Steelway, a train-driving game"};
  app::RunArguments args;
  args.assets_dir = DefaultAssetsDir();
  bool headless = false;
  cli.add_flag("--headless", headless, "Run without a window or sound device");
  cli.add_option("--scenario", args.scenario, "Play this scenario (JSON) and exit")
      ->check(CLI::ExistingFile);
  cli.add_option("--report", args.report, "Write the scenario's report (JSON) here");
  cli.add_option("--data-dir", args.data_dir, "Keep the save store in this directory");
  cli.add_option("--assets", args.assets_dir,
                 "The game's data directory (default: the installed one, or the source tree's)")
      ->check(CLI::ExistingDirectory);
  cli.add_option("--dt", args.dt,
                 "Frame length in seconds when headless or playing a scenario, from " +
                     Shown(kMinFrame_s) + " to " + Shown(kMaxFrame_s) + " (default 1/60)")
      ->check(RangeOf(kMinFrame_s, kMaxFrame_s));
  cli.add_option("--seconds", args.seconds, "Without a scenario, stop after this many seconds")
      ->check(RangeOf(0.0, kMaxRunSeconds));
  cli.add_option("--level-file", args.level_files,
                 "Play this level file in place of the shipped level with its number")
      ->check(CLI::ExistingFile);
  cli.add_option("--level", args.level, "Start straight into this level")
      ->check(RangeOf(app::kFirstLevel, app::kLastLevel, true));
  cli.add_option("--train", args.train, "Train index for --level")
      ->check(RangeOf(0, app::kLastTrainIndex, true));
  cli.add_flag("--autopilot", args.autopilot, "Let the built-in driver play the level");
  cli.add_flag("--fps", args.show_fps, "Show the frame rate (F3 shows or hides it)");
  app::WindowArguments window;
  std::string size = "1280x720";
  cli.add_option("--size", size, "Window size (headless: screen size), WxH")
      ->check(CLI::Validator(
          [](std::string& value) {
            return SizeIn(value) ? std::string()
                                 : "expected WxH with each side from 1 to " +
                                       std::to_string(kMaxWindowSide_px) + ", e.g. 1280x720";
          },
          "WxH"));
  cli.add_flag("--fullscreen", window.window.fullscreen, "Open full screen (F11 toggles)");
  cli.add_option("--max-fps", window.window.max_fps,
                 "In a window, draw at most this many frames a second (default: the display's "
                 "refresh rate, 60 when unknown)")
      ->check(RangeOf(1, kMaxFramesPerSecond, true));
  CLI::Option* screenshot = cli.add_option("--screenshot", window.screenshot,
                                           "Write a PNG of the frame at --at and exit");
  cli.add_option("--at", window.at_s, "When to take the screenshot, in seconds")
      ->check(RangeOf(0.0, kMaxRunSeconds));
  cli.set_version_flag("--version", "steelway " STEELWAY_VERSION);
  try {
    cli.parse(argc, argv);
    if (headless && screenshot->count() > 0)
      throw CLI::ValidationError("--screenshot",
                                 "takes a picture of a window; not with --headless");
  } catch (const CLI::ParseError& error) {
    // Help and the version exit 0; every fault of the command line is a bad run, as a bad
    // scenario is.
    return cli.exit(error) == 0 ? app::kExitOk : app::kExitBadScenario;
  }

  window.window.size_px = *SizeIn(size);
  if (cli.count("--seconds") > 0) window.seconds = args.seconds;
  window.size_given = cli.count("--size") > 0;
  args.screen_size_px = sw::Vec2(window.window.size_px);
  if (!args.scenario.empty())
    return headless ? app::RunScenarioFile(args) : app::RunScenarioInWindow(args, window);
  return headless ? app::RunHeadless(args) : app::RunInWindow(args, window);
}
