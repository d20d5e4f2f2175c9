/*
 * Checks what the SQLite store does with files it cannot read, places it cannot open and writes
 * that fail. Unreadable files are prepared with the test helpers, then SqliteStore::Open must move
 * them aside, log it and start empty. The failing writes run in child processes, because the
 * file-size limit and the ignored signal they need apply to a whole process. The parent then opens
 * the same directory to see what the child left behind.
 */
#include "platform/storage/sqlite_store.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>

#include "platform/core/log.h"
#include "tests/platform/storage/storage_test_files.h"

namespace sw {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

class SqliteStoreTest : public ::testing::Test {
 protected:
  // This must be the file Open picks when it is given only a directory, since the tests prepare
  // the file here and then open by directory.
  fs::path SavePath() const { return dir_.Path() / "save.db"; }

  test::ScratchDir dir_;
};

struct UnreadableCase {
  const char* name;
  // Leaves an unreadable store (and maybe siblings) in the directory.
  std::function<void(const fs::path& save_path)> make;
};

// SQLite's first page, bytes 0 to 4095 at this size, holds the file header and the schema; the
// second starts at byte 4096.
constexpr size_t kPage_bytes = 4096;

// Gives the same 5000 bytes on each call, so tests can compare against a fresh copy. The bytes run
// from 1 to 251, never zero: the first is 1, the second 7919 % 251 + 1 = 139.
std::string Garbage() {
  std::string bytes;
  for (int i = 0; i < 5000; ++i)
    bytes += static_cast<char>((i * 7919) % 251 + 1);
  return bytes;
}

const UnreadableCase kUnreadableCases[] = {
    {"GarbageWithSiblings",
     [](const fs::path& path) {
       WriteFile(path, Garbage());
       WriteFile(path.string() + "-wal", "stale log");
       WriteFile(path.string() + "-shm", "stale index");
     }},
    // Its last write is still in the log: the log must move aside unmerged.
    {"ForeignSchemaWithLog",
     [](const fs::path& path) {
       // This connection closes normally, which merges its log into the main file. WAL mode is
       // recorded in the file, so the next connection logs its insert without asking for the mode
       // again.
       test::RunSql(path,
                    "PRAGMA journal_mode=WAL; CREATE TABLE scores (name TEXT, points INTEGER);");
       test::RunSql(path, "INSERT INTO scores VALUES ('someone', 12);", /*keep_wal=*/true);
       // Confirms the setup: with an empty log, the case would say nothing about moving one aside
       // unmerged.
       ASSERT_GT(fs::file_size(path.string() + "-wal"), 0u);
     }},
    {"DamagedPage",
     [](const fs::path& path) {
       {
         // The inner scope closes the store, so the bytes below are read and rewritten with no
         // connection open.
         auto store = SqliteStore::Open(path.parent_path());
         for (int i = 0; i < 40; ++i)
           store->SetString("key" + std::to_string(i), Garbage());
       }
       std::string bytes = ReadFile(path);
       ASSERT_GT(bytes.size(), 3u * kPage_bytes);
       // Only the second page is overwritten. The header in the first stays intact, so the file
       // still passes for a database until its other pages are read.
       std::fill(bytes.begin() + kPage_bytes, bytes.begin() + 2 * kPage_bytes, '\xA5');
       WriteFile(path, bytes);
     }},
    // Every page reads fine, only the integrity check sees the NULL its schema forbids.
    {"FailsIntegrityCheck",
     [](const fs::path& path) {
       SqliteStore::Open(path.parent_path())->SetInt("fine", 1);
       // The constraint is removed from the schema text, a NULL is inserted, and the constraint is
       // put back. Each step uses its own connection, because SQLite parses the schema when a
       // connection first needs it and would go on applying the old text.
       const std::string schema = "UPDATE sqlite_master SET sql = replace(sql, ";
       test::RunSql(path, "PRAGMA writable_schema=ON;" + schema +
                              "'value NOT NULL', 'value') WHERE name = 'entries';");
       test::RunSql(path, "INSERT INTO entries VALUES ('broken', NULL);");
       test::RunSql(path, "PRAGMA writable_schema=ON;" + schema +
                              "'value)', 'value NOT NULL)') WHERE name = 'entries';");
       ASSERT_NE(test::RunSql(path, "PRAGMA integrity_check;"), "ok");
     }},
};

void PrintTo(const UnreadableCase& c, std::ostream* out) {
  *out << c.name;
}

// SqliteStoreTest already derives from Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class UnreadableStoreTest : public SqliteStoreTest,
                            public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableStoreTest, IsMovedAsideWithItsSiblingsAndAFreshStoreStarts) {
  GetParam().make(SavePath());
  // The -shm file is an index SQLite rebuilds at every open; it moves along, its bytes may change.
  const bool had_index = fs::exists(SavePath().string() + "-shm");
  // Copied before Open, so the moved files can be compared byte for byte with what was there.
  // Siblings that a case did not create are left out.
  std::map<std::string, std::string> originals;
  for (const char* suffix : {"", "-wal"}) {
    const fs::path path = SavePath().string() + suffix;
    if (fs::exists(path)) originals[suffix] = ReadFile(path);
  }

  LogSink log;
  const auto store = SqliteStore::Open(dir_.Path());
  ASSERT_TRUE(store->MovedAsidePath().has_value());
  const fs::path aside = *store->MovedAsidePath();
  EXPECT_EQ(aside.parent_path(), dir_.Path());
  // rfind with position 0 tests for a prefix; what follows it is left open.
  EXPECT_EQ(aside.filename().string().rfind("save.db.corrupt-", 0), 0u) << aside;
  for (const auto& [suffix, bytes] : originals) {
    EXPECT_EQ(ReadFile(aside.string() + suffix), bytes) << "moved file " << suffix;
  }
  if (had_index) {
    EXPECT_TRUE(fs::exists(aside.string() + "-shm"));
  }
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::kWarning);
  EXPECT_TRUE(log.Contains(SavePath().string()));
  EXPECT_TRUE(log.Contains(aside.string()));

  EXPECT_TRUE(store->Entries().empty());
  store->SetInt("fresh", 1);
  // The first store is still open here, so its write must be visible to a second connection, and
  // the fresh file must not be taken for a damaged one.
  const auto reopened = SqliteStore::Open(dir_.Path());
  EXPECT_FALSE(reopened->MovedAsidePath().has_value());
  EXPECT_EQ(reopened->GetInt("fresh"), 1);
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableStoreTest, ::testing::ValuesIn(kUnreadableCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteStoreTest, FilesMovedAsideNeverReplaceEarlierOnes) {
  std::vector<fs::path> asides;
  for (const std::string bytes : {"first junk", "second junk", "third junk"}) {
    // From the second round on, this overwrites the fresh store that the previous Open started
    // under the same name.
    WriteFile(dir_.Path() / "slot.db", bytes + Garbage());
    const auto store = SqliteStore::Open(dir_.Path(), "slot.db");
    ASSERT_TRUE(store->MovedAsidePath().has_value());
    asides.push_back(*store->MovedAsidePath());
    EXPECT_EQ(ReadFile(asides.back()), bytes + Garbage());
  }
  EXPECT_NE(asides[0], asides[1]);
  EXPECT_NE(asides[1], asides[2]);
  // Read again after two more moves, so a later file landing on the first one's name would show up
  // here.
  EXPECT_EQ(ReadFile(asides[0]), "first junk" + Garbage());
}

