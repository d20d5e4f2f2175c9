// A writer process killed at random moments must never lose a write that had returned, never
// keep part of a group written together, nor leave a store that needs moving aside.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/storage/sqlite_store.h"
#include "tests/platform/storage/storage_test_files.h"

namespace sw {
namespace {

constexpr int kRounds = 30;
constexpr int kMaxLifetime_us = 40000;

std::string KeyFor(int round, int32_t counter) {
  return "round " + std::to_string(round) + " write " + std::to_string(counter);
}

// Odd counters are stored as ints, even ones as text, so both kinds of set are crashed into.
void Write(SaveStore& store, int round, int32_t counter) {
  if (counter % 2) {
    store.SetInt(KeyFor(round, counter), counter);
  } else {
    store.SetString(KeyFor(round, counter), std::to_string(counter));
  }
}

bool Holds(const SaveStore& store, int round, int32_t counter) {
  const std::string key = KeyFor(round, counter);
  return counter % 2 ? store.GetInt(key, -1) == counter
                     : store.GetString(key) == std::to_string(counter);
}

// Runs in the child: opens the store and writes until killed, reporting each returned set.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& directory, int round,
                                   int report_fd) {
  SetStderrLevel(LogLevel::kError);
  try {
    auto store = SqliteStore::Open(directory);
    for (int32_t counter = 1;; ++counter) {
      Write(*store, round, counter);
      if (write(report_fd, &counter, sizeof counter) != sizeof counter) _exit(3);
    }
  } catch (const std::exception&) {
    _exit(2);
  }
}

// Every group sets all its keys to the group's number; a kill mid-group must leave none of it.
constexpr int kGroupSize = 64;

std::string GroupKey(int i) {
  return "group key " + std::to_string(i);
}

SaveEntries Group(int32_t counter) {
  SaveEntries entries;
  for (int i = 0; i < kGroupSize; ++i) {
    if (i % 2) {
      entries.emplace_back(GroupKey(i), counter);
    } else {
      entries.emplace_back(GroupKey(i), std::to_string(counter));
    }
  }
  return entries;
}

// Runs in the child, as WriteUntilKilled, writing groups.
[[noreturn]] void WriteGroupsUntilKilled(const std::filesystem::path& directory, int32_t first,
                                         int report_fd) {
  SetStderrLevel(LogLevel::kError);
  try {
    auto store = SqliteStore::Open(directory);
    for (int32_t counter = first;; ++counter) {
      store->SetAll(Group(counter));
      if (write(report_fd, &counter, sizeof counter) != sizeof counter) _exit(3);
    }
  } catch (const std::exception&) {
    _exit(2);
  }
}

// The group's number when every key of it agrees; nullopt when they do not.
std::optional<int32_t> WholeGroup(const SaveStore& store) {
  const int32_t number = store.GetInt(GroupKey(1), 0);
  for (const auto& [key, value] : Group(number)) {
    const bool holds = std::holds_alternative<int32_t>(value)
                           ? store.GetInt(key, -1) == std::get<int32_t>(value)
                           : store.GetString(key, "absent") == std::get<std::string>(value);
    if (!holds && number != 0) return std::nullopt;
    if (number == 0 && store.HasKey(key)) return std::nullopt;
  }
  return number;
}

// Runs `write_until_killed(report_fd)` in a child, kills it after `lifetime`, and returns the
// counters it reported down the pipe, in order. No store may be open here: an SQLite connection
// must not cross a fork.
template <class Writer>
std::vector<int32_t> ReportsOfKilledWriter(std::chrono::microseconds lifetime,
                                           Writer write_until_killed) {
  int pipe_fds[2];
  EXPECT_EQ(pipe(pipe_fds), 0);
  const pid_t child = fork();
  EXPECT_GE(child, 0);
  if (child == 0) {
    close(pipe_fds[0]);
    write_until_killed(pipe_fds[1]);
  }
  close(pipe_fds[1]);
  std::this_thread::sleep_for(lifetime);
  kill(child, SIGKILL);
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status)) << "writer exited early with " << WEXITSTATUS(status);
  std::vector<int32_t> reports;
  for (int32_t counter; read(pipe_fds[0], &counter, sizeof counter) == sizeof counter;)
    reports.push_back(counter);
  close(pipe_fds[0]);
  return reports;
}

TEST(SqliteStoreCrashTest, KilledGroupWriterLeavesWholeGroupsOnly) {
  test::ScratchDir dir;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> lifetime_us(0, kMaxLifetime_us);
  int32_t stored = 0;

  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::vector<int32_t> reports = ReportsOfKilledWriter(
        std::chrono::microseconds(lifetime_us(random)),
        [&](int report_fd) { WriteGroupsUntilKilled(dir.Path(), stored + 1, report_fd); });
    const int32_t reported = reports.empty() ? stored : reports.back();

    auto store = SqliteStore::Open(dir.Path());
    ASSERT_FALSE(store->MovedAsidePath().has_value());
    const std::optional<int32_t> group = WholeGroup(*store);
    ASSERT_TRUE(group.has_value()) << "a group was torn after group " << reported;
    // The group in flight at the kill may have landed without being reported.
    EXPECT_GE(*group, reported);
    EXPECT_LE(*group, reported + 1);
    EXPECT_EQ(store->Entries().size(), *group > 0 ? size_t{kGroupSize} : 0u);
    stored = *group;
  }
}

TEST(SqliteStoreCrashTest, KilledWriterLosesNoReturnedWrite) {
  test::ScratchDir dir;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> lifetime_us(0, kMaxLifetime_us);
  size_t total_entries = 0;

  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::vector<int32_t> reports = ReportsOfKilledWriter(
        std::chrono::microseconds(lifetime_us(random)),
        [&](int report_fd) { WriteUntilKilled(dir.Path(), round, report_fd); });
    int32_t reported = 0;
    for (const int32_t counter : reports) {
      ASSERT_EQ(counter, reported + 1);
      reported = counter;
    }

    LogSink log;
    auto store = SqliteStore::Open(dir.Path());
    ASSERT_FALSE(store->MovedAsidePath().has_value());
    EXPECT_TRUE(log.Lines().empty());
    for (int32_t counter = 1; counter <= reported; ++counter) {
      ASSERT_TRUE(Holds(*store, round, counter)) << "lost write " << counter << " of " << reported;
    }
    // The write in flight at the kill may have landed without being reported; nothing after it.
    const int32_t landed = Holds(*store, round, reported + 1) ? reported + 1 : reported;
    EXPECT_FALSE(store->HasKey(KeyFor(round, landed + 1)));
    total_entries += static_cast<size_t>(landed);
    EXPECT_EQ(store->Entries().size(), total_entries);
    store.reset();
    EXPECT_EQ(test::RunSql(dir.Path() / "save.db", "PRAGMA integrity_check;"), "ok");
  }
}

}  // namespace
}  // namespace sw
