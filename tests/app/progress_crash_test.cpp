// The real game, killed while it plays a level to completion: whatever the moment, the saved
// progress holds all of the completion or none of it, and nothing goes backwards. Most kills are
// aimed at the completion itself: the first bytes of its transaction reaching the store's log,
// plus a few milliseconds. The rest fall at random moments of the run.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "platform/core/log.h"
#include "platform/storage/sqlite_store.h"
#include "tests/platform/storage/storage_test_files.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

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
constexpr auto kPoll = std::chrono::microseconds(50);

const char* const kProgressKeys[] = {"StarsGainedInEachLevel1", "StarsGainedInEachLevel2",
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

sw::SaveEntries Progress(const sw::SaveStore& store) {
  sw::SaveEntries progress;
  for (const char* key : kProgressKeys) {
    if (store.HasKey(key)) progress.emplace_back(key, store.GetInt(key));
  }
  return progress;
}

sw::SaveEntries ProgressOnly(const sw::SaveEntries& entries) {
  sw::SaveEntries progress;
  for (const char* key : kProgressKeys) {
    for (const auto& entry : entries) {
      if (entry.first == key) progress.push_back(entry);
    }
  }
  return progress;
}

std::string Describe(const sw::SaveEntries& entries) {
  std::string text;
  for (const auto& [key, value] : entries)
    text += key + "=" + std::to_string(std::get<int32_t>(value)) + " ";
  return text;
}

// The game, headless, driving the level into `data_dir`; its output is not needed.
pid_t StartGame(const fs::path& data_dir) {
  const pid_t child = fork();
  if (child != 0) return child;
  freopen("/dev/null", "w", stderr);
  freopen("/dev/null", "w", stdout);
  const std::string level = std::to_string(kLevel);
  execl(STEELWAY_BINARY, STEELWAY_BINARY, "--headless", "--level", level.c_str(), "--autopilot",
        "--level-file", kLevelFile.c_str(), "--data-dir", data_dir.c_str(), "--seconds", "40",
        static_cast<char*>(nullptr));
  _exit(127);
}

bool LogHasGrown(const fs::path& data_dir) {
  struct stat info {};
  return stat((data_dir / "save.db-wal").c_str(), &info) == 0 && info.st_size > 0;
}

bool Exited(pid_t child, int* status) {
  return waitpid(child, status, WNOHANG) == child;
}

class ProgressCrashTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    sw::SetStderrLevel(sw::LogLevel::kError);
    const fs::path baseline = scratch_.Path() / "baseline";
    // Closed again at once: the file then holds everything, with no log beside it.
    sw::SqliteStore::Open(baseline)->SetAll(kBefore);
    baseline_store_ = baseline / "save.db";
  }

  fs::path FreshDataDir(int round) {
    const fs::path dir = scratch_.Path() / ("round" + std::to_string(round));
    fs::create_directory(dir);
    fs::copy_file(baseline_store_, dir / "save.db");
    return dir;
  }

  // Opens what the killed game left, as the next start of the game would.
  sw::SaveEntries Left(const fs::path& dir) {
    const auto store = sw::SqliteStore::Open(dir);
    EXPECT_FALSE(store->MovedAsidePath().has_value()) << "the store needed moving aside";
    return Progress(*store);
  }

  sw::test::ScratchDir scratch_;
  fs::path baseline_store_;
};

TEST_P(ProgressCrashTest, AKilledGameKeepsAllOfACompletionOrNone) {
  // Once, uninterrupted: the run completes the level, and shows how long it takes to.
  const fs::path calibration = FreshDataDir(-1);
  const Clock::time_point started = Clock::now();
  const pid_t first = StartGame(calibration);
  int status = 0;
  Clock::duration until_completion{};
  while (!Exited(first, &status)) {
    if (until_completion == Clock::duration{} && LogHasGrown(calibration)) {
      until_completion = Clock::now() - started;
    }
    std::this_thread::sleep_for(kPoll);
  }
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game failed on its own";
  ASSERT_GT(until_completion.count(), 0) << "the run wrote nothing";
  ASSERT_EQ(Describe(Left(calibration)), Describe(ProgressOnly(kAfter)));

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  const auto whole_run_us =
      std::chrono::duration_cast<std::chrono::microseconds>(until_completion).count() * 6 / 5;
  std::uniform_int_distribution<int64_t> any_moment_us(0, whole_run_us);
  std::uniform_int_distribution<int64_t> in_window_us(0, kCompletionWindow_us);
  const std::string before = Describe(ProgressOnly(kBefore));
  const std::string after = Describe(ProgressOnly(kAfter));
  int kept_none = 0;
  int kept_all = 0;

  for (int round = 0; round < kKillsAtTheCompletion + kKillsAtRandom; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const bool at_completion = round < kKillsAtTheCompletion;
    const fs::path dir = FreshDataDir(round);
    const Clock::time_point start = Clock::now();
    const pid_t game = StartGame(dir);
    bool exited = false;
    if (at_completion) {
      while (!LogHasGrown(dir) && !(exited = Exited(game, &status)))
        std::this_thread::sleep_for(kPoll);
      ASSERT_FALSE(exited) << "the game ended without completing the level";
      std::this_thread::sleep_for(std::chrono::microseconds(in_window_us(random)));
    } else {
      std::this_thread::sleep_until(start + std::chrono::microseconds(any_moment_us(random)));
    }
    if (!exited) {
      kill(game, SIGKILL);
      ASSERT_EQ(waitpid(game, &status, 0), game);
    }

    const std::string left = Describe(Left(dir));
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
