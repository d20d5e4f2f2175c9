/*
 * Builds the game on an engine and starts it at a level or a scene. SetUpGame has to run first: it
 * registers the scenes that StartLevel and StartGame look up with HasScene, and returns the level
 * library that StartGame and the autopilot need. ApplyPrefs and ApplyGlobals copy JSON values into
 * the save store and the global variables. Input refused here is reported as
 * std::invalid_argument, with the offending key, level, train, scene or file fault in its text.
 */
#include "app/game_setup.h"

#include <cstdint>
#include <stdexcept>

#include "app/autopilot.h"
#include "app/gamepad_driver.h"
#include "app/keyboard_driver.h"
#include "app/save_store_opening.h"
#include "app/service_config.h"
#include "content/game_scenes.h"
#include "content/hud/fps_overlay.h"
#include "content/hud/settings_page_builder.h"
#include "content/scenes/level_library.h"
#include "game/core/global_variables.h"
#include "game/frontend/level_selection_handler.h"
#include "game/frontend/scene_flow.h"
#include "game/settings/game_settings.h"
#include "game/settings/graphics_quality.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/services/services.h"
#include "platform/storage/save_store.h"

namespace app {
namespace {

using nlohmann::json;

constexpr char kServiceConfigFile[] = "services.json";

// Looks the JSON string up among the names of E and writes the field only after a match, so a
// refused value leaves the field as it was.
template <class E>
void AssignEnum(E* field, const json& value, const std::string& name) {
  if (!value.is_string()) throw std::invalid_argument("globals." + name + ": expected a name");
  const auto parsed = game::EnumFromName<E>(value.get<std::string>());
  if (!parsed) {
    throw std::invalid_argument("globals." + name + ": no value named \"" +
                                value.get<std::string>() + "\"");
  }
  *field = *parsed;
}

// Wider integers would wrap in the store or the field.
int32_t Int32Of(const json& value, const std::string& name) {
  // Unsigned values are compared as uint64_t: read as int64_t, 18446744073709551615 would turn
  // into -1 and pass. Signed ones, such as -5, are compared with both ends. A fraction, a string
  // or a boolean is no integer and is refused.
  const bool in_range = value.is_number_unsigned()
                            ? value.get<uint64_t>() <= uint64_t{INT32_MAX}
                            : value.is_number_integer() && value.get<int64_t>() >= INT32_MIN &&
                                  value.get<int64_t>() <= INT32_MAX;
  if (!in_range) {
    throw std::invalid_argument(name + ": " + value.dump() +
                                " is not a whole number from -2147483648 to 2147483647");
  }
  return value.get<int32_t>();
}

}  // namespace

std::shared_ptr<const sw::LevelLibrary> SetUpGame(sw::Engine& engine, const GameOptions& options) {
  // The store has to be in place before GameSettings::Load below, which reads the saved settings
  // from it.
  if (options.data_dir) engine.SetStore(OpenSaveStore(*options.data_dir, engine.Platform()));
  auto levels = sw::RegisterGameScenes(engine, options.assets_dir, options.level_files);
  const game::GameSettings settings = game::GameSettings::Load(engine.Store());
  // Either source is enough: the option shows the overlay for this run even when the saved setting
  // is off.
  sw::AddFpsOverlay(engine, options.show_fps || settings.show_fps);
  sw::AddSettingsPage(engine);
  game::ApplyGraphicsQuality(engine, settings.quality);
  engine.Platform().SetFullScreen(settings.full_screen || engine.Platform().FullScreenWanted());
  ServiceConfig services = LoadServiceConfig(options.assets_dir / kServiceConfigFile);
  // Faults listed by the loader are only logged; the settings that came with them still go to the
  // platform.
  for (const std::string& error : services.errors)
    sw::LogError("Services: " + error);
  engine.Platform().SetSettings(std::move(services.settings));
  // Playing the shipped level in place of the one asked for would pass for a run of it.
  if (!levels->RefusedOverrides().empty()) {
    // Joins the refusals with semicolons, so that one exception names them all.
    std::string refusals;
    for (const std::string& refusal : levels->RefusedOverrides())
      refusals += (refusals.empty() ? "" : "; ") + refusal;
    throw std::invalid_argument("level file refused: " + refusals);
  }
  return levels;
}

// The autopilot takes a share in the library because it keeps a raw pointer to the level it found
// there from one frame to the next.
Autopilot& AddAutopilot(sw::Engine& engine, std::shared_ptr<const sw::LevelLibrary> levels) {
  return engine.PersistentScene()
      .CreateObject("Autopilot")
      .AddComponent<Autopilot>(std::move(levels));
}

KeyboardDriver& AddKeyboardDriver(sw::Engine& engine) {
  return engine.PersistentScene().CreateObject("KeyboardDriver").AddComponent<KeyboardDriver>();
}

GamepadDriver& AddGamepadDriver(sw::Engine& engine) {
  return engine.PersistentScene().CreateObject("GamepadDriver").AddComponent<GamepadDriver>();
}

// Entries are written as they are met, so those before a refused key stay in the store. Booleans
// and fractions are refused.
void ApplyPrefs(sw::Engine& engine, const json& prefs) {
  for (const auto& [key, value] : prefs.items()) {
    if (value.is_number_integer()) {
      engine.Store().SetInt(key, Int32Of(value, "prefs." + key));
    } else if (value.is_string()) {
      engine.Store().SetString(key, value.get<std::string>());
    } else {
      throw std::invalid_argument("prefs." + key + ": expected an integer or a string");
    }
  }
}

void ApplyGlobals(const json& globals) {
  for (const auto& item : globals.items()) {
    // Plain names: a lambda may not capture structured bindings in clang 14.
    const std::string& name = item.key();
    const json& value = item.value();
    bool found = false;
    // Goes through the field list for each key and compares names. The visitor receives a typed
    // pointer to the matching field, and that type decides which JSON is accepted: a value's name
    // for an enum, a string for std::string, a 32-bit whole number otherwise.
    game::ForEachGlobalField([&](std::string_view field_name, game::GlobalFieldRef field) {
      if (field_name != name) return;
      found = true;
      std::visit(
          [&](auto* target) {
            using T = std::remove_pointer_t<decltype(target)>;
            if constexpr (std::is_enum_v<T>) {
              AssignEnum(target, value, name);
            } else if constexpr (std::is_same_v<T, std::string>) {
              if (!value.is_string())
                throw std::invalid_argument("globals." + name + ": expected a string");
              *target = value.get<std::string>();
            } else {
              *target = Int32Of(value, "globals." + name);
            }
          },
          field);
    });
    // A misspelt key ends here instead of being dropped silently.
    if (!found) throw std::invalid_argument("globals." + name + ": no such field");
  }
}

// Both checks come before the first assignment, so a refused call leaves the current level, train
// and theme untouched. The assignments come before LoadSceneNow so that the scene loads with them
// in place. With three trains, index 2 passes and 3 is refused.
void StartLevel(sw::Engine& engine, int level, int train) {
  if (train < 0 || train >= game::GlobalVariables::iTotalTrainsAvalaiable) {
    throw std::invalid_argument("train index " + std::to_string(train) + " is not 0.." +
                                std::to_string(game::GlobalVariables::iTotalTrainsAvalaiable - 1));
  }
  const auto theme = game::LevelSelectionHandler::ThemeSceneOfLevel(level);
  if (!theme || !engine.HasScene(*theme)) {
    throw std::invalid_argument("level " + std::to_string(level) + " is in no playable theme");
  }
  game::GlobalVariables::iCurrentLevel = level;
  game::GlobalVariables::i_CurrentTrainSelected = train;
  game::LevelSelectionHandler::PlayingTheme = *theme;
  engine.LoadSceneNow(*theme);
}

void StartGame(sw::Engine& engine, const sw::LevelLibrary& levels, const StartPoint& start) {
  if (start.level) {
    // StartLevel asks only for a registered theme scene, which can exist for a level that no file
    // holds, so the library is asked first.
    if (!levels.Find(*start.level)) {
      throw std::invalid_argument("level " + std::to_string(*start.level) +
                                  " is not in the game: no level file holds it");
    }
    StartLevel(engine, *start.level, start.train);
    return;
  }
  // On this path start.train is not used.
  const std::string name = start.scene.value_or(game::kStartUpScene);
  if (!engine.HasScene(name)) throw std::invalid_argument("no scene named \"" + name + "\"");
  engine.LoadSceneNow(name);
}

}  // namespace app
