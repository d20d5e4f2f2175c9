#pragma once
// Test helpers for level files: small valid levels to break in one place at a time, edits
// addressed by JSON pointer, and the checks that an edit raises the issue it should.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/level/level_loader.h"

namespace sw::test {

using nlohmann::json;
using LevelEdit = std::function<void(json&)>;

// Two stations on a straight kilometre, a speed limit near the start, nothing optional.
inline json MinimalLevel() {
  return json::parse(R"({
    "format": "steelway-level",
    "version": 1,
    "theme": "snow_theme_new",
    "level_data": {
      "mi_Level": 2,
      "mf_TimeInSec": [60, 80],
      "_iMaximumRewards": 100,
      "_iMaximumXPToGainForRewards": 1000
    },
    "route": { "pieces": [ { "straight": { "length_m": 1000 } } ] },
    "events": [
      { "at_m": 20, "speed_limit": { "limit": 30 } },
      { "at_m": 300, "station": { "zone_length_m": 40, "side": "left" } },
      { "at_m": 700, "station": { "zone_length_m": 40, "side": "right" } }
    ]
  })");
}

// The minimal level in version 2 with a crossing at 550 m that takes every default.
inline json CrossingLevel() {
  json doc = MinimalLevel();
  doc["version"] = 2;
  doc["events"].insert(doc["events"].begin() + 2,
                       json{{"at_m", 550}, {"level_crossing", json::object()}});
  return doc;
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string ExampleV1Text() {
  return ReadText(std::string(STEELWAY_LEVELS_DIR) + "/example_level.json");
}

// The complete example of docs/level-format.md.
inline std::string ExampleV2Text() {
  return ReadText(std::string(STEELWAY_LEVEL_TESTS_DIR) + "/example_level_v2.json");
}

inline LevelLoadResult ParseJson(const json& doc) {
  return ParseLevel(doc.dump(2), "level2.json");
}

inline LevelEdit Set(std::string pointer, json value) {
  return [pointer, value](json& doc) { doc[json::json_pointer(pointer)] = value; };
}

inline LevelEdit Erase(std::string parent, std::string key) {
  return [parent, key](json& doc) { doc[json::json_pointer(parent)].erase(key); };
}

inline LevelEdit Rename(std::string parent, std::string from, std::string to) {
  return [parent, from, to](json& doc) {
    json& object = doc[json::json_pointer(parent)];
    object[to] = object[from];
    object.erase(from);
  };
}

inline LevelEdit InsertEvent(size_t index, json event) {
  return [index, event](json& doc) {
    json& events = doc["events"];
    events.insert(events.begin() + static_cast<std::ptrdiff_t>(index), event);
  };
}

inline LevelEdit Then(LevelEdit first, LevelEdit second) {
  return [first, second](json& doc) {
    first(doc);
    second(doc);
  };
}

inline std::string Listing(const LevelLoadResult& result) {
  std::string out;
  for (const LevelIssue& issue : result.errors)
    out += "  " + issue.Text() + "\n";
  for (const LevelIssue& issue : result.warnings)
    out += "  " + issue.Text() + "\n";
  return out;
}

// One edit of a valid level and the issue it must raise.
struct IssueCase {
  std::string name;
  LevelEdit edit;
  std::string pointer;
  std::string fragment;
};

// Each edit makes `base` fail with, among its errors, the one named.
inline void ExpectErrors(const json& base, const std::vector<IssueCase>& cases) {
  for (const IssueCase& c : cases) {
    SCOPED_TRACE(c.name);
    json doc = base;
    c.edit(doc);
    const LevelLoadResult result = ParseJson(doc);
    EXPECT_FALSE(result.level);
    const auto match =
        std::find_if(result.errors.begin(), result.errors.end(), [&](const LevelIssue& e) {
          return e.pointer == c.pointer && e.message.find(c.fragment) != std::string::npos;
        });
    ASSERT_NE(match, result.errors.end())
        << "wanted " << c.pointer << ": ..." << c.fragment << "...\ngot:\n"
        << Listing(result);
    EXPECT_GT(match->line, 0) << match->Text();
    EXPECT_EQ(match->source, "level2.json");
  }
}

// Each edit leaves `base` loading, with the one warning named.
inline void ExpectOneWarning(const json& base, const std::vector<IssueCase>& cases) {
  for (const IssueCase& c : cases) {
    SCOPED_TRACE(c.name);
    json doc = base;
    c.edit(doc);
    const LevelLoadResult result = ParseJson(doc);
    ASSERT_TRUE(result.level) << Listing(result);
    ASSERT_EQ(result.warnings.size(), 1u) << Listing(result);
    EXPECT_EQ(result.warnings[0].pointer, c.pointer);
    EXPECT_NE(result.warnings[0].message.find(c.fragment), std::string::npos) << Listing(result);
    EXPECT_NE(result.warnings[0].Text().find("level2.json:"), std::string::npos);
    EXPECT_NE(result.warnings[0].Text().find(": warning: "), std::string::npos);
  }
}

}  // namespace sw::test
