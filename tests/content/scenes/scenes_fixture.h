#pragma once
// Theme scenes built from the shipped level files and train table, on a fresh headless engine.

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "content/scenes/level_library.h"
#include "content/scenes/theme_scenes.h"
#include "content/trains/train_table.h"
#include "game/core/global_variables.h"
#include "platform/backend/headless.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"

namespace sw::test {

inline const std::filesystem::path kAssetsDir = STEELWAY_ASSETS_DIR;

// A folder of the running test's own (tests may run at once, from more than one build).
inline std::filesystem::path ScratchFolder() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::filesystem::temp_directory_path() /
         ("steelway_" + std::string(test->test_suite_name()) + "_" + test->name() + "_" +
          std::to_string(::getpid()));
}

inline const LevelLibrary& ShippedLevels() {
  static const LevelLibrary library = LevelLibrary::Load(kAssetsDir);
  return library;
}

inline const std::vector<TrainModel>& ShippedTrains() {
  static const TrainTable table = LoadTrainTable(kAssetsDir / "trains.json");
  return table.models;
}

// The shipped levels' numbers, in order.
inline std::vector<int> ShippedLevelNumbers() {
  std::vector<int> numbers;
  for (int n = 1; n <= 50; ++n) {
    if (ShippedLevels().Find(n)) numbers.push_back(n);
  }
  return numbers;
}

struct ThemeSceneFixture : ::testing::Test {
  Engine engine;
  HeadlessBackend backend{engine};

  ~ThemeSceneFixture() override {
    game::GlobalVariables::iCurrentLevel = saved_level_;
    game::GlobalVariables::i_CurrentTrainSelected = saved_train_;
    game::GlobalVariables::mGameState = saved_state_;
  }

  // Loads the theme scene of `level`, built for that level, as the level map leaves the game
  // before it loads a level. The first call registers the scenes with `library`.
  Scene& LoadLevel(int level, const LevelLibrary& library = ShippedLevels()) {
    game::GlobalVariables::iCurrentLevel = level;
    game::GlobalVariables::mGameState = game::eGAME_STATE::InitialDelay;
    if (!engine.HasScene(kThemeScenes.front()))
      RegisterThemeScenes(engine, library, ShippedTrains());
    const LevelDefinition* definition = library.Find(level);
    EXPECT_NE(definition, nullptr) << "level " << level;
    if (definition) engine.LoadSceneNow(definition->theme);
    return engine.ActiveScene();
  }

 private:
  int saved_level_ = game::GlobalVariables::iCurrentLevel;
  int saved_train_ = game::GlobalVariables::i_CurrentTrainSelected;
  game::eGAME_STATE saved_state_ = game::GlobalVariables::mGameState;
};

}  // namespace sw::test
