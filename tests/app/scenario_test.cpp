// Scenario files played by the headless runner, each in a process of its own as a user runs it
// (global state lives for a process), checked through their exit codes and reports.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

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

Played Play(const std::string& scenario, const std::vector<std::string>& level_files = {},
            const std::string& extra_arguments = "") {
  const std::filesystem::path report = std::filesystem::temp_directory_path() /
                                       ("steelway-" + std::to_string(getpid()) + "-" + scenario);
  std::filesystem::remove(report);
  std::string command = std::string(STEELWAY_BINARY) + " --headless --scenario " +
                        (kHere / "scenarios" / scenario).string() + " --report " + report.string();
  for (const std::string& file : level_files) {
    command += " --level-file " + (kHere / "levels" / file).string();
  }
  if (!extra_arguments.empty()) command += " " + extra_arguments;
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

TEST(Scenario, WithoutALevelTheGameStartsAtTheStartUpSplash) {
  const Played run = Play("start_up.json");
  ASSERT_EQ(run.exit_code, 0) << run.report.dump(2);
  const json& first = run.report["events"][0];
  EXPECT_EQ(first["type"], "scene");
  EXPECT_EQ(first["name"], "StartUp");
  const json splash = Snapshot(run.report, "splash");
  EXPECT_EQ(splash["scene"], "StartUp");
  EXPECT_EQ(Ui(splash, "GameTitle")["text"], "Steelway");
  EXPECT_TRUE(Ui(splash, "GameTitle")["visible"].get<bool>());
  EXPECT_EQ(splash["prefs"]["isFirstTime"], 1);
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
  const json jingle{{"type", "sound"},
                    {"name", "one_shot"},
                    {"clip", "jingle_failure"},
                    {"source", "LevelFailedSource"}};
  EXPECT_TRUE(std::any_of(run.report["events"].begin(), run.report["events"].end(), [&](json e) {
    e.erase("time");
    return e == jingle;
  }));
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

TEST(Scenario, CommandsAndTheBackKeyReachTheMenuThroughTheClickDispatcher) {
  const Played run = Play("menu_commands.json");
  ASSERT_EQ(run.exit_code, kExitOk) << run.report.dump(2);
  const std::string sounds = "CheckForSounds";
  EXPECT_FALSE(Snapshot(run.report, "intro")["prefs"].contains(sounds)) << "taken in the intro";
  json menu = Snapshot(run.report, "menu");
  EXPECT_FALSE(Ui(menu, "ExitQuestion")["visible"].get<bool>()) << "the back key asked";
  EXPECT_EQ(menu["scene"], "MenuScene");
  EXPECT_EQ(menu["globals"]["mMenuState"], "Menu");
  EXPECT_EQ(menu["globals"]["mCurrentScene"], "Menu");
  for (const json& event : run.report["events"]) {
    EXPECT_FALSE(event["type"] == "service" && event["kind"] == "MoreGames")
        << "the dispatcher passed a more-games name on";
  }
  json asked = Snapshot(run.report, "exit asked");
  EXPECT_EQ(asked["globals"]["mMenuState"], "ExitPopUp");
  EXPECT_TRUE(Ui(asked, "ExitQuestion")["visible"].get<bool>());
  json off = Snapshot(run.report, "sound off");
  EXPECT_EQ(off["prefs"][sounds], 1);
  EXPECT_TRUE(Ui(off, "SoundOff")["visible"].get<bool>());
  EXPECT_FALSE(Ui(off, "SoundOn")["visible"].get<bool>());
  json leaving = Snapshot(run.report, "leaving");
  EXPECT_EQ(leaving["globals"]["mCurrentScene"], "GamePlay");
  EXPECT_EQ(leaving["globals"]["sSceneToBeLoaded"], "TrainSelection");
}

// A first run of level 1: the player takes the opening lesson by hand, each step letting through
// only its own control; then drives on (the autopilot at the controls) and, at each hint the track
// shows, reads it while the game stands frozen and dismisses it with OK, or with Halt where the
// hint has no OK.
TEST(Scenario, ANewPlayerFollowsEveryHintOfLevelOne) {
  const Played run = Play("tutorial_level1.json");
  ASSERT_EQ(run.exit_code, kExitOk) << run.report.dump(2);
  auto hint = [&](const json& snapshot) { return Ui(snapshot, "InstructionText")["text"]; };
  auto shown = [&](const json& snapshot, const char* name) {
    return Ui(snapshot, name)["visible"].get<bool>();
  };

  const json first = Snapshot(run.report, "camera_free_hand");
  EXPECT_EQ(hint(first),
            "Tap this icon to change the Camera View.\n Touch and drag to change the angle.");
  EXPECT_TRUE(shown(first, "InstructionHand"));
  EXPECT_FALSE(shown(first, "InsOkButton"));
  const json ignored = Snapshot(run.report, "others_ignored");
  EXPECT_EQ(ignored["globals"]["mGameState"], "GamePlay");  // the pause button did nothing
  EXPECT_EQ(ignored["globals"]["mInsState"], "CameraButton");
  EXPECT_EQ(hint(Snapshot(run.report, "camera_driver")), "Tap again to change the camera view.");
  const json time = Snapshot(run.report, "time");
  EXPECT_EQ(time["run"]["iCameraCurrentView"], 0);
  EXPECT_TRUE(shown(time, "InsOkButton"));
  EXPECT_EQ(hint(Snapshot(run.report, "speed_limit_lesson")),
            "Watch out for the speed limit and drive \n responsibly.");
  const json throttle = Snapshot(run.report, "throttle");
  EXPECT_EQ(throttle["globals"]["mInsState"], "Accelration");
  EXPECT_FALSE(shown(throttle, "InsOkButton"));
  EXPECT_EQ(Snapshot(run.report, "brake")["globals"]["mInsState"], "Break");
  const json over = Snapshot(run.report, "lesson_over");
  EXPECT_EQ(over["globals"]["mInsState"], "NoInstruction");
  EXPECT_EQ(Ui(over, "Accelerometer")["value"], 0.0);  // the brake press closed the throttle
  EXPECT_FALSE(shown(over, "InsBG"));

  const std::vector<std::tuple<std::string, std::string, bool>> hints{
      {"speed_limit", "Keep an eye on the speed always!", true},
      {"horn", "Use this to blow the Air Horn at the crossing and \n earn 250XP.", true},
      {"station_brake", "Touch and hold this button to stop the train.", false},
      {"signal",
       "Watch out signals carefully and apply break to \n avoid crashing with other trains", true},
      {"junction", "Swipe Left to direct train to left direction", true},
  };
  for (const auto& [name, text, ok] : hints) {
    SCOPED_TRACE(name);
    const json frozen = Snapshot(run.report, name + "_frozen");
    const json still = Snapshot(run.report, name + "_still_frozen");
    EXPECT_EQ(frozen["globals"]["mGameState"], "Instruction");
    EXPECT_EQ(frozen["time_scale"], 0.0);
    EXPECT_EQ(hint(frozen), text);
    EXPECT_EQ(shown(frozen, "InsOkButton"), ok);
    EXPECT_TRUE(shown(frozen, "Halt"));
    EXPECT_EQ(still["globals"]["mGameState"], "Instruction");
    EXPECT_EQ(still["game_time"], frozen["game_time"]);
    EXPECT_EQ(still["train"]["position"], frozen["train"]["position"]);
    const json dismissed = Snapshot(run.report, name + "_dismissed");
    EXPECT_EQ(dismissed["globals"]["mGameState"], "GamePlay");
    EXPECT_EQ(dismissed["time_scale"], 1.0);
    EXPECT_FALSE(shown(dismissed, "InsBG"));
    EXPECT_FALSE(shown(dismissed, "Halt"));
  }
  const json complete = Snapshot(run.report, "complete");
  EXPECT_EQ(complete["globals"]["mGameState"], "LevelComplete");
  EXPECT_EQ(complete["run"]["unlockedStars"], 3);
}

// The autopilot drives every shipped level through the HUD to its last station, in time, for
// three stars; completion saves the best stars, the star total, the coins and the next level.
// A careful driver has slack: the autopilot reaches each station with at least 15% of that
// segment's limit left (scripts/level_times.py prints the times and sets the limits from them).
class AutopilotLevel : public testing::TestWithParam<int> {};

TEST_P(AutopilotLevel, CompletesWithThreeStarsAndSavesTheProgress) {
  const int level = GetParam();
  const Played run = Play("autopilot_level" + std::to_string(level) + ".json");
  ASSERT_EQ(run.exit_code, kExitOk) << run.report.dump(2);
  std::ifstream file(std::filesystem::path(STEELWAY_ASSETS_DIR) / "levels" /
                     ("level" + std::to_string(level) + ".json"));
  const json data = json::parse(file)["level_data"];
  const json& limits = data["mf_TimeInSec"];
  for (int stop = 1; stop <= data["mi_NoOfStops"].get<int>(); ++stop) {
    SCOPED_TRACE("stop " + std::to_string(stop));
    const float left =
        Snapshot(run.report, "stop " + std::to_string(stop))["run"]["mf_LevelCompleteTimer"]
            .get<float>();
    EXPECT_GE(left, 0.15f * limits[stop - 1].get<float>());
  }
  json complete = Snapshot(run.report, "complete");
  EXPECT_EQ(complete["globals"]["mGameState"], "LevelComplete");
  EXPECT_EQ(complete["run"]["unlockedStars"], 3);
  EXPECT_EQ(complete["run"]["mi_NoOfStops"], 0);
  EXPECT_GT(complete["run"]["mf_LevelCompleteTimer"].get<float>(), 0.0f);
  json prefs = complete["prefs"];
  EXPECT_EQ(prefs["StarsGainedInEachLevel" + std::to_string(level)], 3);
  EXPECT_EQ(prefs["TotalStarsGainedInAllLevels"], 3);
  // The last level earns no level after it.
  EXPECT_EQ(prefs["TotalLevelsToUnlock"], std::min(level + 1, 50));
  EXPECT_GT(prefs["CoinsAvalaibleInGame"].get<int>(), 0);
  EXPECT_EQ(Ui(complete, "LC_RewardEarned")["text"],
            std::to_string(prefs["CoinsAvalaibleInGame"].get<int>()));
  EXPECT_TRUE(Ui(complete, "NextLevel")["visible"].get<bool>());
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, AutopilotLevel, testing::Range(1, 51));

// A player who opens the throttle fully and never brakes completes no level: the train runs
// through its first stop zone, which switches off behind it, and into the buffer stop beyond,
// or, held up on the way, runs out of time. No station is served and nothing is saved.
class FlatOutLevel : public testing::TestWithParam<int> {};

TEST_P(FlatOutLevel, ServesNoStationAndFails) {
  const int level = GetParam();
  const Played run = Play("flat_out_level" + std::to_string(level) + ".json");
  ASSERT_EQ(run.exit_code, kExitOk) << run.report.dump(2);
  EXPECT_EQ(Ui(Snapshot(run.report, "flat out"), "Accelerometer")["value"], 1.0);
  std::ifstream file(std::filesystem::path(STEELWAY_ASSETS_DIR) / "levels" /
                     ("level" + std::to_string(level) + ".json"));
  const int stops = json::parse(file)["level_data"]["mi_NoOfStops"].get<int>();
  const json failed = Snapshot(run.report, "failed");
  EXPECT_EQ(failed["globals"]["mGameState"], "LevelFailed");
  EXPECT_EQ(failed["run"]["mi_NoOfStops"], stops) << "a station was served";
  const std::string title = Ui(failed, "LF_Title")["text"];
  EXPECT_TRUE(title == "Crashed !" || title == "Time Out !") << title;
  EXPECT_FALSE(failed["prefs"].contains("StarsGainedInEachLevel" + std::to_string(level)));
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, FlatOutLevel, testing::Range(1, 51));

// The level opens with its title and objective on a card that stays through the opening tour
// and the first seconds of driving, then goes.
TEST(Scenario, TheTitleCardShowsTheLevelsTitleAndObjectiveThenFades) {
  const Played run = Play("level_title_card.json");
  ASSERT_EQ(run.exit_code, kExitOk) << run.report.dump(2);
  std::ifstream file(std::filesystem::path(STEELWAY_ASSETS_DIR) / "levels" / "level15.json");
  const json level = json::parse(file);
  for (const char* label : {"tour", "driving"}) {
    SCOPED_TRACE(label);
    const json snapshot = Snapshot(run.report, label);
    EXPECT_TRUE(Ui(snapshot, "LevelTitle")["visible"].get<bool>());
    EXPECT_EQ(Ui(snapshot, "LevelTitle")["text"], level["title"]);
    EXPECT_EQ(Ui(snapshot, "LevelObjective")["text"], level["objective"]);
  }
  const json gone = Snapshot(run.report, "gone");
  EXPECT_EQ(gone["globals"]["mGameState"], "GamePlay");
  EXPECT_FALSE(Ui(gone, "LevelTitle")["visible"].get<bool>());
  EXPECT_FALSE(Ui(gone, "LevelObjective")["visible"].get<bool>());
}

TEST(Scenario, ACompletionOnAFullPurseFillsItWithoutOverflowing) {
  const Played run = Play("complete_with_a_full_purse.json", {"level2_one_stop.json"});
  ASSERT_EQ(run.exit_code, kExitOk) << run.report.dump(2);
  const json complete = Snapshot(run.report, "complete");
  EXPECT_EQ(complete["prefs"]["CoinsAvalaibleInGame"], 2147483647);
  EXPECT_EQ(complete["prefs"]["TotalLevelsToUnlock"], 3);
  EXPECT_EQ(Ui(complete, "LC_RewardEarned")["text"], "150");
}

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

// A level run's sounds as its report gives them: the music from the start, a click per button,
// the sound switch through the pause pop-up, the engine loops following the train's speed from
// the crowd at the platform to the idle hum at the last stop, and the jingle at the end.
TEST(Scenario, ALevelRunReportsItsSoundsWithTheirClipsSourcesAndTimes) {
  const Played run = Play("sound_level2.json");
  ASSERT_EQ(run.exit_code, kExitOk) << run.report.dump(2);
  const std::pair<const char*, std::pair<double, int>> switches[] = {
      {"start", {1.0, 2}}, {"sound off", {0.0, 1}}, {"sound on", {1.0, 0}}};
  for (const auto& [label, expected] : switches) {
    SCOPED_TRACE(label);
    json snapshot = Snapshot(run.report, label);
    EXPECT_EQ(snapshot["master_volume"], expected.first);
    EXPECT_EQ(snapshot["prefs"]["CheckForSounds"], expected.second);
  }

  std::vector<json> sounds;
  for (const json& e : run.report["events"]) {
    if (e["type"] == "sound") sounds.push_back(e);
  }
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds.front()["clip"], "music_loop");
  EXPECT_EQ(sounds.front()["source"], "BGSource");
  EXPECT_LT(sounds.front()["time"].get<double>(), 0.1);
  int clicks = 0;
  std::vector<std::string> engine_loops;  // the train source's clips, repeats folded
  for (size_t i = 0; i < sounds.size(); ++i) {
    if (i > 0) {
      EXPECT_GE(sounds[i]["time"], sounds[i - 1]["time"]);
    }
    clicks += sounds[i]["source"] == "ButtonSource" && sounds[i]["name"] == "one_shot";
    if (sounds[i]["source"] != "TrainSource") continue;
    const std::string clip = sounds[i]["clip"];
    if (engine_loops.empty() || engine_loops.back() != clip) engine_loops.push_back(clip);
  }
  EXPECT_GE(clicks, 4);  // pause, the switch twice, resume
  // Train 4 is electric, and opened up fully for a while it passes 50.
  ASSERT_GE(engine_loops.size(), 4u);
  EXPECT_EQ(engine_loops.front(), "crowd_murmur");
  EXPECT_EQ(engine_loops[1], "electric_slow");
  EXPECT_NE(std::find(engine_loops.begin(), engine_loops.end(), "electric_fast"),
            engine_loops.end());
  EXPECT_EQ(engine_loops.back(), "electric_idle");
  EXPECT_EQ(sounds.back()["clip"], "jingle_success");
  EXPECT_EQ(sounds.back()["source"], "LevelCompletedSource");
}

TEST(Scenario, ShowroomBuysWithTheKeyboardAndPlaysTheBoughtTrain) {
  const Played run = Play("showroom_buy_and_play.json");
  ASSERT_EQ(run.exit_code, kExitOk) << run.report.dump(2);

  const json first = Snapshot(run.report, "first");
  EXPECT_EQ(first["scene"], "TrainSelection");
  EXPECT_EQ(first["prefs"]["UnlockedTrainString"], "1000000000");
  EXPECT_EQ(Ui(first, "TrainName")["text"], "Lanceman Scot");
  EXPECT_EQ(Ui(first, "Play")["visible"], true);
  EXPECT_EQ(Ui(first, "Buy")["visible"], false);

  const json locked = Snapshot(run.report, "locked");
  EXPECT_EQ(Ui(locked, "TrainName")["text"], "Trans Riviera");
  EXPECT_EQ(Ui(locked, "TrainCost")["text"], "5,000");
  EXPECT_EQ(Ui(locked, "Buy")["visible"], true);

  const json bought = Snapshot(run.report, "bought");
  EXPECT_EQ(bought["prefs"]["CoinsAvalaibleInGame"], 0);
  EXPECT_EQ(bought["prefs"]["UnlockedTrainString"], "1100000000");
  EXPECT_EQ(bought["prefs"]["UnlockedTrainCount"], 1);
  EXPECT_EQ(Ui(bought, "CoinCount")["text"], "0");
  EXPECT_EQ(Ui(bought, "Play")["visible"], true);

  // Play goes straight to the level map with the bought train chosen.
  const json played = Snapshot(run.report, "played");
  EXPECT_EQ(played["globals"]["i_CurrentTrainSelected"], 1);
  bool asked_for_map = false;
  for (const json& event : run.report["events"]) {
    const std::string text = event.value("name", "") + event.value("text", "");
    if (text.find("LevelSelection") != std::string::npos) asked_for_map = true;
  }
  EXPECT_TRUE(asked_for_map);
}

// A player's first session: launched, the menu's intro, Play, the showroom, the level map, level 3
// opened and played to the end, Next Level, and back on the map with level 4 open. A second
// launch on the same saves shows the same map.
TEST(Scenario, FromLaunchThroughAPlayedLevelBackToTheMapAndAgainAfterARestart) {
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("steelway-journey-" + std::to_string(getpid()));
  std::filesystem::remove_all(data);
  const Played run = Play("front_end_journey.json", {}, "--data-dir " + data.string());
  ASSERT_EQ(run.exit_code, kExitOk) << run.report.dump(2);

  std::vector<std::string> scenes;
  for (const json& event : run.report["events"]) {
    if (event["type"] == "scene") scenes.push_back(event["name"]);
  }
  const std::vector<std::string> expected{
      "StartUp",      "MenuScene",        "LoadingScene", "TrainSelection", "LevelSelection",
      "LoadingScene", "DesertTheme2_New", "LoadingScene", "TrainSelection", "LevelSelection"};
  EXPECT_EQ(scenes, expected);
  // Every scene starts its music; the front end's buttons click.
  std::map<std::string, std::vector<std::string>> heard;  // scene -> clips, in order
  std::string scene;
  for (const json& event : run.report["events"]) {
    if (event["type"] == "scene") scene = event["name"];
    if (event["type"] == "sound" && event["name"] != "stop") heard[scene].push_back(event["clip"]);
  }
  for (const std::string& name : expected) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(heard[name].empty());
    EXPECT_EQ(heard[name].front(), "music_loop");
  }
  for (const char* name : {"MenuScene", "TrainSelection", "LevelSelection"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(std::any_of(heard[name].begin(), heard[name].end(),
                            [](const std::string& clip) { return clip.starts_with("click_"); }));
  }
  const std::vector<std::string>& level = heard["DesertTheme2_New"];
  EXPECT_NE(std::find(level.begin(), level.end(), "jingle_success"), level.end());
  const json menu = Snapshot(run.report, "menu");
  EXPECT_NEAR(menu["time"].get<double>(), 1.0, 0.1);
  EXPECT_EQ(Snapshot(run.report, "map")["prefs"]["UnloackedLevelsCount"], 3);
  const json details = Snapshot(run.report, "details");
  EXPECT_EQ(Ui(details, "LevelNo")["text"], "Level  3");
  EXPECT_TRUE(Ui(details, "Play")["visible"].get<bool>());
  EXPECT_EQ(Snapshot(run.report, "complete")["globals"]["mGameState"], "LevelComplete");

  const json after = Snapshot(run.report, "map_after");
  EXPECT_EQ(after["prefs"]["UnloackedLevelsCount"], 4);
  EXPECT_EQ(after["prefs"]["StarsGainedInEachLevel3"], 3);
  EXPECT_EQ(Ui(after, "StarsCount")["text"], "3");
  const std::string coins = after["prefs"]["CoinsAvalaibleInGame"].dump();
  EXPECT_EQ(Ui(after, "CoinsText")["text"], coins);

  const Played again = Play("level_map_again.json", {}, "--data-dir " + data.string());
  ASSERT_EQ(again.exit_code, kExitOk) << again.report.dump(2);
  const json map = Snapshot(again.report, "map");
  EXPECT_EQ(map["prefs"], after["prefs"]);
  EXPECT_EQ(Ui(map, "StarsCount")["text"], "3");
  EXPECT_EQ(Ui(map, "CoinsText")["text"], coins);
  std::filesystem::remove_all(data);
}

// Retry from the pause pop-up and from the failure pop-up, then Home from the pause pop-up: each
// leaves through the loading screen with time running and the run's state left behind.
TEST(Scenario, RetryAndHomeFromThePopUpsLeaveTheGameInTheRightState) {
  const Played run = Play("popup_exits.json");
  ASSERT_EQ(run.exit_code, kExitOk) << run.report.dump(2);
  EXPECT_EQ(Snapshot(run.report, "paused")["globals"]["mGameState"], "Pause");
  for (const char* label : {"retry_loading", "retried", "home"}) {
    SCOPED_TRACE(label);
    const json snapshot = Snapshot(run.report, label);
    EXPECT_EQ(snapshot["time_scale"], 1.0);
    EXPECT_EQ(snapshot["globals"]["mGameState"], "InitialDelay");
  }
  EXPECT_EQ(Snapshot(run.report, "failed")["globals"]["mGameState"], "LevelFailed");
  const json again = Snapshot(run.report, "driving_again");
  EXPECT_EQ(again["scene"], "DesertTheme2_New");
  EXPECT_EQ(again["globals"]["iCurrentLevel"], 3);
  EXPECT_EQ(again["run"]["_iStationNo"], 0);
  const json menu = Snapshot(run.report, "menu_ready");
  EXPECT_EQ(menu["globals"]["mCurrentScene"], "Menu");
  EXPECT_EQ(menu["globals"]["mMenuState"], "Menu");
}

TEST(Scenario, ScriptedAdsCoverTheMenuMapPauseAndCompletionAndReloadInTheirOrder) {
  const Played run = Play("ads_journey.json");
  ASSERT_EQ(run.exit_code, kExitOk) << run.report.dump(2);
  // Each ad shown, with the reloads its placement asked for before the next one.
  std::vector<std::string> ads;
  for (const json& event : run.report["events"]) {
    if (event["type"] == "ad_shown") {
      ads.push_back(event["placement"].get<std::string>() + ": " +
                    event["provider"].get<std::string>());
    } else if (event["type"] == "ad_reload") {
      ads.back() += " " + event["provider"].get<std::string>();
    }
  }
  EXPECT_EQ(ads, (std::vector<std::string>{"menu: display display",
                                           "levelselection: mediation mediation audience",
                                           "pause: display display", "levelcomplete: video"}));
  for (const auto& [label, provider] :
       {std::pair("menu ad", "display"), std::pair("map ad", "mediation"),
        std::pair("pause ad", "display"), std::pair("completion ad", "video")}) {
    SCOPED_TRACE(label);
    const json shot = Snapshot(run.report, label);
    EXPECT_TRUE(Ui(shot, "AdCard")["visible"].get<bool>());
    EXPECT_EQ(Ui(shot, "AdCardProvider")["text"], provider);
  }
  // Under the card the menu has gone to the loading screen, whose two seconds stand still.
  const json menu_ad = Snapshot(run.report, "menu ad");
  const json held = Snapshot(run.report, "menu ad held");
  EXPECT_EQ(held["game_time"], menu_ad["game_time"]);
  EXPECT_EQ(held["scene"], "LoadingScene");
}

}  // namespace
}  // namespace app
