#pragma once
// The levels the theme scenes are built from: every shipped file ASSETS/levels/level*.json, then
// any override files (the game's --level-file), each replacing the level with its number. A
// file that does not load (a level in another theme than its number plays in included) is
// logged and skipped; the overrides refused are kept for the game to refuse the run. Levels are
// keyed by their mi_Level.

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/level/level_definition.h"

namespace sw {

class LevelLibrary {
 public:
  // Shipped levels from `assets_dir`/levels (in file-name order), then `overrides` in order.
  static LevelLibrary Load(const std::filesystem::path& assets_dir,
                           std::span<const std::filesystem::path> overrides = {});

  // Loads one file. A shipped file never replaces a level already held (a duplicate number is
  // an error); an override does. False, with a log line, when the file was not taken.
  bool AddShippedFile(const std::filesystem::path& path);
  bool AddOverrideFile(const std::filesystem::path& path);
  // Adds a level or replaces the one with its number.
  void Put(LevelDefinition level, std::string source);

  const LevelDefinition* Find(int32_t number) const;
  // The file a level came from, as given; empty when the level is not held.
  std::string SourceOf(int32_t number) const;
  // The levels that play in `theme`, by number.
  std::vector<const LevelDefinition*> LevelsOfTheme(std::string_view theme) const;
  size_t Count() const { return levels_.size(); }
  // For each override file that did not load, its first error (file, line, pointer, fault).
  const std::vector<std::string>& RefusedOverrides() const { return refused_overrides_; }

 private:
  struct Entry {
    LevelDefinition level;
    std::string source;
  };
  bool AddFile(const std::filesystem::path& path, bool replaces);

  std::map<int32_t, Entry> levels_;
  std::vector<std::string> refused_overrides_;
};

}  // namespace sw
