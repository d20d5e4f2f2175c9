#include "game/services/game_configs.h"

#include "game/frontend/scene_flow.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/storage/save_store.h"

namespace game {
namespace {
constexpr char kIsFirstTime[] = "isFirstTime";
}  // namespace

void GameConfigs::BindMethods(sw::MethodTable<GameConfigs>& table) {
  table.Add("LoadMenu", &GameConfigs::LoadMenu);
}

void GameConfigs::OnCreate() {
  if (GameConfigs* live = mee.Get(); live && live != this) {
    sw::LogInfo("GameConfigs: one is already live on \"" + live->Object().Name() +
                "\"; removing \"" + Object().Name() + "\"");
    Object().Destroy();
    return;
  }
  mee = this;
  Object().MarkPersistent();
}

void GameConfigs::OnStart() {
  if (mee.Get() != this) return;
  CallLater("LoadMenu", kLoadMenuDelay_s);
  sw::SaveStore& store = GetEngine().Store();
  if (!store.HasKey(kIsFirstTime)) store.SetInt(kIsFirstTime, 1);
}

void GameConfigs::LoadMenu() {
  GetEngine().LoadScene(kMenuScene);
}

void GameConfigs::ShowAd(std::string_view placement) {
  if (OnAdRequested) OnAdRequested(placement);
}

void GameConfigs::ShowMoreGames() {}

}  // namespace game
