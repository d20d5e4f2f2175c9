#pragma once
// The level map. For now it holds what the rest of the game reads of it: the theme lists that
// decide which scene a level plays in, and PlayingTheme, the scene of the level last started.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class LevelSelectionHandler : public sw::Behaviour<LevelSelectionHandler> {
 public:
  static inline sw::Ref<LevelSelectionHandler> Instance;
  static inline std::string PlayingTheme;

  // Fixed in the game, not scene settings.
  static inline const std::vector<int32_t> DessertLevels_ary{1, 3, 5, 7, 8, 10, 13, 15, 18, 20};
  static inline const std::vector<int32_t> Village_nightLevels_ary{100, 105};
  static inline const std::vector<int32_t> SnowLevels_ary{2, 4, 6, 9, 11, 12, 14, 16, 17, 19};
  static inline const std::vector<int32_t> CityLevels_ary{101, 102};
  static inline const std::vector<int32_t> Village_DayLevels_ary{103, 104};

  // The scene of the first theme list, in their fixed order, that holds `level`; none when no
  // list does.
  static std::optional<std::string> ThemeSceneOfLevel(int32_t level);

  // The level map's clicks, by button name, as the click dispatcher routes them.
  void OnButtonClick(std::string name);
};

}  // namespace game
