#include "game/frontend/level_selection_handler.h"

#include <algorithm>
#include <array>

namespace game {

std::optional<std::string> LevelSelectionHandler::ThemeSceneOfLevel(int32_t level) {
  const std::array<std::pair<const std::vector<int32_t>*, const char*>, 5> themes{{
      {&DessertLevels_ary, "DesertTheme2_New"},
      {&Village_nightLevels_ary, "GreenIland_theme"},
      {&SnowLevels_ary, "snow_theme_new"},
      {&CityLevels_ary, "City theme"},
      {&Village_DayLevels_ary, "Daytheme"},
  }};
  for (const auto& [levels, scene] : themes) {
    if (std::find(levels->begin(), levels->end(), level) != levels->end()) return scene;
  }
  return std::nullopt;
}

// The level map's own buttons come with the map itself; until then it takes no clicks.
void LevelSelectionHandler::OnButtonClick(std::string /*name*/) {}

}  // namespace game
