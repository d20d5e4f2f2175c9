// Bad command lines and bad scenarios, each run as a user runs it: the exit code, the message on
// stderr and, for a scenario, the report's error. Nothing hangs and nothing wraps silently.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "app/headless_run.h"

namespace app {
namespace {

using nlohmann::json;

const std::filesystem::path kHere = STEELWAY_TEST_DIR;
// Of this process alone: the suite runs tests side by side.
const std::filesystem::path kTemp =
    std::filesystem::temp_directory_path() / ("steelway-cli-" + std::to_string(getpid()));

struct Outcome {
  int exit_code = -1;
  std::string output;  // stdout and stderr
};

// The arguments go to a shell unquoted, so they split at spaces and a path among them must hold
// none. The redirection comes last and sends stderr down the same pipe, which lets one search
// cover both.
Outcome RunSteelway(const std::string& arguments) {
  const std::string command = std::string(STEELWAY_BINARY) + " " + arguments + " 2>&1";
  Outcome outcome;
  FILE* pipe = popen(command.c_str(), "r");
  std::array<char, 4096> buffer{};
  // The pipe is read to its end before pclose, since closing it early could cut off a game still
  // writing. Output of 5000 bytes, say, comes as 4096 and then 904, and a count of 0 ends the
  // loop.
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
    outcome.output.append(buffer.data(), n);
  // This is the shell's status: a game killed by a signal can show up as 128 plus the signal's
  // number rather than as -1.
  const int status = pclose(pipe);
  outcome.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

std::string Write(const std::string& name, const std::string& text) {
  std::filesystem::create_directories(kTemp);
  const std::filesystem::path path = kTemp / name;
  // The temporary stream closes at the end of this statement, so the text is in the file before a
  // game is started on it. An older file of the same name is overwritten.
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing file reads as an empty string, which the scenario test then takes for a report that
  // was never written.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game's assets with one level's file left out, so that level is not in the game.
std::string AssetsWithout(int level) {
  const std::filesystem::path assets = STEELWAY_ASSETS_DIR;
  const std::filesystem::path copy = kTemp / "steelway-cli-assets";
  // Links left by an earlier call go first, since create_symlink throws on a name that exists.
  // remove_all deletes the links themselves, not the assets they point to.
  std::filesystem::remove_all(copy);
  std::filesystem::create_directories(copy / "levels");
  for (const auto& entry : std::filesystem::directory_iterator(assets)) {
    // The levels directory is a real one, filled file by file below; a link to it would bring the
    // left-out level back.
    if (entry.path().filename() != "levels")
      std::filesystem::create_symlink(entry.path(), copy / entry.path().filename());
  }
  const std::string left_out = "level" + std::to_string(level) + ".json";
  for (const auto& entry : std::filesystem::directory_iterator(assets / "levels")) {
    if (entry.path().filename() != left_out)
      std::filesystem::create_symlink(entry.path(), copy / "levels" / entry.path().filename());
  }
  return copy.string();
}

// A shipped level in the wrong theme: its "theme" is on line 5.
std::string WrongThemeLevel() {
  std::string text = Read(kHere / "levels" / "level2_obstacle.json");
  const std::string from = "\"snow_theme_new\"";
  // The swap adds no line break, so the expected error still names the same line. Were the old
  // theme absent, find would return npos and replace would throw.
  text.replace(text.find(from), from.size(), "\"Daytheme\"");
  return Write("wrong_theme.json", text);
}

struct CommandCase {
  std::string arguments;
  int exit_code;
  std::string message;
};

TEST(CommandLine, BadArgumentsExitWithTwoAndSayWhy) {
  const std::string wrong_theme = WrongThemeLevel();
  // 4294967298 is 2^32 + 2: cut to 32 bits it would pass as level 2. NaN compares false with both
  // ends of a range, so a plain below-or-above test would let it through.
  const std::vector<CommandCase> cases{
      {"--headless --dt nan", kExitBadScenario,
       "--dt: expected a number from 0.001 to 1, got \"nan\""},
      {"--headless --dt 5e7", kExitBadScenario, "--dt: expected a number from 0.001 to 1"},
      {"--headless --dt 1e-300", kExitBadScenario, "--dt: expected a number from 0.001 to 1"},
      {"--headless --level 0", kExitBadScenario,
       "--level: expected a whole number from 1 to 50, got \"0\""},
      {"--headless --level 4294967298", kExitBadScenario, "--level: expected a whole number"},
      {"--headless --train 10", kExitBadScenario, "--train: expected a whole number from 0 to 9"},
      {"--headless --seconds -1", kExitBadScenario, "--seconds: expected a number from 0 to"},
      {"--headless --size 1280x720px", kExitBadScenario, "--size: expected WxH"},
      {"--headless --size 0x720", kExitBadScenario, "--size: expected WxH"},
      {"--headless --screenshot shot.png", kExitBadScenario,
       "--screenshot: takes a picture of a window; not with --headless"},
      {"--headless --no-such-option", kExitBadScenario, "--no-such-option"},
      {"--headless --scenario /no/such/file.json", kExitBadScenario, "--scenario"},
      // A level that does not ship is an error, not an empty scene.
      {"--headless --level 7 --seconds 1 --assets " + AssetsWithout(7), kExitBadScenario,
       "level 7 is not in the game: no level file holds it"},
      // A refused override fails the run rather than playing the shipped level.
      {"--headless --level 2 --seconds 1 --level-file " + wrong_theme, kExitBadScenario,
       "level file refused: " + wrong_theme +
           ":5: /theme: level 2 plays in the theme scene \"snow_theme_new\", not \"Daytheme\""},
      {"--help", kExitOk, "NUMBER in [0.001, 1]"},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Outcome outcome = RunSteelway(c.arguments);
    EXPECT_EQ(outcome.exit_code, c.exit_code) << outcome.output;
    EXPECT_NE(outcome.output.find(c.message), std::string::npos) << outcome.output;
  }
  std::filesystem::remove_all(kTemp);
}

struct ScenarioCase {
  std::string name;
  std::string text;
  std::string extra_arguments;
  std::string error;  // in the report and on stderr
};

TEST(CommandLine, BadScenariosExitWithTwoAndReportWhy) {
  const std::string wrong_theme = WrongThemeLevel();
  // 2147483648 is 2^31, one past the largest signed 32-bit value, and 3000000000 would wrap to
  // -1294967296. In the last two cases the column is where parsing stops: 5 is the brace after
  // four spaces, where a comma is missing, and 17 is the line break right after Game.
  const std::vector<ScenarioCase> cases{
      {"frames beyond 32 bits", R"({"level": 2, "steps": [{"frames": 2147483648}]})", "",
       "step 0 frames: 2147483648 is out of range; expected a whole number from 0 to 1000000"},
      {"level beyond 32 bits", R"({"level": 4294967298})", "",
       "level: 4294967298 is out of range; expected a whole number from 1 to 50"},
      {"coins beyond 32 bits", R"({"prefs": {"CoinsAvalaibleInGame": 3000000000}})", "",
       "prefs.CoinsAvalaibleInGame: 3000000000 is out of range"},
      {"global beyond 32 bits", R"({"globals": {"iCurrentLevel": -3000000000}})", "",
       "globals.iCurrentLevel: -3000000000 is not a whole number from -2147483648 to 2147483647"},
      {"level that does not ship", R"({"level": 7, "steps": [{"frames": 1}]})",
       "--assets " + AssetsWithout(7), "level 7 is not in the game: no level file holds it"},
      {"refused level file", R"({"level": 2, "steps": [{"frames": 1}]})",
       "--level-file " + wrong_theme, wrong_theme + ":5: /theme: level 2 plays in the theme scene"},
      {"unknown verb", R"({"steps": [{"jump": 1}]})", "",
       "step 0: expected exactly one verb; \"jump\" is none of wait, frames"},
      {"syntax error", "{\n  \"level\": 2,\n  \"steps\": [\n    {\"frames\": 1}\n    {}\n  ]\n}",
       "", "line 5, column 5: not valid JSON"},
      {"string cut by a line break", "{\n  \"scene\": \"Game\n\"\n}", "",
       "line 2, column 17: not valid JSON"},
  };
  for (const ScenarioCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string scenario = Write("scenario.json", c.text);
    const std::filesystem::path report = kTemp / "report.json";
    // The cases share one report path, so a report left from the case before could pass for this
    // one's.
    std::filesystem::remove(report);
    const Outcome outcome = RunSteelway("--headless --scenario " + scenario + " --report " +
                                        report.string() + " " + c.extra_arguments);
    EXPECT_EQ(outcome.exit_code, kExitBadScenario) << outcome.output;
    EXPECT_NE(outcome.output.find(c.error), std::string::npos) << outcome.output;
    // With exceptions off, a missing or broken report parses to a discarded value, which is not an
    // object. The check has to stop the test there, as value() throws on anything else.
    const json written = json::parse(Read(report), nullptr, false);
    ASSERT_TRUE(written.is_object()) << "no report";
    // The defaults are the failing answers: without an "ok" or an "error" key these checks fail.
    EXPECT_FALSE(written.value("ok", true));
    EXPECT_NE(written.value("error", "").find(c.error), std::string::npos) << written.dump(2);
  }
  std::filesystem::remove_all(kTemp);
}

}  // namespace
}  // namespace app
