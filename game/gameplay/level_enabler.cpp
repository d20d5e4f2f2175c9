/*
 * Picks the active level root when the scene is created and passes button presses on to the
 * gameplay controller. OnCreate compares each root's name with one built from the current level
 * number. OnButtonClick shows an ad first for certain pairs of game state and button, then
 * forwards the name to GamePlayManager.
 */
#include "game/gameplay/level_enabler.h"

#include <string_view>

#include "game/core/global_variables.h"
#include "game/gameplay/game_play_manager.h"
#include "game/services/game_configs.h"
#include "game/train/train_movement_script.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace game {

namespace {
constexpr char kLevelRootPrefix[] = "Level";
constexpr std::string_view kLightButton = "Light";

// What this dispatcher does before handing a pop-up button on to the gameplay controller's.
struct PopUpPrelude {
  eGAME_STATE state;
  std::string_view name;
  std::string_view ad_placement;
};

// Both state and name must match: "Home" asks for the "pause" placement in Pause but for
// "levelfail" in LevelFailed. A pair without a row shows no ad here.
constexpr PopUpPrelude kPopUpPreludes[] = {
    {eGAME_STATE::LevelComplete, "NextLevel", "levelcomplete"},
    {eGAME_STATE::LevelComplete, "Retry", "levelcomplete"},
    {eGAME_STATE::LevelComplete, "Home", "levelcomplete"},
    {eGAME_STATE::LevelFailed, "Retry", "levelfail"},
    {eGAME_STATE::LevelFailed, "Home", "levelfail"},
    {eGAME_STATE::Pause, "Retry", "pause"},
    {eGAME_STATE::Pause, "Home", "pause"},
};
}  // namespace

void LevelEnabler::BindMethods(sw::MethodTable<LevelEnabler>& table) {
  table.Add("AccelClick", &LevelEnabler::AccelClick);
  table.Add("OnButtonClick", &LevelEnabler::OnButtonClick);
}

void LevelEnabler::OnCreate() {
  mee = this;
  // These two are static and outlive the scene's objects, so a new scene must reset them.
  ReverseDone = false;
  TrainDirection = 1;
  LevelName = kLevelRootPrefix + std::to_string(GlobalVariables::iCurrentLevel);
  for (const sw::Ref<sw::SceneObject>& level : levels_all) {
    if (!level) continue;
    // Each root is switched off before the name test, so a root left active in the scene does not
    // stay on. For level 7 only "Level7" comes back; if no name matches, no listed root is active.
    level->SetActive(false);
    if (level->Name() == LevelName) level->SetActive(true);
  }
}

void LevelEnabler::OnStart() {
  SetDataObjects();
}

void LevelEnabler::SetDataObjects() {
  GlobalVariables::mCurrentScene = eCURRENT_SCENE::GamePlay;
}

void LevelEnabler::AccelClick() {
  if (TrainMovementScript* train = TrainMovementScript::Instance.Get()) {
    train->UnfreezeeTrain();
  } else {
    sw::LogWarning("LevelEnabler: no train to unfreeze");
  }
}

void LevelEnabler::OnButtonClick(const std::string& name) {
  const eGAME_STATE state = GlobalVariables::mGameState;
  // This dispatcher has no lights button; everything else it shares with the controller's.
  if (state == eGAME_STATE::GamePlay && name == kLightButton) return;
  for (const PopUpPrelude& prelude : kPopUpPreludes) {
    if (prelude.state != state || prelude.name != name) continue;
    GameConfigs::ShowAd(prelude.ad_placement);
    break;
  }
  // Names without a prelude come here too, since the table only adds an ad and does not filter
  // buttons.
  if (GamePlayManager* manager = GamePlayManager::Instance.Get()) {
    manager->OnButtonClick(name);
  } else {
    sw::LogWarning("LevelEnabler: no gameplay controller for \"" + name + "\"");
  }
}

}  // namespace game
