// Scenario files played by the headless runner, each in a process of its own as a user runs it
// (global state lives for a process), checked through their exit codes and reports.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <cstdlib>

#include "app/headless_run.h"

namespace app {
namespace {

using nlohmann::json;

const std::filesystem::path kHere = STEELWAY_TEST_DIR;

struct Played {
  int exit_code;
  json report;
};

Played Play(const std::string& scenario, const std::vector<std::string>& level_files = {}) {
  const std::filesystem::path report =
      std::filesystem::temp_directory_path() / ("steelway-" + scenario);
  std::filesystem::remove(report);
  std::string command = std::string(STEELWAY_BINARY) + " --headless --scenario " +
                        (kHere / "scenarios" / scenario).string() + " --report " + report.string();
  for (const std::string& file : level_files) {
    command += " --level-file " + (kHere / "levels" / file).string();
  }
  const int status = std::system((command + " 2>/dev/null").c_str());
  std::ifstream in(report);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, json::parse(in, nullptr, false)};
}

json Snapshot(const json& report, const std::string& label) {
  for (const json& s : report.value("snapshots", json::array())) {
    if (s["label"] == label) return s;
  }
  ADD_FAILURE() << "no snapshot " << label;
  return json::object();
}

json Ui(const json& snapshot, const std::string& name) {
  for (const json& e : snapshot.value("ui", json::array())) {
    if (e["name"] == name) return e;
  }
  ADD_FAILURE() << "no UI element " << name;
  return json::object();
}

TEST(Scenario, TheLevelMapScrollsUnderADragAndOpensATappedLevel) {
  const Played run = Play("level_map_drag.json");
  ASSERT_EQ(run.exit_code, kExitOk) << run.report.dump(2);
  const json map = Snapshot(run.report, "map");
  EXPECT_EQ(Ui(map, "CoinsText")["text"], "1234");
  EXPECT_EQ(Ui(map, "StarsCount")["text"], "2");
  const float before = map["objects"]["DragAnchor"]["position"][0];
  const float after = Snapshot(run.report, "dragged")["objects"]["DragAnchor"]["position"][0];
  // 100 pixels at 2 x 0.0053 a pixel over 30 frames, then the last frame's step of 100/30
  // pixels dying away by 0.9 a frame: nine steps more.
  EXPECT_NEAR(after - before, 1.06f + 2.0f * 0.0053f * (100.0f / 30.0f) * 9.0f, 0.01f);
  const json details = Snapshot(run.report, "details");
  EXPECT_EQ(details["globals"]["iCurrentLevel"], 3);
  EXPECT_EQ(Ui(details, "LevelNo")["text"], "Level  3");
  EXPECT_TRUE(Ui(details, "Play")["visible"]);
  const json closed = Snapshot(run.report, "closed");
  EXPECT_FALSE(Ui(closed, "Play")["visible"]);
  EXPECT_TRUE(Ui(closed, "Back")["visible"]);
}

TEST(Scenario, DrivingWithTheThrottlePassesTheSpeedLimits) {
  const Played run = Play("drive_past_limits.json");
  ASSERT_EQ(run.exit_code, kExitOk) << run.report.dump(2);
  json start = Snapshot(run.report, "start");
  json driving = Snapshot(run.report, "driving");
  EXPECT_EQ(start["scene"], "snow_theme_new");
  EXPECT_EQ(start["train"]["m_iSpeedLimiterValue"], 10);  // until the first limit volume
  EXPECT_EQ(driving["globals"]["mGameState"], "GamePlay");
  EXPECT_GT(driving["train"]["m_fTrainSpeed"].get<float>(), 10.0f);
  EXPECT_NE(driving["train"]["m_iSpeedLimiterValue"], 10);
  const float travelled =
      driving["train"]["position"][2].get<float>() - start["train"]["position"][2].get<float>();
  EXPECT_GT(travelled, 220.0f);  // past the second limit volume
  EXPECT_GT(driving["run"]["mi_XPPoint"].get<int>(), 0);
  EXPECT_EQ(Ui(driving, "SpeedText")["text"],
            std::to_string(driving["train"]["m_fTrainSpeed"].get<int>()));
}

TEST(Scenario, ARunLeftIdleTimesOut) {
  const Played run = Play("idle_times_out.json");
  ASSERT_EQ(run.exit_code, kExitOk) << run.report.dump(2);
  json failed = Snapshot(run.report, "failed");
  EXPECT_EQ(failed["globals"]["mGameState"], "LevelFailed");
  EXPECT_EQ(Ui(failed, "LF_Title")["text"], "Time Out !");
  EXPECT_TRUE(Ui(failed, "LF_Title")["visible"].get<bool>());
  EXPECT_FALSE(Ui(failed, "Accelerometer")["visible"].get<bool>());  // the HUD is hidden
  EXPECT_EQ(Ui(failed, "TimerText")["text"], "00:00");
}

TEST(Scenario, DrivingIntoAnObstacleCrashes) {
  const Played run = Play("crash_into_obstacle.json", {"level2_obstacle.json"});
  ASSERT_EQ(run.exit_code, kExitOk) << run.report.dump(2);
  json crashed = Snapshot(run.report, "crashed");
  EXPECT_EQ(crashed["globals"]["mGameState"], "LevelFailed");
  EXPECT_EQ(crashed["globals"]["mCameraMode"], "CrashView");
  EXPECT_EQ(Ui(crashed, "LF_Title")["text"], "Crashed !");
  EXPECT_FALSE(crashed["objects"]["LevelFailedCameraView"].is_null());
}

// Level 10's signal holds the train while a convoy crosses the road ahead; at full throttle the
// train runs it (its exit volume goes) and meets the convoy on the crossing at 640 m.
TEST(Scenario, RunningARedSignalIntoCrossingTrafficCrashes) {
  const Played run = Play("red_signal_crash.json");
  ASSERT_EQ(run.exit_code, kExitOk) << run.report.dump(2);
  json crashed = Snapshot(run.report, "crashed");
  EXPECT_EQ(crashed["globals"]["mGameState"], "LevelFailed");
  EXPECT_EQ(crashed["globals"]["mCameraMode"], "CrashView");
  EXPECT_EQ(Ui(crashed, "LF_Title")["text"], "Crashed !");
  EXPECT_TRUE(crashed["objects"]["SignalExit"].is_null());
  const json& contact = crashed["objects"]["LevelFailedCameraView"];
  ASSERT_FALSE(contact.is_null());
  EXPECT_NEAR(contact["position"][2].get<float>(), 640.0f, 8.0f);
}

TEST(Scenario, PauseHoldsTheGameAndResumeIsIgnoredForItsFirstMoments) {
  const Played run = Play("pause_and_resume.json");
  ASSERT_EQ(run.exit_code, kExitOk) << run.report.dump(2);
  EXPECT_EQ(Snapshot(run.report, "pausing")["globals"]["mGameState"], "Station");
  EXPECT_EQ(Snapshot(run.report, "resume ignored while pausing")["globals"]["mGameState"],
            "Station");
  json paused = Snapshot(run.report, "paused");
  json still = Snapshot(run.report, "still paused");
  EXPECT_EQ(paused["globals"]["mGameState"], "Pause");
  EXPECT_EQ(paused["time_scale"], 0.0);
  EXPECT_EQ(paused["game_time"], still["game_time"]);
  EXPECT_EQ(paused["run"]["mf_LevelCompleteTimer"], still["run"]["mf_LevelCompleteTimer"]);
  EXPECT_TRUE(Ui(paused, "Resume")["visible"].get<bool>());
  json resumed = Snapshot(run.report, "resumed");
  EXPECT_EQ(resumed["globals"]["mGameState"], "GamePlay");
  EXPECT_EQ(resumed["time_scale"], 1.0);
  EXPECT_GT(resumed["game_time"].get<double>(), still["game_time"].get<double>());
}

// The autopilot drives every shipped level through the HUD to its last station, in time, for
// three stars; completion saves the best stars, the star total, the coins and the next level.
class AutopilotLevel : public testing::TestWithParam<int> {};

TEST_P(AutopilotLevel, CompletesWithThreeStarsAndSavesTheProgress) {
  const int level = GetParam();
  const Played run = Play("autopilot_level" + std::to_string(level) + ".json");
  ASSERT_EQ(run.exit_code, kExitOk) << run.report.dump(2);
  json complete = Snapshot(run.report, "complete");
  EXPECT_EQ(complete["globals"]["mGameState"], "LevelComplete");
  EXPECT_EQ(complete["run"]["unlockedStars"], 3);
  EXPECT_EQ(complete["run"]["mi_NoOfStops"], 0);
  EXPECT_GT(complete["run"]["mf_LevelCompleteTimer"].get<float>(), 0.0f);
  json prefs = complete["prefs"];
  EXPECT_EQ(prefs["StarsGainedInEachLevel" + std::to_string(level)], 3);
  EXPECT_EQ(prefs["TotalStarsGainedInAllLevels"], 3);
  EXPECT_EQ(prefs["TotalLevelsToUnlock"], level + 1);
  EXPECT_GT(prefs["CoinsAvalaibleInGame"].get<int>(), 0);
  EXPECT_EQ(Ui(complete, "LC_RewardEarned")["text"],
            std::to_string(prefs["CoinsAvalaibleInGame"].get<int>()));
  EXPECT_TRUE(Ui(complete, "NextLevel")["visible"].get<bool>());
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, AutopilotLevel,
                         testing::Values(2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14));

TEST(Scenario, ImpossibleAndMalformedStepsExitWithTwoAndStillReport) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"bad_step.json", "step 1: no visible UI element or active object named \"NoSuchButton\""},
      {"malformed.json", "step 1: expected exactly one verb"},
  };
  for (const auto& [file, error] : cases) {
    SCOPED_TRACE(file);
    Played run = Play(file);
    EXPECT_EQ(run.exit_code, kExitBadScenario);
    ASSERT_TRUE(run.report.is_object());
    EXPECT_FALSE(run.report["ok"].get<bool>());
    EXPECT_NE(run.report["error"].get<std::string>().find(error), std::string::npos)
        << run.report["error"];
  }
}

}  // namespace
}  // namespace app
