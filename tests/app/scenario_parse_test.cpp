/*
 * Checks scenario parsing from both entry points: ParseScenario takes JSON that is already parsed,
 * while ParseScenarioText takes raw text and so reports syntax faults too. One test parses a long
 * scenario and reads the typed steps back by position. The other two walk tables of faulty input,
 * where a row pairs the input with a fragment of the ScenarioError it must raise. No engine is
 * started, so the parser is tested alone.
 */
#include "app/scenario.h"

#include <gtest/gtest.h>

namespace app {
namespace {

using nlohmann::json;

TEST(ScenarioParse, EveryVerbAndItsShape) {
  const Scenario s = ParseScenario(json::parse(R"({
    "prefs": {"CoinsAvalaibleInGame": 5, "UnlockedTrainString": "1100000000"},
    "globals": {"iCurrentLevel": 3},
    "level": 3, "train": 1,
    "steps": [
      {"wait": 1.5}, {"frames": 3}, {"tap": "Horn"}, {"press": "Break"}, {"release": "Break"},
      {"slider": "Accelerometer", "value": 0.4},
      {"touch": {"phase": "began", "x": 10, "y": 20}}, {"key": "back"}, {"command": "Retry"},
      {"until": {"scene": "MenuScene"}, "timeout": 5}, {"snapshot": "s", "objects": ["A"]},
      {"autopilot": "on"}, {"key": "Space", "hold": 0.5}, {"key": "F11"},
      {"screenshot": "shot.png"}
    ]})"));
  // The indexes below are positions in the list above, so a step inserted there shifts them as
  // well as this count.
  ASSERT_EQ(s.steps.size(), 15u);
  EXPECT_EQ(s.level, 3);
  EXPECT_EQ(s.train, 1);
  // std::get throws when the step holds another type, so these lines check which verb was
  // recognised as well as its value.
  EXPECT_DOUBLE_EQ(std::get<WaitStep>(s.steps[0]).seconds, 1.5);
  EXPECT_FLOAT_EQ(std::get<SliderStep>(s.steps[5]).value, 0.4f);
  EXPECT_EQ(std::get<TouchStep>(s.steps[6]).phase, "began");
  EXPECT_EQ(std::get<SnapshotStep>(s.steps[10]).objects, std::vector<std::string>{"A"});
  EXPECT_TRUE(std::get<AutopilotStep>(s.steps[11]).on);
  // "back" is a key step without a key code, which tells it apart from keyboard keys such as
  // Space.
  EXPECT_EQ(std::get<KeyStep>(s.steps[7]).key, std::nullopt);  // the back key
  EXPECT_EQ(std::get<KeyStep>(s.steps[12]).key, sw::Key::kSpace);
  EXPECT_DOUBLE_EQ(std::get<KeyStep>(s.steps[12]).hold_s, 0.5);
  EXPECT_EQ(std::get<KeyStep>(s.steps[13]).key, sw::Key::kF11);
  EXPECT_EQ(std::get<ScreenshotStep>(s.steps[14]).path, "shot.png");
}

TEST(ScenarioParse, FaultsNameTheStepOrKey) {
  // Steps are numbered from 0, so the bad verb after a good one is step 1. Several numbers sit
  // just past a type's range: 2147483648 is one more than a 32-bit int holds, and 1e300 fits a
  // double but not a float. Level 4294967298 is 2^32 + 2, which cut to 32 bits would pass as level
  // 2, so the range must be checked before narrowing.
  const std::vector<std::pair<const char*, const char*>> cases{
      {R"({"steps": [{"frames": 1}, {"jump": 1}]})",
       "step 1: expected exactly one verb; \"jump\" is none of wait, frames,"},
      {R"({"steps": [{"wait": 1, "tap": "A"}]})",
       "step 0: expected exactly one verb; \"tap\" and \"wait\" are given"},
      {R"({"steps": [{"wait": -1}]})", "step 0 wait: -1 is out of range; expected from 0 to 3600"},
      {R"({"steps": [{"wait": 1e300}]})", "step 0 wait: 1e+300 is out of range"},
      {R"({"steps": [{"frames": 2147483648}]})",
       "step 0 frames: 2147483648 is out of range; expected a whole number from 0 to 1000000"},
      {R"({"steps": [{"frames": 18446744073709551615}]})",
       "step 0 frames: 18446744073709551615 is out of range"},
      {R"({"steps": [{"frames": -1}]})", "step 0 frames: -1 is out of range"},
      {R"({"steps": [{"slider": "A", "value": 1e300}]})", "step 0 value: 1e+300 is out of range"},
      {R"({"steps": [{"touch": {"phase": "began", "x": 1e39, "y": 0}}]})",
       "step 0 touch x: 1e+39 is out of range"},
      {R"({"steps": [{"until": {"scene": "A"}, "timeout": 1e9}]})",
       "step 0 timeout: 1000000000.0 is out of range; expected from 0 to 3600"},
      {R"({"steps": [{"slider": "A"}]})", "step 0: missing \"value\""},
      {R"({"steps": [{"touch": {"phase": "hover", "x": 1, "y": 1}}]})", "step 0: touch phase"},
      {R"({"steps": [{"until": {"scene": "A"}}]})", "step 0: missing \"timeout\""},
      {R"({"steps": [{"tap": "A", "hold": 2}]})", "step 0: unknown key \"hold\""},
      {R"({"steps": [{"key": "home"}]})", "step 0: no key named \"home\""},
      {R"({"steps": [{"key": "back", "hold": 1}]})", "step 0: the back key is pressed, not held"},
      {R"({"steps": [{"key": "W", "hold": -1}]})", "step 0 hold: -1 is out of range"},
      {R"({"steps": [{"screenshot": ""}]})", "step 0 screenshot: expected a non-empty name"},
      {R"({"steps": [{"ads": {}}]})", "step 0 ads: expected an object of provider names and fills"},
      {R"({"steps": [{"ads": {"banner": "ready"}}]})",
       "step 0 ads: \"banner\" is no provider; expected display, audience, mediation or video"},
      {R"({"steps": [{"ads": {"video": "soon"}}]})",
       "step 0 ads video: \"soon\" is no fill; expected \"ready\", \"loads\" or \"fails\""},
      {R"({"steps": [{"drag": {"from": [1, 2], "to": [3]}, "seconds": 1}]})",
       "step 0: drag to must be [x, y]"},
      {R"({"steps": [{"drag": {"from": [1, 2], "to": [3, 4]}}]})", "step 0: missing \"seconds\""},
      {R"({"steps": [{"drag": {"from": [1, 2], "to": [3, 4]}, "seconds": -1}]})",
       "step 0 seconds: -1 is out of range"},
      {R"({"prefs": {"k": 1.5}})", "prefs.k: expected an integer or a string"},
      {R"({"level": "two"})", "level: expected a whole number from 1 to 50"},
      {R"({"level": 4294967298})",
       "level: 4294967298 is out of range; expected a whole number from 1 to 50"},
      {R"({"train": 10})", "train: 10 is out of range; expected a whole number from 0 to 9"},
      {R"({"prefs": {"CoinsAvalaibleInGame": 3000000000}})",
       "prefs.CoinsAvalaibleInGame: 3000000000 is out of range; expected a whole number from "
       "-2147483648 to 2147483647"},
      {R"({"stepz": []})", "stepz: unknown key"},
  };
  for (const auto& [text, fragment] : cases) {
    SCOPED_TRACE(text);
    try {
      // The text must be valid JSON here: a syntax error would throw nlohmann's own exception,
      // which the handler below does not catch.
      ParseScenario(json::parse(text));
      ADD_FAILURE() << "parsed";
    } catch (const ScenarioError& error) {
      // Only a fragment has to match, so a row may leave out the rest of a long message.
      EXPECT_NE(std::string(error.what()).find(fragment), std::string::npos) << error.what();
    }
  }
}

TEST(ScenarioParse, TextFaultsNameTheLineAndColumn) {
  // Lines and columns count from 1. In the second row the string opens at column 12 and Game ends
  // at 16, so the line break is the fault at column 17. In the nesting row the object is level 1
  // and the first bracket, at column 6, is level 2; level 33 is therefore the bracket at column
  // 37.
  const std::vector<std::pair<std::string, const char*>> cases{
      {"{\n  \"steps\": [\n    {\"frames\": 1}\n    {\"frames\": 2}\n  ]\n}",
       "line 4, column 5: not valid JSON: syntax error while parsing array"},
      // A string cut by the line break is at fault on its own line.
      {"{\n  \"scene\": \"Game\n\"}", "line 2, column 17: not valid JSON"},
      {"{\"steps\": [1e999]}",
       "line 1, column 12: not valid JSON: number overflow parsing '1e999'"},
      {"{\"a\":" + std::string(40, '['), "line 1, column 37: nested deeper than 32 levels"},
      {"", "line 1, column 1: not valid JSON"},
  };
  for (const auto& [text, fragment] : cases) {
    SCOPED_TRACE(text);
    try {
      // The raw text goes in unparsed, because the position of a fault is lost once the text has
      // become a JSON value.
      ParseScenarioText(text);
      ADD_FAILURE() << "parsed";
    } catch (const ScenarioError& error) {
      EXPECT_NE(std::string(error.what()).find(fragment), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace app
