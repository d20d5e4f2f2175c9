#include "platform/storage/sqlite_store.h"

#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/core/log.h"

namespace sw {
namespace fs = std::filesystem;
namespace {

// Marks the file as ours in the database header; a store with another id holds someone else's
// data and must not be read as ours.
constexpr int32_t kApplicationId = 0x53575356;
constexpr int kSchemaVersion = 1;
// The value column has no declared type, so SQLite keeps each value's own kind ("007" stays text).
constexpr char kCreateTable[] =
    "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";
// Another instance of the game writing at the same moment: wait rather than fail the set.
constexpr int kBusyTimeout_ms = 2000;

// Files SQLite may keep beside the database; they travel with it when it is moved aside, so
// nothing stale is read into the fresh store. (SQLite itself replays or drops a hot rollback
// journal at the first read, before the file is judged.)
constexpr std::string_view kSiblingSuffixes[] = {"", "-wal", "-shm", "-journal"};

// The file is there but is not a store we can read: it gets moved aside.
class UnreadableStore : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

bool IsUnreadable(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
  fs::path result = path;
  result += suffix;
  return result;
}

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

bool AnySiblingExists(const fs::path& base) {
  for (const std::string_view suffix : kSiblingSuffixes) {
    if (Exists(WithSuffix(base, suffix))) return true;
  }
  return false;
}

std::string LocalTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// What to do about an SQLite failure, for the player or whoever runs the game.
std::string Remedy(int code) {
  switch (code & 0xff) {
    case SQLITE_FULL:
    case SQLITE_IOERR:
      return "free some space on the disk (or check that it works), then start the game again";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "close the other copy of the game that is using it, then start the game again";
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
      return "make the directory and the file writable, or keep the save store elsewhere";
    default:
      return "move the file away, or keep the save store elsewhere";
  }
}

// Something at the store's path that no database can live in: a directory, a device, a link
// that leads nowhere or to something that is not a file. Empty when the path is usable.
std::string NotAStoreFile(const fs::path& path) {
  std::error_code error;
  const fs::file_status own = fs::symlink_status(path, error);
  if (!fs::exists(own) || fs::is_regular_file(own)) return {};
  if (fs::is_directory(own)) return "it is a directory";
  if (!fs::is_symlink(own)) return "it is not a regular file";
  const fs::file_status target = fs::status(path, error);
  if (!fs::exists(target))
    return "it is a link to " + fs::read_symlink(path, error).string() + ", which does not exist";
  if (fs::is_regular_file(target)) return {};
  return "it is a link to " + fs::read_symlink(path, error).string() +
         ", which is not a regular file";
}

// Renames the database and its siblings to <name>.<tag>-<time>[-N], never over an existing file.
fs::path MoveAside(const fs::path& path, std::string_view tag) {
  const std::string stem =
      path.filename().string() + "." + std::string(tag) + "-" + LocalTimestamp();
  fs::path target = path.parent_path() / stem;
  for (int n = 2; AnySiblingExists(target); ++n) {
    target = path.parent_path() / (stem + "-" + std::to_string(n));
  }
  for (const std::string_view suffix : kSiblingSuffixes) {
    const fs::path from = WithSuffix(path, suffix);
    if (!Exists(from)) continue;
    std::error_code error;
    fs::rename(from, WithSuffix(target, suffix), error);
    if (error) {
      throw StorageError("Save store " + path.string() + " is unusable and could not be moved to " +
                         target.string() + ": " + error.message() +
                         "; move it away by hand or keep the save store elsewhere");
    }
  }
  return target;
}

// Binds text by pointer; the statement is reset before the caller's view goes away.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // An empty view may have a null pointer, which SQLite would store as NULL instead of "".
  return sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(),
                           static_cast<int>(text.size()), SQLITE_STATIC);
}

std::string ColumnText(sqlite3_stmt* statement, int index) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
  const int size = sqlite3_column_bytes(statement, index);
  return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

std::optional<SaveValue> ColumnValue(sqlite3_stmt* statement, int index) {
  switch (sqlite3_column_type(statement, index)) {
    case SQLITE_INTEGER:
      return SaveValue(static_cast<int32_t>(sqlite3_column_int(statement, index)));
    case SQLITE_TEXT:
      return SaveValue(ColumnText(statement, index));
    default:
      return std::nullopt;
  }
}

// Leaves a cached statement ready for its next use and drops its pointers to caller memory.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
  ~ResetOnExit() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* statement_;
};

}  // namespace

