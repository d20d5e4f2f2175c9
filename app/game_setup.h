#pragma once
// Puts the game together on an engine: the save store, every scene, and where play starts.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sw {
class Engine;
class LevelLibrary;
}  // namespace sw

namespace app {

struct GameOptions {
  std::filesystem::path assets_dir;
  std::optional<std::filesystem::path> data_dir;  // none: a fresh store in memory
  std::vector<std::filesystem::path> level_files;
  bool show_fps = false;  // the frame-rate overlay starts shown
};

// Opens the store, registers every scene and adds the frame-rate overlay; returns the levels the
// scenes are built from. A store that cannot be opened where it was asked to live is replaced as
// save_store_opening.h describes; it never stops the game. Throws std::invalid_argument naming the
// first fault of each level file given that does not load.
std::shared_ptr<const sw::LevelLibrary> SetUpGame(sw::Engine& engine, const GameOptions& options);

// The built-in driver, on a persistent object of its own, switched off.
class Autopilot;
Autopilot& AddAutopilot(sw::Engine& engine, std::shared_ptr<const sw::LevelLibrary> levels);

// Keyboard driving through the HUD (see keyboard_driver.h), on a persistent object of its own.
class KeyboardDriver;
KeyboardDriver& AddKeyboardDriver(sw::Engine& engine);

// Gamepad play and menu focus through the HUD (see gamepad_driver.h), on a persistent object.
class GamepadDriver;
GamepadDriver& AddGamepadDriver(sw::Engine& engine);

// Writes scenario "prefs" into the store and "globals" into GlobalVariables. Throws
// std::invalid_argument naming the key for a value of the wrong kind or an unknown field.
void ApplyPrefs(sw::Engine& engine, const nlohmann::json& prefs);
void ApplyGlobals(const nlohmann::json& globals);

// Starts straight into level N with train index K, setting first what the level map would
// have set, so that "Retry" reloads the same scene. Throws std::invalid_argument for a level
// that no theme holds or a train index out of range.
void StartLevel(sw::Engine& engine, int level, int train);

// Where a run starts, the one choice for the window, headless and scenario runs.
struct StartPoint {
  std::optional<int> level;          // straight into this level (the --level shortcut)
  int train = 0;                     // with this train index
  std::optional<std::string> scene;  // else this scene; none: the start-up scene
};

// Starts the run at `start`. Throws std::invalid_argument as StartLevel does, for a level that none
// of `levels` holds (its theme scene would be empty), or for a scene that is not registered.
void StartGame(sw::Engine& engine, const sw::LevelLibrary& levels, const StartPoint& start);

}  // namespace app
