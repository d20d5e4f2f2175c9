// Whatever the bytes, the loader answers with a definition or with errors that name the file;
// it never throws or crashes (the sanitizer build runs these too).

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "content/level/level_loader.h"
#include "tests/content/level/level_test_files.h"

namespace sw {
namespace {

using test::json;

// The examples of every version, so that every kind of event is damaged.
const std::vector<std::string>& ExampleTexts() {
  // The static is filled on the first call and kept, so the thousands of later calls read no files
  // and the references handed out stay valid.
  static const std::vector<std::string> texts{
      test::ExampleV1Text(), test::ExampleV2Text(),
      test::ReadText(std::string(STEELWAY_LEVEL_TESTS_DIR) + "/example_level_v3.json")};
  return texts;
}

// Holds for accepted and refused input alike, so callers need not know which they have. A failed
// ASSERT leaves only this helper; the calling test goes on with its next input.
void ExpectWellFormed(const LevelLoadResult& result, const std::string& what) {
  EXPECT_EQ(result.level.has_value(), result.errors.empty()) << what;
  for (const LevelIssue& issue : result.errors) {
    ASSERT_FALSE(issue.message.empty()) << what;
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // text begins with the file name. Callers must therefore parse under the name "fuzz.json".
    ASSERT_EQ(issue.Text().rfind("fuzz.json:", 0), 0u) << what << "\n" << issue.Text();
  }
}

// Lists a container before its contents and leaves out the root: {"a": [5]} gives /a and /a/0.
// Keys are joined as they stand, so they must not hold '~' or '/', which a JSON pointer escapes.
void CollectPointers(const json& value, const std::string& pointer, std::vector<std::string>& out) {
  if (!pointer.empty()) out.push_back(pointer);
  if (value.is_object()) {
    for (const auto& item : value.items())
      CollectPointers(item.value(), pointer + "/" + item.key(), out);
  } else if (value.is_array()) {
    for (size_t i = 0; i < value.size(); ++i)
      CollectPointers(value[i], pointer + "/" + std::to_string(i), out);
  }
}

TEST(LevelLoaderFuzz, EveryTruncationIsAnError) {
  for (const std::string& text : ExampleTexts()) {
    // The whole text has to load first; otherwise failing cuts would prove nothing about the
    // cutting.
    ASSERT_TRUE(ParseLevel(text, "fuzz.json").level);
    // Cutting anywhere before the closing brace leaves broken JSON.
    const size_t last = text.rfind('}');
    // Sizes run from 0, the empty text, to last - 1, so the final brace is never part of a cut.
    for (size_t size = 0; size < last; ++size) {
      const LevelLoadResult result = ParseLevel(text.substr(0, size), "fuzz.json");
      ExpectWellFormed(result, "cut at " + std::to_string(size));
      EXPECT_FALSE(result.level) << "cut at " << size;
    }
  }
}

// Each value replaced by wrong ones, and each left out.
void DamageEveryValue(const json& original) {
  // The pointers come from the undamaged document, and each trial below damages a fresh copy, so
  // they keep pointing at existing values.
  std::vector<std::string> pointers;
  CollectPointers(original, "", pointers);
  const std::vector<json> replacements{nullptr,
                                       true,
                                       "up",
                                       "",
                                       -1,
                                       0,
                                       1,
                                       2.5,
                                       1001,
                                       -1e300,
                                       1e300,
                                       4294967296.0,
                                       18446744073709551615u,
                                       json::array(),
                                       json::object(),
                                       {1, 2, 3},
                                       {{"straight", {{"length_m", 5}}}}};
  int rejected = 0;
  for (const std::string& pointer : pointers) {
    for (const json& replacement : replacements) {
      json doc = original;
      doc[json::json_pointer(pointer)] = replacement;
      const LevelLoadResult result = ParseLevel(doc.dump(2), "fuzz.json");
      ExpectWellFormed(result, pointer + " = " + replacement.dump());
      rejected += result.level ? 0 : 1;
    }
    json doc = original;
    const json::json_pointer at(pointer);
    // For a top-level key the parent pointer is empty and names the whole document.
    json& parent = doc[at.parent_pointer()];
    if (parent.is_object()) {
      parent.erase(at.back());
    } else {
      // An array element is removed by number, while the pointer keeps its last part as text.
      parent.erase(std::stoul(at.back()));
    }
    // Leaving out an optional key still gives a valid level, so only the form of the answer is
    // checked.
    ExpectWellFormed(ParseLevel(doc.dump(2), "fuzz.json"), "without " + pointer);
  }
  // Guards against a loader that accepts nearly anything. With 100 pointers, 1700 documents are
  // tried and at least 101 of them must be refused.
  EXPECT_GT(rejected, static_cast<int>(pointers.size()));
}

TEST(LevelLoaderFuzz, WrongValuesEverywhere) {
  for (const std::string& text : ExampleTexts()) {
    SCOPED_TRACE(text.substr(0, 60));
    DamageEveryValue(json::parse(text));
  }
}

TEST(LevelLoaderFuzz, RandomByteDamage) {
  // The fixed seed gives the same damage in each run, so the round number is enough to reproduce a
  // failure.
  std::mt19937 random(1234);
  // The zero byte is added separately because building the string from the literal stops at the
  // first zero.
  const std::string alphabet = std::string("{}[]\",:0123456789.-+eE \n\\tfnru\xff") + '\0';
  for (int round = 0; round < 3000; ++round) {
    const std::string& text = ExampleTexts()[round % ExampleTexts().size()];
    std::string damaged = text;
    const int hits = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < hits; ++i) {
      // Taken from the current size, as earlier hits may have shortened or lengthened the text.
      // Four hits remove at most 32 bytes.
      const size_t at = random() % damaged.size();
      switch (random() % 3) {
        case 0:
          damaged[at] = alphabet[random() % alphabet.size()];
          break;
        case 1:
          // Removes 1 to 8 bytes; near the end, erase stops at the last one.
          damaged.erase(at, 1 + random() % 8);
          break;
        default:
          damaged.insert(at, 1, alphabet[random() % alphabet.size()]);
          break;
      }
    }
    // Damage may hit a harmless spot such as white space, so a round may still yield a level.
    ExpectWellFormed(ParseLevel(damaged, "fuzz.json"), "round " + std::to_string(round));
  }
}

TEST(LevelLoaderFuzz, HostileTexts) {
  // Extremes of nesting, quoting, encoding, number size and file length. The three zero bytes need
  // their explicit count, and the last text is one byte over kMaxLevelFileBytes.
  const std::vector<std::string> texts{
      std::string(100000, '['),
      std::string(100000, '{'),
      "[" + std::string(50000, '"'),
      "\"" + std::string(100000, '\\'),
      std::string("\0\0\0", 3),
      "\xEF\xBB\xBF{}",
      "{\"format\": \"steelway-level\", \"version\": 1e400}",
      "{\"format\": \"steelway-level\", \"version\": 99999999999999999999999}",
      "{\"format\": \"steelway-level\", \"version\": -0}",
      "{\"format\": \"steelway-level\", \"version\": Infinity}",
      "{\"a\\ud800\": 1, \"a\\ud800\": 2}",
      "{\"~/\": 1, \"~/\": 2}",
      std::string(kMaxLevelFileBytes + 1, ' '),
  };
  for (const std::string& text : texts) {
    const LevelLoadResult result = ParseLevel(text, "fuzz.json");
    // Only the first 40 bytes go into the failure message, since some texts run to 100000 bytes or
    // more.
    ExpectWellFormed(result, text.substr(0, 40));
    EXPECT_FALSE(result.level);
  }
}

}  // namespace
}  // namespace sw
