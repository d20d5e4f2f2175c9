/*
 * Holds each key's value in an ordered map of variants; the typed setters and SetAll all write
 * through Set, and the getters look the key up and check which kind it holds.
 */
#include "platform/storage/memory_store.h"

namespace sw {

int32_t MemoryStore::GetInt(std::string_view key, int32_t default_value) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return default_value;
  // Null when the key holds a string, so the caller gets the default and no conversion is tried.
  const auto* value = std::get_if<int32_t>(&it->second);
  return value ? *value : default_value;
}

void MemoryStore::SetInt(std::string_view key, int32_t value) {
  Set(key, value);
}

std::string MemoryStore::GetString(std::string_view key, std::string_view default_value) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::string(default_value);
  const auto* value = std::get_if<std::string>(&it->second);
  return value ? *value : std::string(default_value);
}

void MemoryStore::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

void MemoryStore::SetAll(const SaveEntries& entries) {
  // Applied in order, so the last entry for a repeated key wins.
  for (const auto& [key, value] : entries)
    Set(key, value);
}

bool MemoryStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

SaveEntries MemoryStore::Entries() const {
  // The map already iterates in key byte order, so no sort is needed.
  return SaveEntries(values_.begin(), values_.end());
}

void MemoryStore::Set(std::string_view key, SaveValue value) {
  const auto it = values_.find(key);
  if (it != values_.end()) {
    // Assigning the whole variant also switches its kind, so an int can replace a string.
    it->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
}

}  // namespace sw
