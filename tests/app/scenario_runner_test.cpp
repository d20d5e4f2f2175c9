// The scenario runner on a bare engine: who runs the frames, key steps, and screenshot steps
// with and without a window.

#include "app/scenario_runner.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/input/input.h"

namespace app {
namespace {

using nlohmann::json;

constexpr float kFrame_s = 0.1f;

class ScenarioRunnerTest : public testing::Test {
 protected:
  // Steps pass through the real parser, so a malformed step throws ScenarioError here instead of
  // making Run return false.
  bool Run(const json& steps) { return runner.Run(ParseScenario({{"steps", steps}}).steps); }
  json Events(const std::string& type) {
    json found = json::array();
    // Kept in a local so that the loop's references into the report stay valid.
    const json all = report.ToJson();
    for (const json& event : all["events"]) {
      if (event["type"] == type) found.push_back(event);
    }
    return found;
  }

  // Declaration order matters: the report is built on the engine, and the runner on both.
  sw::Engine engine;
  RunReport report{engine};
  ScenarioRunner runner{engine, kFrame_s, report};
};

TEST_F(ScenarioRunnerTest, AFrameRunnerRunsEveryFrameAndAKeyIsHeldForItsTime) {
  int frames = 0;
  int held_frames = 0;
  runner.SetFrameRunner([&](float frame_s) {
    EXPECT_FLOAT_EQ(frame_s, kFrame_s);
    // The callback stands in for the runner's own frame loop, so it has to advance the engine
    // itself; the key is read after the frame has run.
    engine.RunFrame(frame_s);
    ++frames;
    if (engine.GetInput().KeyHeld(sw::Key::kSpace)) ++held_frames;
  });
  ASSERT_TRUE(Run(json::parse(R"([{"frames": 2}, {"wait": 0.5}, {"key": "Space", "hold": 0.3},
                                  {"key": "W"}])")));
  // At 0.1 s a frame, the 0.5 s wait takes 5 frames and the 0.3 s hold takes 3 plus one after the
  // release. W, with no hold given, is down for one frame plus one, making 13 in all.
  EXPECT_EQ(frames, 2 + 5 + (3 + 1) + (1 + 1));
  EXPECT_EQ(held_frames, 3);
  EXPECT_FALSE(engine.GetInput().KeyHeld(sw::Key::kW));
}

TEST_F(ScenarioRunnerTest, ADragMovesOneTouchInAStraightLineOverItsTime) {
  std::vector<std::pair<sw::TouchPhase, sw::Vec2>> seen;
  runner.SetFrameRunner([&](float frame_s) {
    engine.RunFrame(frame_s);
    if (const sw::Touch* touch = engine.GetInput().Primary())
      seen.emplace_back(touch->phase, touch->position);
  });
  ASSERT_TRUE(
      Run(json::parse(R"([{"drag": {"from": [100, 50], "to": [500, 250]}, "seconds": 0.4}])")));
  // 0.4 s is four moves of (400, 200) / 4 = (100, 50). The touch begins on a frame of its own and
  // ends on another, at the last position.
  const std::vector<std::pair<sw::TouchPhase, sw::Vec2>> expected{
      {sw::TouchPhase::kBegan, {100.0f, 50.0f}},  {sw::TouchPhase::kMoved, {200.0f, 100.0f}},
      {sw::TouchPhase::kMoved, {300.0f, 150.0f}}, {sw::TouchPhase::kMoved, {400.0f, 200.0f}},
      {sw::TouchPhase::kMoved, {500.0f, 250.0f}}, {sw::TouchPhase::kEnded, {500.0f, 250.0f}}};
  EXPECT_EQ(seen, expected);
}

TEST_F(ScenarioRunnerTest, ScreenshotsAreTakenInAWindowAndSkippedWithout) {
  // No screenshot taker is set yet, so this step succeeds and is reported as skipped.
  ASSERT_TRUE(Run(json::parse(R"([{"screenshot": "a.png"}])")));
  std::vector<std::string> taken;
  runner.SetScreenshotTaker([&](const std::string& path) {
    if (path == "unwritable.png") throw StepError("cannot write a screenshot to " + path);
    taken.push_back(path);
  });
  EXPECT_FALSE(Run(json::parse(R"([{"screenshot": "b.png"}, {"screenshot": "unwritable.png"}])")));
  EXPECT_EQ(taken, std::vector<std::string>{"b.png"});
  const json shots = Events("screenshot");
  // The failed shot leaves no screenshot event, only the report's error. Its step number counts
  // from the start of the second Run, not across both.
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[0]["path"], "a.png");
  EXPECT_EQ(shots[0]["skipped"], "no window");
  EXPECT_EQ(shots[1]["path"], "b.png");
  EXPECT_FALSE(shots[1].contains("skipped"));
  EXPECT_EQ(report.ToJson()["error"], "step 1: cannot write a screenshot to unwritable.png");
}

}  // namespace
}  // namespace app
