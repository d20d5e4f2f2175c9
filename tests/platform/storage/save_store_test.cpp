/*
 * Runs the same checks on an in-memory store and an SQLite one, using only the SaveStore
 * interface. The test parameter picks the backend while the fixture is built. A test writes
 * through the fixture's store, calls Reopen and reads back, mostly through ExpectHolds, which also
 * tries the getter of the wrong kind.
 */
#include "platform/storage/save_store.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>

#include "platform/storage/memory_store.h"
#include "platform/storage/sqlite_store.h"
#include "tests/platform/storage/storage_test_files.h"

namespace sw {
namespace {

using namespace std::string_literals;

// No test stores this number or the text below, so getting one back means the getter found nothing
// of its kind.
constexpr int32_t kIntFallback = 424242;
constexpr std::string_view kStringFallback = "fallback";

struct Backend {
  const char* name;
  bool persistent;
};

void PrintTo(const Backend& backend, std::ostream* out) {
  *out << backend.name;
}

class SaveStoreTest : public ::testing::TestWithParam<Backend> {
 protected:
  std::unique_ptr<SaveStore> OpenStore() const {
    if (GetParam().persistent) return SqliteStore::Open(dir_.Path());
    return std::make_unique<MemoryStore>();
  }
  // The file store is closed and opened again, so the checks read what the file holds.
  void Reopen() {
    if (!GetParam().persistent) return;
    // Closed first, because the assignment alone would open the new store while the old one was
    // still open.
    store_.reset();
    store_ = OpenStore();
  }

  test::ScratchDir dir_;
  // Must stay below dir_: OpenStore reads its path during initialisation, and reverse destruction
  // closes the store before the directory is removed.
  std::unique_ptr<SaveStore> store_ = OpenStore();
};

void ExpectHolds(const SaveStore& store, const std::string& key, const SaveValue& value) {
  // Cut short because one key in the round-trip test is 37,890 bytes long: 3000 pieces of 9 bytes
  // plus 10,890 digits.
  SCOPED_TRACE("key '" + key.substr(0, 40) + "'");
  EXPECT_TRUE(store.HasKey(key));
  if (const auto* number = std::get_if<int32_t>(&value)) {
    EXPECT_EQ(store.GetInt(key, kIntFallback), *number);
    // Asking for the wrong kind gives the fallback, not a conversion: the text "007" must not come
    // back as the int 7.
    EXPECT_EQ(store.GetString(key, kStringFallback), kStringFallback);
  } else {
    EXPECT_EQ(store.GetString(key, kStringFallback), std::get<std::string>(value));
    EXPECT_EQ(store.GetInt(key, kIntFallback), kIntFallback);
  }
}

TEST_P(SaveStoreTest, AwkwardKeysAndValuesRoundTripExactly) {
  std::string long_text;
  for (int i = 0; i < 3000; ++i)
    long_text += "ab'c\"🚂" + std::to_string(i);
  const std::map<std::string, SaveValue> cases = {
      {"", "empty key"s},
      {"plain", 1},
      {"Plain", 2},
      {"plain ", 3},
      {"plai", 4},
      {"it's", "quote ' inside"s},
      {"\"double\"", "\"\""s},
      {"'); DROP TABLE entries;--", "'); DROP TABLE entries;--"s},
      {"x' OR '1'='1", "'; DELETE FROM entries; SELECT '"s},
      {"ключ 鍵 🚂 Ünïcødé", "значение 値 🚃 é"s},
      {"tab\tnew\nline\r", "\t\n\r\\"s},
      {"?1 :name @x $y %s %n", "?1 ?2"s},
      {"min", INT32_MIN},
      {"max", INT32_MAX},
      {"zero", 0},
      {"minus one", -1},
      {"digits as text", "007"s},
      {"number as text", "-12"s},
      {"empty value", ""s},
      {long_text, long_text},
  };
  for (const auto& [key, value] : cases) {
    if (const auto* number = std::get_if<int32_t>(&value)) {
      store_->SetInt(key, *number);
    } else {
      store_->SetString(key, std::get<std::string>(value));
    }
  }
  // The map sorts by bytes and the comparison is ordered, so Entries() has to return "Plain"
  // before "plai" and "plain" before "plain ".
  const SaveEntries expected(cases.begin(), cases.end());
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "as written" : "after reopening");
    for (const auto& [key, value] : cases)
      ExpectHolds(*store_, key, value);
    EXPECT_EQ(store_->Entries(), expected);
    Reopen();
  }
}

TEST_P(SaveStoreTest, SettingOneKindReplacesTheOther) {
  store_->SetInt("level", 5);
  store_->SetInt("level", 7);
  store_->SetString("level", "seven");
  Reopen();
  ExpectHolds(*store_, "level", "seven"s);
  store_->SetInt("level", 8);
  Reopen();
  ExpectHolds(*store_, "level", 8);
  // Four sets of alternating kinds went to one key, so a backend that kept ints and strings apart
  // could show two entries here.
  EXPECT_EQ(store_->Entries(), (SaveEntries{{"level", 8}}));
}

TEST_P(SaveStoreTest, MissingKeysGiveDefaultsAndEmptyValuesAreStillValues) {
  EXPECT_FALSE(store_->HasKey("missing"));
  EXPECT_EQ(store_->GetInt("missing"), 0);
  EXPECT_EQ(store_->GetInt("missing", -3), -3);
  EXPECT_EQ(store_->GetString("missing"), "");
  EXPECT_EQ(store_->GetString("missing", "d"), "d");
  EXPECT_TRUE(store_->Entries().empty());

  // A default string_view has a null data pointer, which SQLite's text binding would turn into
  // NULL. It must still count as an empty string, as a value here and as a key below.
  store_->SetString("blank", std::string_view{});
  store_->SetInt(std::string_view{}, 9);
  Reopen();
  ExpectHolds(*store_, "blank", ""s);
  EXPECT_EQ(store_->GetInt(std::string_view{}), 9);
  EXPECT_TRUE(store_->HasKey(std::string_view{}));
  EXPECT_FALSE(store_->HasKey("missing"));
}

TEST_P(SaveStoreTest, SetAllWritesEveryEntryInOrder) {
  store_->SetString("coins", "old kind");
  store_->SetInt("untouched", 1);
  store_->SetAll({});
  store_->SetAll({{"stars", 3}, {"coins", 250}, {"name", "Ada"s}, {"stars", 2}, {"name", ""s}});
  Reopen();
  ExpectHolds(*store_, "stars", 2);  // the later entry for a key wins
  ExpectHolds(*store_, "coins", 250);
  ExpectHolds(*store_, "name", ""s);
  ExpectHolds(*store_, "untouched", 1);
  // The keys are coins, name, stars and untouched; repeats within the group leave one entry each.
  EXPECT_EQ(store_->Entries().size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Backends, SaveStoreTest,
                         ::testing::Values(Backend{"Memory", false}, Backend{"Sqlite", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sw
