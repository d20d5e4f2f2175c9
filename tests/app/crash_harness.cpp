/*
 * Runs the game as a child process, waits for a moment in its run, kills it and reads back the
 * store it leaves. A test writes a baseline store first and copies it for each round, then starts
 * the game on the copy and polls a condition such as the growth of the store's log. A child can be
 * reaped only once, either by the poll that sees it end or by the kill, and its store is to be
 * opened after that.
 */
#include "tests/app/crash_harness.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <thread>
#include <utility>

#include "platform/core/log.h"
#include "platform/storage/sqlite_store.h"

namespace app::crash {

namespace fs = std::filesystem;

pid_t StartGame(const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(STEELWAY_BINARY)};
  for (const std::string& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child != 0) return child;
  freopen("/dev/null", "w", stderr);
  freopen("/dev/null", "w", stdout);
  execv(STEELWAY_BINARY, argv.data());
  // Reached only if execv fails; _exit skips the exit handlers and buffers copied from the test
  // process.
  _exit(127);
}

// A true result has also reaped the child, so a later call would return false and Kill would fail
// its assertion.
bool Exited(pid_t child, int* status) {
  return waitpid(child, status, WNOHANG) == child;
}

void Kill(pid_t child) {
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
}

Clock::duration TimeUntil(pid_t child, Clock::time_point started,
                          const std::function<bool()>& reached, int* status) {
  Clock::duration until{};
  while (!Exited(child, status)) {
    if (until == Clock::duration{} && reached()) until = Clock::now() - started;
    std::this_thread::sleep_for(kPoll);
  }
  if (until == Clock::duration{} && reached()) until = Clock::now() - started;
  return until;
}

// The condition is tested first, so true can also mean a child that has just ended; it is still
// unreaped and needs Kill.
bool WaitUntil(pid_t child, const std::function<bool()>& reached, int* status) {
  while (!reached()) {
    if (Exited(child, status)) return false;
    std::this_thread::sleep_for(kPoll);
  }
  return true;
}

LogWatch::LogWatch(fs::path data_dir) : log_(std::move(data_dir) / "save.db-wal") {}

uintmax_t LogWatch::Size() const {
  struct stat info {};
  return stat(log_.c_str(), &info) == 0 ? static_cast<uintmax_t>(info.st_size) : 0;
}

bool LogWatch::Holds(const std::string& bytes) {
  // Only what was appended since the last look is read; the log is not reset in a short run.
  std::ifstream in(log_, std::ios::binary);
  if (!in) return false;
  in.seekg(static_cast<std::streamoff>(read_.size()));
  char chunk[4096];
  // The last short read fails yet leaves bytes counted in gcount, so they are kept: with 4096
  // already held, a 10000-byte log gives 4096 and then 1808.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
    read_.append(chunk, static_cast<size_t>(in.gcount()));
  return read_.find(bytes) != std::string::npos;
}

std::string Describe(const sw::SaveEntries& entries) {
  std::string text;
  for (const auto& [key, value] : entries) {
    text += key + "=";
    text += std::holds_alternative<int32_t>(value) ? std::to_string(std::get<int32_t>(value))
                                                   : std::get<std::string>(value);
    text += " ";
  }
  return text;
}

sw::SaveEntries Pick(const sw::SaveEntries& entries, const std::vector<std::string>& keys) {
  sw::SaveEntries picked;
  for (const std::string& key : keys) {
    for (const auto& entry : entries) {
      if (entry.first == key) picked.push_back(entry);
    }
  }
  return picked;
}

void CrashTest::SetUpBaseline(const sw::SaveEntries& entries) {
  sw::SetStderrLevel(sw::LogLevel::kError);
  const fs::path baseline = scratch_.Path() / "baseline";
  // The store is a temporary, so it closes at the end of this statement, before a round copies the
  // file.
  sw::SqliteStore::Open(baseline)->SetAll(entries);
  baseline_store_ = baseline / "save.db";
}

fs::path CrashTest::FreshDataDir(int round) {
  const fs::path dir = scratch_.Path() / ("round" + std::to_string(round));
  fs::create_directory(dir);
  fs::copy_file(baseline_store_, dir / "save.db");
  return dir;
}

sw::SaveEntries CrashTest::Left(const fs::path& dir, const std::vector<std::string>& keys) {
  const auto store = sw::SqliteStore::Open(dir);
  EXPECT_FALSE(store->MovedAsidePath().has_value()) << "the store needed moving aside";
  return Pick(store->Entries(), keys);
}

}  // namespace app::crash
