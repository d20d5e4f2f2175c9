#pragma once
// Test helpers for level files: a small valid level to break in one place at a time, and edits
// addressed by JSON pointer.

#include <functional>
#include <string>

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

inline std::string Listing(const LevelLoadResult& result) {
  std::string out;
  for (const LevelIssue& issue : result.errors)
    out += "  " + issue.Text() + "\n";
  for (const LevelIssue& issue : result.warnings)
    out += "  " + issue.Text() + "\n";
  return out;
}

}  // namespace sw::test
