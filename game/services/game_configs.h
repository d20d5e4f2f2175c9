#pragma once
// The start-up scene's persistent component: it stays for the whole run (reached through `mee`),
// loads the menu one second after the start-up scene starts, and notes "isFirstTime" = 1 in the
// store when absent. A second GameConfigs, should a scene bring one, removes its own object and
// leaves the live one in place.
//
// Interstitial ads are requested by placement name ("menu", "levelselection", "pause",
// "levelcomplete", "levelfail") from any scene, and the maker's more-games page. The providers
// are not wired up yet: a request shows nothing; OnAdRequested sees every placement asked for.

#include <functional>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class GameConfigs : public sw::Behaviour<GameConfigs> {
 public:
  static constexpr float kLoadMenuDelay_s = 1.0f;

  static inline sw::Ref<GameConfigs> mee;
  static inline std::function<void(std::string_view placement)> OnAdRequested;

  static void BindMethods(sw::MethodTable<GameConfigs>& table);

  void OnCreate() override;
  void OnStart() override;

  // Loads "MenuScene" directly, not through the loading scene.
  void LoadMenu();
  static void ShowAd(std::string_view placement);
  void ShowMoreGames();
};

}  // namespace game
