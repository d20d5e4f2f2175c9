#pragma once
// Every scene of the game, registered on an engine from the shipped assets.

#include <filesystem>
#include <memory>
#include <span>

#include "content/scenes/level_library.h"

namespace sw {

class Engine;

// Registers the theme scenes from ASSETS/levels (with `level_files` replacing shipped levels of
// the same number) and the train table ASSETS/trains.json; returns the levels they were built
// from. Throws std::runtime_error when the train table does not load: the game cannot run
// without its trains.
std::shared_ptr<const LevelLibrary> RegisterGameScenes(
    Engine& engine, const std::filesystem::path& assets_dir,
    std::span<const std::filesystem::path> level_files);

}  // namespace sw