void SqliteStore::CloseDatabase::operator()(sqlite3* db) const {
  sqlite3_close_v2(db);
}

void SqliteStore::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const fs::path& directory,
                                               std::string_view file_name) {
  std::error_code error;
  fs::create_directories(directory, error);
  if (error) {
    throw StorageError("Save store directory " + directory.string() + " cannot be created: " +
                       error.message() + "; keep the save store elsewhere");
  }
  std::unique_ptr<SqliteStore> store(new SqliteStore(directory / fs::path(file_name)));
  // Without this, SQLite only finds out at the first write, or opens the file read-only.
  if (access(directory.c_str(), W_OK | X_OK) != 0) {
    throw StorageError("Save store " + store->path_.string() +
                       " cannot be written: its directory is not writable (" +
                       std::strerror(errno) +
                       "); make the directory writable or keep the save store elsewhere");
  }
  if (const std::string why = NotAStoreFile(store->path_); !why.empty()) {
    store->MoveAsideAndLog(why, "unusable");
  }
  try {
    store->Connect();
  } catch (const UnreadableStore& unreadable) {
    store->Disconnect();
    store->MoveAsideAndLog(unreadable.what(), "corrupt");
    try {
      store->Connect();
    } catch (const UnreadableStore& again) {
      throw StorageError("Save store " + store->path_.string() +
                         " is unreadable even when fresh: " + again.what());
    }
  }
  return store;
}

void SqliteStore::MoveAsideAndLog(std::string_view why, std::string_view tag) {
  moved_aside_path_ = MoveAside(path_, tag);
  LogWarning("Save store " + path_.string() + " could not be used (" + std::string(why) +
             "); moved it to " + moved_aside_path_->string() + " and started a fresh store");
}

SqliteStore::SqliteStore(fs::path path) : path_(std::move(path)) {}

SqliteStore::~SqliteStore() {
  Disconnect();
}

int32_t SqliteStore::GetInt(std::string_view key, int32_t default_value) const {
  const auto value = Find(key);
  const auto* number = value ? std::get_if<int32_t>(&*value) : nullptr;
  return number ? *number : default_value;
}

void SqliteStore::SetInt(std::string_view key, int32_t value) {
  Set(key, value);
}

