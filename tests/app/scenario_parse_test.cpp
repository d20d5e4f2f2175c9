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
  ASSERT_EQ(s.steps.size(), 15u);
  EXPECT_EQ(s.level, 3);
  EXPECT_EQ(s.train, 1);
  EXPECT_DOUBLE_EQ(std::get<WaitStep>(s.steps[0]).seconds, 1.5);
  EXPECT_FLOAT_EQ(std::get<SliderStep>(s.steps[5]).value, 0.4f);
  EXPECT_EQ(std::get<TouchStep>(s.steps[6]).phase, "began");
  EXPECT_EQ(std::get<SnapshotStep>(s.steps[10]).objects, std::vector<std::string>{"A"});
  EXPECT_TRUE(std::get<AutopilotStep>(s.steps[11]).on);
  EXPECT_EQ(std::get<KeyStep>(s.steps[7]).key, std::nullopt);  // the back key
  EXPECT_EQ(std::get<KeyStep>(s.steps[12]).key, sw::Key::kSpace);
  EXPECT_DOUBLE_EQ(std::get<KeyStep>(s.steps[12]).hold_s, 0.5);
  EXPECT_EQ(std::get<KeyStep>(s.steps[13]).key, sw::Key::kF11);
  EXPECT_EQ(std::get<ScreenshotStep>(s.steps[14]).path, "shot.png");
}

TEST(ScenarioParse, FaultsNameTheStepOrKey) {
  const std::vector<std::pair<const char*, const char*>> cases{
      {R"({"steps": [{"frames": 1}, {"jump": 1}]})", "step 1: expected exactly one verb"},
      {R"({"steps": [{"wait": -1}]})", "step 0: wait must not be negative"},
      {R"({"steps": [{"slider": "A"}]})", "step 0: missing \"value\""},
      {R"({"steps": [{"touch": {"phase": "hover", "x": 1, "y": 1}}]})", "step 0: touch phase"},
      {R"({"steps": [{"until": {"scene": "A"}}]})", "step 0: missing \"timeout\""},
      {R"({"steps": [{"tap": "A", "hold": 2}]})", "step 0: unknown key \"hold\""},
      {R"({"steps": [{"key": "home"}]})", "step 0: no key named \"home\""},
      {R"({"steps": [{"key": "back", "hold": 1}]})", "step 0: the back key is pressed, not held"},
      {R"({"steps": [{"key": "W", "hold": -1}]})", "step 0: hold must not be negative"},
      {R"({"steps": [{"screenshot": ""}]})", "step 0 screenshot: expected a non-empty name"},
      {R"({"steps": [{"drag": {"from": [1, 2], "to": [3]}, "seconds": 1}]})",
       "step 0: drag to must be [x, y]"},
      {R"({"steps": [{"drag": {"from": [1, 2], "to": [3, 4]}}]})", "step 0: missing \"seconds\""},
      {R"({"steps": [{"drag": {"from": [1, 2], "to": [3, 4]}, "seconds": -1}]})",
       "step 0: seconds must not be negative"},
      {R"({"prefs": {"k": 1.5}})", "prefs.k: expected an integer or a string"},
      {R"({"level": "two"})", "level: expected a whole number"},
      {R"({"stepz": []})", "stepz: unknown key"},
  };
  for (const auto& [text, fragment] : cases) {
    SCOPED_TRACE(text);
    try {
      ParseScenario(json::parse(text));
      ADD_FAILURE() << "parsed";
    } catch (const ScenarioError& error) {
      EXPECT_NE(std::string(error.what()).find(fragment), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace app
