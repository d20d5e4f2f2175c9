#pragma once
// Reads a level file (format "steelway-level", versions 1 to 3, described in
// docs/level-format.md) into a LevelDefinition with every default filled in. A file is read by
// the version it declares: what a later version added is an error in an older file. Never
// throws and never crashes, whatever the input: each fault comes back as an issue that names the
// file, the line where known, the JSON pointer of the place and the fault. The definition is
// present exactly when there is no error; warnings point at things that load but are probably not
// what the author meant.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/level/level_definition.h"

namespace sw {

inline constexpr int kLevelFormatVersion = 5;
inline constexpr int kLastLevelNumber = 50;
// The train's limit is 10 from "TrainPos" until it meets a speed limit, so one must come soon.
inline constexpr float kFirstSpeedLimitWithin_m = 100.0f;
// Limits that keep any file cheap to load and build.
inline constexpr size_t kMaxLevelFileBytes = 4 << 20;
inline constexpr int kMaxLevelFileDepth = 32;
inline constexpr float kMaxRouteLength_m = 100000.0f;
// Over all the lines of a level (route, junction lines, AI trains' tracks), along the track.
inline constexpr double kMaxTrackLength_m = 150000.0;
inline constexpr double kMaxTrackPoints = 200000.0;

enum class IssueSeverity { kError, kWarning };

struct LevelIssue {
  IssueSeverity severity = IssueSeverity::kError;
  std::string source;   // the file name as given
  int line = 0;         // 0: unknown
  int column = 0;       // 0: unknown; given for syntax errors
  std::string pointer;  // JSON pointer of the place, e.g. "/events/3/station/side"
  std::string message;

  // "level2.json:14: /events/3/station/side: expected "left" or "right", got "up"", with
  // "warning: " before the pointer for a warning.
  std::string Text() const;
};

struct LevelLoadResult {
  std::optional<LevelDefinition> level;  // set exactly when `errors` is empty
  std::vector<LevelIssue> errors;        // as found, at most 100 (the last one says so)
  std::vector<LevelIssue> warnings;
};

// The theme scene a level number must play in, if it has a fixed one.
using ThemeOfLevel = std::function<std::optional<std::string>(int32_t level)>;

// With `theme_of_level`, a level whose theme is not the one its number plays in is an error.
LevelLoadResult ParseLevel(std::string_view text, std::string_view source_name,
                           const ThemeOfLevel& theme_of_level = {});
// Reads the file and parses it, naming it by `path` as given; also writes every error and
// warning to the log.
LevelLoadResult LoadLevelFile(const std::filesystem::path& path,
                              const ThemeOfLevel& theme_of_level = {});

}  // namespace sw