TEST_F(SqliteStoreTest, UnwritableLocationThrowsStorageErrorNamingThePath) {
  const fs::path blocker = dir_.Path() / "blocker";
  WriteFile(blocker, "a regular file");
  struct Case {
    fs::path directory;
    fs::path named;
  };
  // The first directory cannot be created because its parent is a regular file; the second is that
  // file itself.
  for (const Case& c : {Case{blocker / "saves", blocker / "saves"}, Case{blocker, blocker}}) {
    SCOPED_TRACE(c.directory);
    try {
      SqliteStore::Open(c.directory);
      ADD_FAILURE() << "no StorageError";
    } catch (const StorageError& error) {
      EXPECT_NE(std::string(error.what()).find(c.named.string()), std::string::npos)
          << error.what();
    }
  }
  EXPECT_EQ(ReadFile(blocker), "a regular file");
}

// Runs in a child process: a file-size limit makes the file system refuse to grow the log, as a
// full disk does. Exits 0 when the failed set was logged, kept the old value and left the store
// usable once space is back.
[[noreturn]] void SetPastTheFileLimit(const fs::path& directory) {
  auto store = SqliteStore::Open(directory);
  LogSink log;
  // SIGXFSZ kills the process by default. Once it is ignored, a write past the limit fails with an
  // error the store can handle.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit normal{};
  getrlimit(RLIMIT_FSIZE, &normal);
  // Only the soft limit drops; keeping the hard one lets the process raise the limit again below.
  const rlimit tight{64 * 1024, normal.rlim_max};
  setrlimit(RLIMIT_FSIZE, &tight);
  // 1 MiB against a limit of 64 KiB, so the value is sixteen times too large for any file.
  store->SetString("name", std::string(1 << 20, 'n'));
  const bool kept = store->GetString("name") == "old";
  const bool logged =
      log.Contains("could not save key 'name'") && log.Lines().back().level == LogLevel::kError;
  setrlimit(RLIMIT_FSIZE, &normal);
  store->SetString("name", "new");
  const bool recovered = store->GetString("name") == "new";
  // EXPECT_EXIT matches its pattern against stderr, so this line also shows which check failed.
  std::fprintf(stderr, "kept=%d logged=%d recovered=%d\n", kept, logged, recovered);
  std::exit(kept && logged && recovered ? 0 : 1);
}

