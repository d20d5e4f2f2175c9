/*
 * Loads level files into a map keyed by level number and answers lookups by number or theme. Load
 * reads the shipped files first and the overrides after them, since an override may replace a
 * level already held while a second shipped file with the same number is turned away. A file that
 * fails is logged and skipped, and the rest still load; for an override the reason is also kept in
 * refused_overrides_.
 */
#include "content/scenes/level_library.h"

#include <algorithm>
#include <system_error>

#include "content/level/level_loader.h"
#include "game/frontend/level_selection_handler.h"
#include "platform/core/log.h"

namespace sw {
namespace {

constexpr std::string_view kLevelsFolder = "levels";
constexpr std::string_view kShippedPrefix = "level";
constexpr std::string_view kLevelExtension = ".json";

// The match is case-sensitive: "level12.json" passes, "Level12.json" and "level12.json.bak" do
// not.
bool IsShippedLevelName(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  return name.starts_with(kShippedPrefix) && path.extension() == kLevelExtension;
}

}  // namespace

LevelLibrary LevelLibrary::Load(const std::filesystem::path& assets_dir,
                                std::span<const std::filesystem::path> overrides) {
  LevelLibrary library;
  const std::filesystem::path folder = assets_dir / kLevelsFolder;
  std::vector<std::filesystem::path> shipped;
  std::error_code ec;
  // Uses the error-code forms, so a missing folder does not throw: it is logged below and the
  // overrides are still read.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (IsShippedLevelName(it->path())) shipped.push_back(it->path());
  }
  if (ec) LogError("levels: cannot read the folder " + folder.string() + ": " + ec.message());
  // Directory order is unspecified, and the first shipped file with a number keeps it, so sorting
  // makes the winner predictable. The order is that of text: "level10.json" comes before
  // "level2.json".
  std::sort(shipped.begin(), shipped.end());
  for (const auto& path : shipped)
    library.AddShippedFile(path);
  for (const auto& path : overrides)
    library.AddOverrideFile(path);
  return library;
}

bool LevelLibrary::AddShippedFile(const std::filesystem::path& path) {
  return AddFile(path, false);
}

bool LevelLibrary::AddOverrideFile(const std::filesystem::path& path) {
  return AddFile(path, true);
}

bool LevelLibrary::AddFile(const std::filesystem::path& path, bool replaces) {
  LevelLoadResult result = LoadLevelFile(path, game::LevelSelectionHandler::ThemeSceneOfLevel);
  if (!result.level) {
    const size_t errors = result.errors.size();
    LogError("levels: " + path.string() + " is not loaded: " + std::to_string(errors) +
             (errors == 1 ? " error" : " errors"));
    if (replaces) {
      // Relies on the loader giving at least one error whenever it gives no level. Three errors
      // become the first one's text plus " (and 2 more)".
      std::string refusal = result.errors.front().Text();
      if (errors > 1) refusal += " (and " + std::to_string(errors - 1) + " more)";
      refused_overrides_.push_back(std::move(refusal));
    }
    return false;
  }
  // The number comes from the file's content, not from its name.
  const int32_t number = result.level->level_data.mi_Level;
  const auto held = levels_.find(number);
  if (held != levels_.end()) {
    if (!replaces) {
      LogError("levels: " + path.string() + " is not loaded: level " + std::to_string(number) +
               " comes from " + held->second.source + " already");
      return false;
    }
    // Logged before Put, which overwrites the source named here.
    LogInfo("levels: level " + std::to_string(number) + " from " + path.string() + " replaces " +
            held->second.source);
  }
  Put(std::move(*result.level), path.string());
  return true;
}

// Replaces without asking; the rule on duplicates is in AddFile. The number is read before the
// level is moved away.
void LevelLibrary::Put(LevelDefinition level, std::string source) {
  const int32_t number = level.level_data.mi_Level;
  levels_.insert_or_assign(number, Entry{std::move(level), std::move(source)});
}

// The pointer leads into levels_, so a later Put for the same number affects what it points to.
const LevelDefinition* LevelLibrary::Find(int32_t number) const {
  const auto it = levels_.find(number);
  return it == levels_.end() ? nullptr : &it->second.level;
}

std::string LevelLibrary::SourceOf(int32_t number) const {
  const auto it = levels_.find(number);
  return it == levels_.end() ? std::string() : it->second.source;
}

std::vector<const LevelDefinition*> LevelLibrary::LevelsOfTheme(std::string_view theme) const {
  std::vector<const LevelDefinition*> out;
  for (const auto& [number, entry] : levels_) {
    if (entry.level.theme == theme) out.push_back(&entry.level);
  }
  return out;
}

}  // namespace sw
