#pragma once
// File save store on SQLite: one table, WAL journal, synchronous=FULL, so every set (and every
// SetAll, as one) is its own transaction and survives a crash or power cut once it returns.
// Prepared statements only.
// At open, a file that is not a database, fails its integrity check or holds another schema, and
// anything at the path that is not a file (a directory, a dangling link, a link to a device), is
// moved aside (never deleted, never over another file) and a fresh store starts, with one
// warning in the log. A set or SetAll that fails later (disk full) logs an error and keeps the
// old values.

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/storage/save_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace sw {

class SqliteStore : public SaveStore {
 public:
  // Opens or creates <directory>/<file_name>, creating the directory if needed. Throws
  // StorageError naming the path, the cause and what to do when the directory or file cannot be
  // created or written (a read-only directory, a full disk).
  static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& directory,
                                           std::string_view file_name = "save.db");
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  int32_t GetInt(std::string_view key, int32_t default_value = 0) const override;
  void SetInt(std::string_view key, int32_t value) override;
  std::string GetString(std::string_view key, std::string_view default_value = {}) const override;
  void SetString(std::string_view key, std::string_view value) override;
  void SetAll(const SaveEntries& entries) override;
  bool HasKey(std::string_view key) const override;
  SaveEntries Entries() const override;

  // Where an unusable file found at open was moved, so the game can tell the player.
  const std::optional<std::filesystem::path>& MovedAsidePath() const { return moved_aside_path_; }

 private:
  struct CloseDatabase {
    void operator()(sqlite3* db) const;
  };
  struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

  explicit SqliteStore(std::filesystem::path path);
  void Connect();
  void Disconnect();
  void MoveAsideAndLog(std::string_view why, std::string_view tag);
  std::string Query(const char* sql) const;
  void Execute(const std::string& sql) const;
  Statement Prepare(const char* sql) const;
  std::optional<SaveValue> Find(std::string_view key) const;
  // False (logged) when the value could not be saved.
  bool Set(std::string_view key, const SaveValue& value);
  [[noreturn]] void Fail(std::string_view what, int code) const;

  std::filesystem::path path_;
  std::optional<std::filesystem::path> moved_aside_path_;
  // Declared before the statements: they must be finalized before the connection closes.
  std::unique_ptr<sqlite3, CloseDatabase> db_;
  Statement select_;
  Statement upsert_;
  Statement all_;
};

}  // namespace sw
