// The shipped level files, and how the library takes shipped and override files.

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/level/level_loader.h"
#include "content/scenes/level_library.h"
#include "game/frontend/level_selection_handler.h"
#include "platform/core/log.h"
#include "tests/content/scenes/scenes_fixture.h"

namespace sw::test {
namespace {

namespace fs = std::filesystem;

// Walks the shipped folder itself, so a newly added level file is checked without touching this
// test. Files without the "level" prefix or the .json extension are passed over and do not count
// towards the total.
TEST(ShippedLevelFiles, LoadCleanlyUnderTheirOwnNumberInTheThemeTheLevelMapLoads) {
  int files = 0;
  for (const auto& entry : fs::directory_iterator(kAssetsDir / "levels")) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("level") || entry.path().extension() != ".json") continue;
    ++files;
    const LevelLoadResult result = LoadLevelFile(entry.path());
    EXPECT_TRUE(result.errors.empty()) << name;
    EXPECT_TRUE(result.warnings.empty()) << name;
    // The checks below read through the level, so a file that gave none ends here and the walk
    // goes on to the next.
    if (!result.level) continue;
    const int number = result.level->level_data.mi_Level;
    // The name is rebuilt from the number inside the file: number 2 must sit in "level2.json", and
    // "level02.json" would fail.
    EXPECT_EQ(name, "level" + std::to_string(number) + ".json");
    EXPECT_EQ(game::LevelSelectionHandler::ThemeSceneOfLevel(number), result.level->theme) << name;
    EXPECT_GE(result.level->stations.size(), 2u) << name;
  }
  // Without a minimum, a folder with no matching files would pass with nothing checked.
  EXPECT_GE(files, 4);
  for (int number : {2, 3, 4, 5})
    EXPECT_NE(ShippedLevels().Find(number), nullptr) << number;
}

// A folder of level files made for one test, removed after it.
class LevelFolder : public ::testing::Test {
 protected:
  // Wipes first, so files left by an interrupted run cannot join this test's levels.
  LevelFolder() {
    fs::remove_all(root_);
    fs::create_directories(root_ / "levels");
  }
  ~LevelFolder() override { fs::remove_all(root_); }

  // A copy of shipped level 2, with `title`, as `path` under the folder.
  fs::path Level2(const std::string& path, const std::string& title) {
    // Only the title changes. The copy keeps number 2 whatever its file is called, which is how
    // the tests below make duplicates and overrides.
    auto doc = nlohmann::json::parse(std::ifstream(kAssetsDir / "levels" / "level2.json"));
    doc["title"] = title;
    return Write(path, doc.dump(2));
  }
  // The temporary stream closes at the end of its statement, so the text is on disk before the
  // path is returned. The parent folder must already exist, as a stream does not create one.
  fs::path Write(const std::string& path, const std::string& text) {
    std::ofstream(root_ / path) << text;
    return root_ / path;
  }
  const fs::path& Root() const { return root_; }

 private:
  fs::path root_ = ScratchFolder();
};

TEST_F(LevelFolder, AnOverrideReplacesTheShippedLevelWithItsNumber) {
  Level2("levels/level2.json", "shipped");
  const fs::path mine = Level2("mine.json", "mine");
  LogSink log;
  const fs::path overrides[] = {mine};
  const LevelLibrary library = LevelLibrary::Load(Root(), overrides);
  ASSERT_NE(library.Find(2), nullptr);
  // Both files carry number 2, so the title tells which won, and the count of 1 below shows that
  // the override took the other's place.
  EXPECT_EQ(library.Find(2)->title, "mine");
  EXPECT_EQ(library.SourceOf(2), mine.string());
  EXPECT_EQ(library.Count(), 1u);
  EXPECT_TRUE(log.Contains("replaces"));
}

TEST_F(LevelFolder, AFileThatDoesNotLoadIsLoggedAndSkipped) {
  struct Case {
    const char* what;
    std::string shipped_name;   // a second shipped file besides level2.json
    std::string shipped_text;   // empty: level 2 again under that name
    std::string override_text;  // given: an override file with this text
    const char* logged;
  };
  // Still level 2 and otherwise unchanged, so the theme is the only thing to refuse it for.
  auto in_the_desert = nlohmann::json::parse(std::ifstream(kAssetsDir / "levels" / "level2.json"));
  in_the_desert["theme"] = "DesertTheme2_New";
  const Case cases[] = {
      {"broken shipped file", "level3.json", "{ not json", "", "level3.json is not loaded"},
      {"shipped duplicate", "level2b.json", "", "", "comes from"},
      {"broken override", "", "", "{\"format\": \"steelway-level\"}", "mine.json is not loaded"},
      {"override in a theme the level map never opens for it", "", "", in_the_desert.dump(),
       "plays in the theme scene \"snow_theme_new\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rebuilt for each case, or the first case's broken level3.json would still lie beside the
    // second case's duplicate.
    fs::remove_all(Root() / "levels");
    fs::create_directories(Root() / "levels");
    Level2("levels/level2.json", "shipped");
    if (!c.shipped_name.empty()) {
      if (c.shipped_text.empty()) {
        Level2("levels/" + c.shipped_name, "duplicate");
      } else {
        Write("levels/" + c.shipped_name, c.shipped_text);
      }
    }
    std::vector<fs::path> overrides;
    if (!c.override_text.empty()) overrides.push_back(Write("mine.json", c.override_text));
    LogSink log;
    const LevelLibrary library = LevelLibrary::Load(Root(), overrides);
    // Every case leaves one good level 2 beside one bad file. The title then shows that the
    // survivor is the good one and not its "duplicate".
    ASSERT_EQ(library.Count(), 1u);
    EXPECT_EQ(library.Find(2)->title, "shipped");
    EXPECT_TRUE(log.Contains(c.logged));
  }
}

// The fixture has already made the folder, so it is removed again here. Load must return an empty
// library, as an exception would fail the test.
TEST_F(LevelFolder, NoLevelsFolderLeavesTheLibraryEmpty) {
  fs::remove_all(Root() / "levels");
  LogSink log;
  EXPECT_EQ(LevelLibrary::Load(Root()).Count(), 0u);
  EXPECT_TRUE(log.Contains("cannot read the folder"));
}

}  // namespace
}  // namespace sw::test
