#pragma once
// Interstitial ads, requested by placement name ("menu", "levelselection", "pause",
// "levelcomplete", "levelfail") from any scene, and the maker's more-games page. The providers
// are not wired up yet: a request shows nothing; OnAdRequested sees every placement asked for.

#include <functional>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class GameConfigs : public sw::Behaviour<GameConfigs> {
 public:
  static inline sw::Ref<GameConfigs> mee;
  static inline std::function<void(std::string_view placement)> OnAdRequested;

  void OnCreate() override;

  static void ShowAd(std::string_view placement);
  void ShowMoreGames();
};

}  // namespace game
