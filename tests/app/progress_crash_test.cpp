// The real game, killed while it plays a level to completion: whatever the moment, the saved
// progress holds all of the completion or none of it, and nothing goes backwards. Most kills are
// aimed at the completion itself: the first bytes of its transaction reaching the store's log,
// plus a few milliseconds. The rest fall at random moments of the run.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/crash_harness.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using crash::Clock;
using crash::Describe;
using crash::Pick;

// A level of one stop close to the start, so a run completes in a fraction of a second.
const fs::path kLevelFile = fs::path(STEELWAY_TEST_DIR) / "levels" / "level2_one_stop.json";
constexpr int kLevel = 2;
constexpr int32_t kReward = 150;  // three stars of that level

// 300 kills in all (four shards), in shards that ctest can run side by side.
constexpr int kShards = STEELWAY_CRASH_SHARDS;
constexpr int kKillsAtTheCompletion = 50;  // per shard
constexpr int kKillsAtRandom = 25;
// After the first bytes of the completion reach the log: the window its writes fall in.
constexpr int kCompletionWindow_us = 4000;

const std::vector<std::string> kProgressKeys{"StarsGainedInEachLevel1", "StarsGainedInEachLevel2",
                                             "TotalStarsGainedInAllLevels", "CoinsAvalaibleInGame",
                                             "TotalLevelsToUnlock"};

// The player's progress before the run (level 1 done with two stars) and after completing level
// 2 with three.
const sw::SaveEntries kBefore{{"StarsGainedInEachLevel1", 2},
                              {"TotalStarsGainedInAllLevels", 2},
                              {"CoinsAvalaibleInGame", 1000},
                              {"TotalLevelsToUnlock", 2},
                              {"UnloackedLevelsCount", 2}};
const sw::SaveEntries kAfter{{"StarsGainedInEachLevel1", 2},
                             {"StarsGainedInEachLevel2", 3},
                             {"TotalStarsGainedInAllLevels", 5},
                             {"CoinsAvalaibleInGame", 1000 + kReward},
                             {"TotalLevelsToUnlock", kLevel + 1}};

// The game, headless, driving the level into `data_dir`. It stays on the completion pop-up for
// a long while of game time (about half a second here), so the watcher sees the completion in
// the log before the game closes it, however busy the machine.
pid_t StartGame(const fs::path& data_dir) {
  return crash::StartGame({"--headless", "--level", std::to_string(kLevel), "--autopilot",
                           "--level-file", kLevelFile.string(), "--data-dir", data_dir.string(),
                           "--seconds", "600"});
}

class ProgressCrashTest : public crash::CrashTest {
 protected:
  void SetUp() override { SetUpBaseline(kBefore); }
};

TEST_P(ProgressCrashTest, AKilledGameKeepsAllOfACompletionOrNone) {
  // Once, uninterrupted: the run completes the level, and shows how long it takes to.
  const fs::path calibration = FreshDataDir(-1);
  const Clock::time_point started = Clock::now();
  const pid_t first = StartGame(calibration);
  const crash::LogWatch calibration_log(calibration);
  int status = 0;
  const Clock::duration until_completion = crash::TimeUntil(
      first, started, [&] { return calibration_log.Size() > 0; }, &status);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game failed on its own";
  ASSERT_GT(until_completion.count(), 0) << "the run wrote nothing";
  ASSERT_EQ(Describe(Left(calibration, kProgressKeys)), Describe(Pick(kAfter, kProgressKeys)));

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  const auto whole_run_us =
      std::chrono::duration_cast<std::chrono::microseconds>(until_completion).count() * 6 / 5;
  std::uniform_int_distribution<int64_t> any_moment_us(0, whole_run_us);
  std::uniform_int_distribution<int64_t> in_window_us(0, kCompletionWindow_us);
  const std::string before = Describe(Pick(kBefore, kProgressKeys));
  const std::string after = Describe(Pick(kAfter, kProgressKeys));
  int kept_none = 0;
  int kept_all = 0;

  for (int round = 0; round < kKillsAtTheCompletion + kKillsAtRandom; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const bool at_completion = round < kKillsAtTheCompletion;
    const fs::path dir = FreshDataDir(round);
    const Clock::time_point start = Clock::now();
    const pid_t game = StartGame(dir);
    const crash::LogWatch log(dir);
    bool exited = false;
    if (at_completion) {
      exited = !crash::WaitUntil(
          game, [&] { return log.Size() > 0; }, &status);
      ASSERT_FALSE(exited) << "the game ended without completing the level";
      std::this_thread::sleep_for(std::chrono::microseconds(in_window_us(random)));
    } else {
      std::this_thread::sleep_until(start + std::chrono::microseconds(any_moment_us(random)));
    }
    if (!exited) {
      ASSERT_NO_FATAL_FAILURE(crash::Kill(game));
    }

    const std::string left = Describe(Left(dir, kProgressKeys));
    if (left == before) {
      ++kept_none;
    } else if (left == after) {
      ++kept_all;
    } else {
      ADD_FAILURE() << "torn or lost progress: " << left << "\n  before: " << before
                    << "\n  after:  " << after;
    }
    fs::remove_all(dir);
  }
  // Both outcomes occurred, so the kills did fall on both sides of the completion.
  EXPECT_GT(kept_none, 0);
  EXPECT_GT(kept_all, 0);
  std::printf("kills: %d kept none of the completion, %d kept all of it\n", kept_none, kept_all);
}

INSTANTIATE_TEST_SUITE_P(Shards, ProgressCrashTest, ::testing::Range(0, kShards));

}  // namespace
}  // namespace app