// As above, for a group: the entry that fits must not land without the one that does not.
[[noreturn]] void SetAllPastTheFileLimit(const fs::path& directory) {
  auto store = SqliteStore::Open(directory);
  LogSink log;
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit normal{};
  getrlimit(RLIMIT_FSIZE, &normal);
  const rlimit tight{64 * 1024, normal.rlim_max};
  setrlimit(RLIMIT_FSIZE, &tight);
  // The first entry would fit by itself, the second cannot, and the third follows the failure;
  // none of them may remain.
  store->SetAll({{"count", 2}, {"name", std::string(1 << 20, 'n')}, {"last", 2}});
  const bool kept =
      store->GetInt("count") == 1 && store->GetString("name") == "old" && !store->HasKey("last");
  // The value may wait in the page cache until the commit, which is where it fails then.
  const bool logged = !log.Lines().empty() && log.Lines().back().level == LogLevel::kError;
  setrlimit(RLIMIT_FSIZE, &normal);
  store->SetAll({{"count", 3}, {"name", "new"}});
  const bool recovered = store->GetInt("count") == 3 && store->GetString("name") == "new";
  std::fprintf(stderr, "kept=%d logged=%d recovered=%d\n", kept, logged, recovered);
  // std::exit does not destroy local objects, so the store is never closed here and the parent's
  // reads depend on the sets alone.
  std::exit(kept && logged && recovered ? 0 : 1);
}

TEST_F(SqliteStoreTest, SetAllThatCannotBeWrittenKeepsEveryOldValue) {
  // The store is a temporary, closed at the end of this statement, so no SQLite connection is open
  // when EXPECT_EXIT forks.
  SqliteStore::Open(dir_.Path())->SetAll({{"count", 1}, {"name", "old"}});
  EXPECT_EXIT(SetAllPastTheFileLimit(dir_.Path()), ::testing::ExitedWithCode(0),
              "kept=1 logged=1 recovered=1");
  const auto store = SqliteStore::Open(dir_.Path());
  // The count went from 1 to a refused 2, then to 3 once the child had lifted the limit.
  EXPECT_EQ(store->GetInt("count"), 3);
  EXPECT_FALSE(store->HasKey("last"));
}

TEST_F(SqliteStoreTest, SetThatCannotBeWrittenLogsAnErrorAndKeepsTheOldValue) {
  SqliteStore::Open(dir_.Path())->SetString("name", "old");
  EXPECT_EXIT(SetPastTheFileLimit(dir_.Path()), ::testing::ExitedWithCode(0),
              "kept=1 logged=1 recovered=1");
  EXPECT_EQ(SqliteStore::Open(dir_.Path())->GetString("name"), "new");
}

}  // namespace
}  // namespace sw
