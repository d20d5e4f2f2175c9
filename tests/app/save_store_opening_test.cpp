// Save stores that cannot be opened as they are never stop the game: what is at the path is moved
// aside when it can be, and the run otherwise plays on without saving; either way the player is
// told and the log says where, why and what to do. Each case opens the store in a child process,
// where a full disk or an unprivileged user can be set up without touching the test runner.

#include "app/save_store_opening.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/services/services.h"
#include "platform/storage/sqlite_store.h"
#include "tests/platform/storage/storage_test_files.h"

namespace app {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

struct Opened {
  bool saves = false;  // the store is on disk, not in memory
  std::string notices;
  std::string log;
};

// Opens the store in a child process after `constrain` ran there, and writes a key into it.
Opened OpenInChild(const fs::path& directory, const std::function<void()>& constrain) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    constrain();
    sw::LogSink log;
    sw::Services services;
    const auto store = OpenSaveStore(directory, services);
    store->SetInt("after", 1);
    nlohmann::json result = {{"saves", dynamic_cast<sw::SqliteStore*>(store.get()) != nullptr},
                             {"notices", services.TakeNotices()},
                             {"log", nlohmann::json::array()}};
    for (const sw::LogLine& line : log.Lines())
      result["log"].push_back(line.text);
    const std::string text = result.dump();
    const bool sent = write(fds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
    _exit(sent ? 0 : 1);
  }
  close(fds[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("child failed");
  const nlohmann::json result = nlohmann::json::parse(text);
  Opened opened;
  opened.saves = result["saves"];
  for (const auto& notice : result["notices"])
    opened.notices += notice.get<std::string>() + "\n";
  for (const auto& line : result["log"])
    opened.log += line.get<std::string>() + "\n";
  return opened;
}

// A disk with no room left: nothing can grow, as with a file-size limit of zero.
void FullDisk() {
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit none{0, 0};
  setrlimit(RLIMIT_FSIZE, &none);
}

// Root writes anywhere, so a read-only directory needs an ordinary user to be read-only.
void OrdinaryUser() {
  if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(3);
}

std::string Listing(const fs::path& directory) {
  std::string names;
  for (const auto& entry : fs::directory_iterator(directory))
    names += entry.path().filename().string() + "\n";
  return names;
}

struct Case {
  const char* name;
  std::function<void(const fs::path& save)> make;
  std::function<void()> constrain;
  bool moved_aside;
  const char* cause;   // in the log, beside the path
  const char* remedy;  // what to do, in the log (when nothing could be moved aside)
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

const Case kCases[] = {
    {"Directory",
     [](const fs::path& save) {
       fs::create_directory(save);
       sw::test::WriteFile(save / "inside", "kept");
     },
     [] {}, true, "it is a directory", ""},
    {"DanglingLink",
     [](const fs::path& save) { fs::create_symlink(save.parent_path() / "gone" / "x.db", save); },
     [] {}, true, "which does not exist", ""},
    {"LinkToDevNull", [](const fs::path& save) { fs::create_symlink("/dev/null", save); }, [] {},
     true, "which is not a regular file", ""},
    {"ReadOnlyDirectory",
     [](const fs::path& save) {
       sw::SqliteStore::Open(save.parent_path())->SetInt("CoinsAvalaibleInGame", 300);
       fs::permissions(save.parent_path().parent_path(), fs::perms(0755));
       fs::permissions(save.parent_path(), fs::perms(0555));
     },
     OrdinaryUser, false, "cannot be written", "make the directory writable"},
    {"ReadOnlyFile",
     [](const fs::path& save) {
       sw::SqliteStore::Open(save.parent_path())->SetInt("CoinsAvalaibleInGame", 300);
       fs::permissions(save.parent_path().parent_path(), fs::perms(0755));
       fs::permissions(save.parent_path(), fs::perms(0777));
       fs::permissions(save, fs::perms(0444));
     },
     OrdinaryUser, false, "is read-only", "make the directory and the file writable"},
    {"FullDiskWithAStore",
     [](const fs::path& save) {
       sw::SqliteStore::Open(save.parent_path())->SetInt("CoinsAvalaibleInGame", 300);
     },
     FullDisk, false, "disk I/O error", "free some space on the disk"},
    {"FullDiskFresh", [](const fs::path&) {}, FullDisk, false, "disk I/O error",
     "free some space on the disk"},
};

class SaveStoreOpeningTest : public ::testing::TestWithParam<Case> {
 protected:
  sw::test::ScratchDir scratch_;
};

TEST_P(SaveStoreOpeningTest, TellsThePlayerAndLosesNothing) {
  const Case& c = GetParam();
  const fs::path directory = scratch_.Path() / "data";
  fs::create_directory(directory);
  const fs::path save = directory / "save.db";
  c.make(save);
  const fs::file_status found = fs::symlink_status(save);
  const fs::path link_target = fs::is_symlink(found) ? fs::read_symlink(save) : fs::path();
  const std::string old_store = fs::is_regular_file(found) ? sw::test::ReadFile(save) : "";

  const Opened opened = OpenInChild(directory, c.constrain);
  fs::permissions(directory, fs::perms(0755));

  EXPECT_NE(opened.log.find(save.string()), std::string::npos) << opened.log;
  EXPECT_NE(opened.log.find(c.cause), std::string::npos) << opened.log;
  EXPECT_NE(opened.log.find(c.remedy), std::string::npos) << opened.log;
  EXPECT_EQ(opened.saves, c.moved_aside);
  if (!c.moved_aside) {
    EXPECT_NE(opened.notices.find("Progress will not be saved"), std::string::npos)
        << opened.notices;
    EXPECT_NE(opened.notices.find(save.string()), std::string::npos) << opened.notices;
    if (!old_store.empty()) {
      EXPECT_EQ(sw::test::ReadFile(save), old_store);
    }
    return;
  }
  // The fresh store saved, and what was in the way is kept as it was, beside it.
  EXPECT_EQ(sw::SqliteStore::Open(directory)->GetInt("after"), 1);
  fs::path aside;
  for (const auto& entry : fs::directory_iterator(directory)) {
    if (entry.path().filename().string().rfind("save.db.unusable-", 0) == 0) aside = entry.path();
  }
  ASSERT_FALSE(aside.empty()) << Listing(directory);
  EXPECT_NE(opened.notices.find(aside.string()), std::string::npos) << opened.notices;
  EXPECT_EQ(fs::symlink_status(aside).type(), found.type());
  if (fs::is_symlink(found)) {
    EXPECT_EQ(fs::read_symlink(aside), link_target);
  }
  if (fs::is_directory(found)) {
    EXPECT_EQ(sw::test::ReadFile(aside / "inside"), "kept");
  }
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_FALSE(fs::exists("/dev/null-wal"));
}

INSTANTIATE_TEST_SUITE_P(Paths, SaveStoreOpeningTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The game itself, given such a data directory, plays the scenario and writes its report.
TEST(SaveStoreOpening, TheGameRunsAndReportsWhateverTheDataDirectory) {
  struct GameCase {
    const char* name;
    std::function<void(const fs::path& data_dir)> make;
    const char* logged;
  };
  const GameCase cases[] = {
      {"store is a directory", [](const fs::path& d) { fs::create_directories(d / "save.db"); },
       "and started a fresh store"},
      {"data directory is a file", [](const fs::path& d) { sw::test::WriteFile(d, "a file"); },
       "Progress will not be saved in this run."},
  };
  for (const GameCase& c : cases) {
    SCOPED_TRACE(c.name);
    sw::test::ScratchDir scratch;
    const fs::path data_dir = scratch.Path() / "data";
    const fs::path report_path = scratch.Path() / "report.json";
    c.make(data_dir);
    const std::string command = std::string(STEELWAY_BINARY) + " --headless --scenario " +
                                STEELWAY_TEST_DIR "/scenarios/start_level_with_coins.json" +
                                " --data-dir " + data_dir.string() + " --report " +
                                report_path.string() + " 2>/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(report_path);
    const nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(report.is_object()) << "no report";
    EXPECT_EQ(report["ok"], true);
    bool found = false;
    for (const auto& event : report["events"]) {
      if (event["type"] == "log" &&
          event["text"].get<std::string>().find(c.logged) != std::string::npos) {
        found = true;
      }
    }
    EXPECT_TRUE(found) << report["events"].dump(2);
    ASSERT_EQ(report["snapshots"].size(), 1u);
    EXPECT_EQ(report["snapshots"][0]["prefs"]["CoinsAvalaibleInGame"], 7);
  }
}

}  // namespace
}  // namespace app
