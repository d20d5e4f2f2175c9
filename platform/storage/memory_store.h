#pragma once
// In-memory save store for tests and headless runs: same semantics as the file store, gone when
// the object is.

#include <functional>
#include <map>

#include "platform/storage/save_store.h"

namespace sw {

class MemoryStore : public SaveStore {
 public:
  int32_t GetInt(std::string_view key, int32_t default_value = 0) const override;
  void SetInt(std::string_view key, int32_t value) override;
  std::string GetString(std::string_view key, std::string_view default_value = {}) const override;
  void SetString(std::string_view key, std::string_view value) override;
  void SetAll(const SaveEntries& entries) override;
  bool HasKey(std::string_view key) const override;
  SaveEntries Entries() const override;

 private:
  void Set(std::string_view key, SaveValue value);

  std::map<std::string, SaveValue, std::less<>> values_;
};

}  // namespace sw
