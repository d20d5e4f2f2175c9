/*
 * Loads the trains and levels, then registers train meshes, theme scenes and front-end scenes in
 * that order. The train table is checked first, so a bad one throws before anything is registered.
 */
#include "content/game_scenes.h"

#include <stdexcept>

#include "content/frontend/frontend_scenes.h"
#include "content/scenes/theme_scenes.h"
#include "content/trains/train_meshes.h"
#include "content/trains/train_table.h"

namespace sw {

std::shared_ptr<const LevelLibrary> RegisterGameScenes(
    Engine& engine, const std::filesystem::path& assets_dir,
    std::span<const std::filesystem::path> level_files) {
  // A local: it dies on return, so registered scenes must not keep views into it.
  const TrainTable trains = LoadTrainTable(assets_dir / "trains.json");
  if (!trains.errors.empty()) throw std::runtime_error(trains.errors.front());
  auto levels = std::make_shared<const LevelLibrary>(LevelLibrary::Load(assets_dir, level_files));
  RegisterTrainMeshes();
  RegisterThemeScenes(engine, *levels, trains.models);
  RegisterFrontEndScenes(engine, levels, trains.models);
  return levels;
}

}  // namespace sw
