#pragma once
// Save store: persistent 32-bit integers and strings by key, like a player-preferences table.
// A key holds one kind at a time: setting an int replaces a string under that key and back, and
// reading the other kind returns the default. Keys and values are arbitrary NUL-free UTF-8, kept
// byte for byte. Each set is durable when it returns (file backends). Main thread only.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace sw {

using SaveValue = std::variant<int32_t, std::string>;
using SaveEntries = std::vector<std::pair<std::string, SaveValue>>;

// A store that cannot be created or written where it was asked to live.
class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SaveStore {
 public:
  virtual ~SaveStore() = default;

  // The int under `key`; `default_value` when the key is missing or holds a string.
  virtual int32_t GetInt(std::string_view key, int32_t default_value = 0) const = 0;
  virtual void SetInt(std::string_view key, int32_t value) = 0;
  // The string under `key`; `default_value` when the key is missing or holds an int.
  virtual std::string GetString(std::string_view key,
                                std::string_view default_value = {}) const = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  // Sets every entry, in order, as one durable transaction: after a crash either all of them
  // are there or none. For writes that belong together (a completion, a purchase).
  virtual void SetAll(const SaveEntries& entries) = 0;
  // True when the key holds a value of either kind.
  virtual bool HasKey(std::string_view key) const = 0;
  // Every key with its value, sorted by key bytes; for run reports.
  virtual SaveEntries Entries() const = 0;
};

}  // namespace sw
