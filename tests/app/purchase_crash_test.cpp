// The real game, killed while it buys two trains in the showroom: whatever the moment, the saved
// coins, unlock string and count hold all of each purchase or none of it (never coins spent
// without the train, never a train without its coins), and nothing goes backwards. Most kills
// are aimed at a purchase: the log growing past the length it had before the purchase (as an
// uninterrupted run shows), plus a few milliseconds. The rest fall at random moments.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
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

// Opens the showroom, buys the second train, steps to the third and buys it too, with the keys.
const fs::path kScenario = fs::path(STEELWAY_TEST_DIR) / "scenarios" / "showroom_buy_two.json";

// 300 kills in all (four shards), in shards that ctest can run side by side.
constexpr int kShards = STEELWAY_CRASH_SHARDS;
constexpr int kKillsAtAPurchase = 50;  // per shard, shared between the purchases
constexpr int kKillsAtRandom = 25;
// After a purchase's first bytes reach the log: the window its write falls in.
constexpr int kPurchaseWindow_us = 4000;
// One purchase's writes follow one another within a frame; the game's other writes in the
// showroom come many frames apart, so a pause this long in the log's growth ends a burst.
constexpr auto kQuiet = std::chrono::milliseconds(10);

constexpr char kCoins[] = "CoinsAvalaibleInGame";
constexpr char kUnlocks[] = "UnlockedTrainString";
constexpr char kCount[] = "UnlockedTrainCount";
const std::vector<std::string> kPurchaseKeys{kCoins, kUnlocks, kCount};

struct Purse {
  int32_t coins;
  std::string unlocks;
  int32_t count;
};

sw::SaveEntries Entries(const Purse& purse) {
  return {{kCoins, purse.coins}, {kUnlocks, purse.unlocks}, {kCount, purse.count}};
}

// Only the free first train, and coins for the two that follow (5,000 and 10,000) and a little
// more; then each purchase in the order the scenario makes them.
const std::vector<Purse> kPurses{
    {20000, "1000000000", 1}, {15000, "1100000000", 2}, {5000, "1110000000", 3}};
constexpr size_t kPurchases = 2;

// The purse `left` holds, as its index in the order of purchases; past the end for none.
size_t Bought(const sw::SaveEntries& left) {
  const std::string text = Describe(left);
  for (size_t i = 0; i < kPurses.size(); ++i) {
    if (text == Describe(Entries(kPurses[i]))) return i;
  }
  return kPurses.size();
}

pid_t StartGame(const fs::path& data_dir) {
  return crash::StartGame(
      {"--headless", "--scenario", kScenario.string(), "--data-dir", data_dir.string()});
}

class PurchaseCrashTest : public crash::CrashTest {
 protected:
  void SetUp() override { SetUpBaseline(Entries(kPurses.front())); }
};

TEST_P(PurchaseCrashTest, AKilledGameKeepsAllOfAPurchaseOrNone) {
  // Once, uninterrupted: the run makes both purchases, and shows how long it takes to and how
  // long the log was before each purchase began to reach it: before the burst of writes that
  // brings its new unlock string, whatever the purchase writes first.
  const fs::path calibration = FreshDataDir(-1);
  const Clock::time_point started = Clock::now();
  const pid_t first = StartGame(calibration);
  crash::LogWatch calibration_log(calibration);
  std::vector<uintmax_t> log_before(kPurses.size(), 0);  // by purchase, from 1
  size_t seen = 0;
  uintmax_t length = 0;
  uintmax_t settled = 0;  // the length before the burst in progress
  Clock::time_point last_growth = started;
  const auto all_seen = [&] {
    if (const uintmax_t now_length = calibration_log.Size(); now_length != length) {
      if (Clock::now() - last_growth > kQuiet) settled = length;
      length = now_length;
      last_growth = Clock::now();
    }
    if (seen < kPurchases && calibration_log.Holds(kPurses[seen + 1].unlocks))
      log_before[++seen] = settled;
    return seen == kPurchases;
  };
  int status = 0;
  const Clock::duration until_last = crash::TimeUntil(first, started, all_seen, &status);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game failed on its own";
  ASSERT_GT(until_last.count(), 0) << "the purchases never reached the log";
  ASSERT_EQ(Describe(Left(calibration, kPurchaseKeys)), Describe(Entries(kPurses.back())));

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  const auto whole_run_us =
      std::chrono::duration_cast<std::chrono::microseconds>(until_last).count() * 3 / 2;
  std::uniform_int_distribution<int64_t> any_moment_us(0, whole_run_us);
  std::uniform_int_distribution<int64_t> in_window_us(0, kPurchaseWindow_us);
  // How many kills left the store with no train bought, one, and both.
  std::vector<int> kept(kPurses.size(), 0);

  for (int round = 0; round < kKillsAtAPurchase + kKillsAtRandom; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const bool at_purchase = round < kKillsAtAPurchase;
    const size_t purchase = static_cast<size_t>(round) % kPurchases + 1;
    const fs::path dir = FreshDataDir(round);
    const Clock::time_point start = Clock::now();
    const pid_t game = StartGame(dir);
    crash::LogWatch log(dir);
    bool exited = false;
    if (at_purchase) {
      // A later purchase is aimed at as the log grows next after the one before it has reached
      // it; the first, from the calibration's length, which comes from timing: a run on a
      // quicker or busier machine may write it in fewer bursts and end first, and its store must
      // then hold everything.
      uintmax_t before = log_before[purchase];
      if (purchase > 1) {
        exited = !crash::WaitUntil(
            game, [&] { return log.Holds(kPurses[purchase - 1].unlocks); }, &status);
        before = log.Size();
      }
      if (!exited) {
        exited = !crash::WaitUntil(
            game, [&] { return log.Size() > before; }, &status);
      }
      if (exited) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game failed on its own";
      } else {
        std::this_thread::sleep_for(std::chrono::microseconds(in_window_us(random)));
      }
    } else {
      std::this_thread::sleep_until(start + std::chrono::microseconds(any_moment_us(random)));
    }
    if (!exited) {
      ASSERT_NO_FATAL_FAILURE(crash::Kill(game));
    }

    const sw::SaveEntries left = Left(dir, kPurchaseKeys);
    const size_t bought = Bought(left);
    if (bought == kPurses.size()) {
      std::string purses;
      for (const Purse& purse : kPurses)
        purses += "\n  " + Describe(Entries(purse));
      ADD_FAILURE() << "neither all nor none of a purchase, or gone backwards: " << Describe(left)
                    << "\n  expected one of, in the order bought:" << purses;
    } else {
      ++kept[bought];
      // The log had grown past its length before the purchase, so the purchase before was in.
      if (at_purchase) {
        EXPECT_GE(bought, exited ? kPurchases : purchase - 1) << Describe(left);
      }
    }
    fs::remove_all(dir);
  }
  // The kills fell on both sides of each purchase.
  for (const int count : kept)
    EXPECT_GT(count, 0);
  std::printf("kills: %d kept no purchase, %d the first, %d both\n", kept[0], kept[1], kept[2]);
}

INSTANTIATE_TEST_SUITE_P(Shards, PurchaseCrashTest, ::testing::Range(0, kShards));

}  // namespace
}  // namespace app