std::string SqliteStore::GetString(std::string_view key, std::string_view default_value) const {
  auto value = Find(key);
  auto* text = value ? std::get_if<std::string>(&*value) : nullptr;
  return text ? std::move(*text) : std::string(default_value);
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

void SqliteStore::SetAll(const SaveEntries& entries) {
  // One write transaction: the sets inside are not durable one by one, the commit is.
  if (sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    LogError("Save store " + path_.string() +
             ": could not start a transaction: " + sqlite3_errmsg(db_.get()));
    return;
  }
  bool saved = true;
  for (const auto& [key, value] : entries)
    saved = Set(key, value) && saved;
  const char* end = saved ? "COMMIT" : "ROLLBACK";
  if (sqlite3_exec(db_.get(), end, nullptr, nullptr, nullptr) != SQLITE_OK) {
    LogError("Save store " + path_.string() +
             ": could not commit a transaction: " + sqlite3_errmsg(db_.get()));
    sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

bool SqliteStore::HasKey(std::string_view key) const {
  return Find(key).has_value();
}

SaveEntries SqliteStore::Entries() const {
  SaveEntries entries;
  ResetOnExit reset(all_.get());
  int code;
  while ((code = sqlite3_step(all_.get())) == SQLITE_ROW) {
    if (auto value = ColumnValue(all_.get(), 1)) {
      entries.emplace_back(ColumnText(all_.get(), 0), std::move(*value));
    }
  }
  if (code != SQLITE_DONE) {
    LogError("Save store " + path_.string() +
             ": could not list entries: " + sqlite3_errmsg(db_.get()));
  }
  return entries;
}

// Opens the file and makes it ready. Throws UnreadableStore when the file itself is bad and
// StorageError when it cannot be opened or written where it is.
void SqliteStore::Connect() {
  sqlite3* db = nullptr;
  const int opened = sqlite3_open_v2(path_.string().c_str(), &db,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  db_.reset(db);
  if (opened != SQLITE_OK) Fail("open", opened);
  sqlite3_extended_result_codes(db, 1);
  // SQLite quietly opens a write-protected file read-only; every set would then fail.
  if (sqlite3_db_readonly(db, "main") == 1) {
    throw StorageError("Save store " + path_.string() + " is read-only; " +
                       Remedy(SQLITE_READONLY));
  }
  sqlite3_busy_timeout(db, kBusyTimeout_ms);

  // Until the file is known to be ours, closing must not fold its log into it: a file moved
  // aside keeps the bytes it was found with.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  std::string integrity = Query("PRAGMA integrity_check(1)");
  if (integrity != "ok") {
    std::replace(integrity.begin(), integrity.end(), '\n', ' ');
    throw UnreadableStore("integrity check: " + integrity);
  }
  const std::string application_id = Query("PRAGMA application_id");
  const std::string version = Query("PRAGMA user_version");
  const std::string table = Query("SELECT sql FROM sqlite_master WHERE name = 'entries'");
  const bool empty =
      Query("SELECT count(*) FROM sqlite_master") == "0" && application_id == "0" && version == "0";
  if (!empty && (application_id != std::to_string(kApplicationId) ||
                 version != std::to_string(kSchemaVersion) || table != kCreateTable)) {
    throw UnreadableStore("not a save store: application id " + application_id + ", version " +
                          version);
  }

  if (Query("PRAGMA journal_mode=WAL") != "wal") {
    LogWarning("Save store " + path_.string() +
               ": write-ahead log unavailable, using the rollback journal");
  }
  Execute("PRAGMA synchronous=FULL");
  if (empty) {
    // One transaction: a crash leaves either an empty file or a whole store.
    Execute(std::string("BEGIN IMMEDIATE;") + kCreateTable +
            ";PRAGMA application_id=" + std::to_string(kApplicationId) +
            ";PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";COMMIT;");
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  select_ = Prepare("SELECT value FROM entries WHERE key = ?1");
  upsert_ = Prepare("INSERT OR REPLACE INTO entries (key, value) VALUES (?1, ?2)");
  all_ = Prepare("SELECT key, value FROM entries ORDER BY key");
}

void SqliteStore::Disconnect() {
  all_.reset();
  upsert_.reset();
  select_.reset();
  db_.reset();
}

// The first column of the first row as text; for pragmas and counts.
std::string SqliteStore::Query(const char* sql) const {
  const Statement statement = Prepare(sql);
  const int code = sqlite3_step(statement.get());
  if (code == SQLITE_ROW) return ColumnText(statement.get(), 0);
  if (code != SQLITE_DONE) Fail(sql, code);
  return {};
}

void SqliteStore::Execute(const std::string& sql) const {
  const int code = sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) Fail(sql, code);
}

SqliteStore::Statement SqliteStore::Prepare(const char* sql) const {
  sqlite3_stmt* statement = nullptr;
  const int code = sqlite3_prepare_v2(db_.get(), sql, -1, &statement, nullptr);
  Statement owned(statement);
  if (code != SQLITE_OK) Fail(sql, code);
  return owned;
}

std::optional<SaveValue> SqliteStore::Find(std::string_view key) const {
  sqlite3_stmt* statement = select_.get();
  ResetOnExit reset(statement);
  int code = BindText(statement, 1, key);
  if (code == SQLITE_OK) code = sqlite3_step(statement);
  if (code == SQLITE_ROW) return ColumnValue(statement, 0);
  if (code != SQLITE_DONE) {
    LogError("Save store " + path_.string() + ": could not read key '" + std::string(key) +
             "': " + sqlite3_errmsg(db_.get()));
  }
  return std::nullopt;
}

// Outside SetAll the statement is its own transaction, durable when it returns.
bool SqliteStore::Set(std::string_view key, const SaveValue& value) {
  sqlite3_stmt* statement = upsert_.get();
  ResetOnExit reset(statement);
  int code = BindText(statement, 1, key);
  if (code == SQLITE_OK) {
    code = std::holds_alternative<int32_t>(value)
               ? sqlite3_bind_int(statement, 2, std::get<int32_t>(value))
               : BindText(statement, 2, std::get<std::string>(value));
  }
  if (code == SQLITE_OK) code = sqlite3_step(statement);
  if (code != SQLITE_DONE) {
    LogError("Save store " + path_.string() + ": could not save key '" + std::string(key) +
             "': " + sqlite3_errmsg(db_.get()));
    return false;
  }
  return true;
}

void SqliteStore::Fail(std::string_view what, int code) const {
  const std::string reason = db_ ? sqlite3_errmsg(db_.get()) : sqlite3_errstr(code);
  if (IsUnreadable(code)) throw UnreadableStore(reason);
  throw StorageError("Save store " + path_.string() + " cannot be opened: " + reason + " (at " +
                     std::string(what) + "); " + Remedy(code));
}

}  // namespace sw
