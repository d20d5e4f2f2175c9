#include "game/services/game_configs.h"

namespace game {

void GameConfigs::OnCreate() {
  mee = this;
}

void GameConfigs::ShowAd(std::string_view placement) {
  if (OnAdRequested) OnAdRequested(placement);
}

void GameConfigs::ShowMoreGames() {}

}  // namespace game
