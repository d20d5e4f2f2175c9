#pragma once
// What the crash tests of the real game share: starting the binary headless on a data directory
// copied from a baseline store, watching its store's write-ahead log to aim a SIGKILL, and
// reading back what a killed game left, as its next start would.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/storage/save_store.h"
#include "tests/platform/storage/storage_test_files.h"

namespace app::crash {

using Clock = std::chrono::steady_clock;

// How often a test looks at a running game.
constexpr auto kPoll = std::chrono::microseconds(50);

// The game binary with `args` (a data directory among them); its output goes nowhere.
pid_t StartGame(const std::vector<std::string>& args);

// Whether `child` has ended; its wait status then lands in `status`.
bool Exited(pid_t child, int* status);

// Kills `child` at once and reaps it.
void Kill(pid_t child);

// Lets `child` run to its end; returns how long after `started` `reached()` first held (zero if
// it never did). The wait status lands in `status`.
Clock::duration TimeUntil(pid_t child, Clock::time_point started,
                          const std::function<bool()>& reached, int* status);

// Polls `child` until `reached()` holds: false if the child ended first (its status in `status`).
bool WaitUntil(pid_t child, const std::function<bool()>& reached, int* status);

// Reads, as the game appends to it, the write-ahead log of the store in a data directory.
class LogWatch {
 public:
  explicit LogWatch(std::filesystem::path data_dir);

  // The log's length in bytes; zero while there is none.
  uintmax_t Size() const;
  // `bytes` has reached the log since the watch began, in one piece.
  bool Holds(const std::string& bytes);

 private:
  std::filesystem::path log_;
  std::string read_;
};

// "key=value " for each entry, in order.
std::string Describe(const sw::SaveEntries& entries);

// The entries under `keys`, in that order; a key `entries` lacks is left out.
sw::SaveEntries Pick(const sw::SaveEntries& entries, const std::vector<std::string>& keys);

// A fixture whose rounds each get a data directory holding a copy of one baseline store.
class CrashTest : public ::testing::TestWithParam<int> {
 protected:
  // Writes `entries` as the baseline, closed again so the file holds all with no log beside it.
  void SetUpBaseline(const sw::SaveEntries& entries);
  std::filesystem::path FreshDataDir(int round);
  // Opens what the killed game left in `dir`, as the next start of the game would.
  sw::SaveEntries Left(const std::filesystem::path& dir, const std::vector<std::string>& keys);

  sw::test::ScratchDir scratch_;

 private:
  std::filesystem::path baseline_store_;
};

}  // namespace app::crash
