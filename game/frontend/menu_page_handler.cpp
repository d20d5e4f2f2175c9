/*
 * Runs the main menu as a small state machine: clicks arrive by name and are judged against the
 * global menu state. OnStart puts that state in the intro, where clicks are dropped; setToMenuPage
 * later plays the page's animations and, through two timed calls, makes the state Menu. Later
 * state changes go through ChangeStateSoon, which parks the new state in _state until ChangeState
 * copies it to the global.
 */
#include "game/frontend/menu_page_handler.h"

#include <string_view>

#include "game/audio/sound_controller.h"
#include "game/core/global_variables.h"
#include "game/effects/button_anims.h"
#include "game/frontend/scene_flow.h"
#include "game/services/external_interface_handler.h"
#include "game/services/game_configs.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/storage/save_store.h"
#include "platform/ui/canvas.h"

namespace game {

namespace {
constexpr char kTotalLevelsToUnlock[] = "TotalLevelsToUnlock";
constexpr char kPlayingForFirstTime[] = "PlayingForFirstTime";
constexpr char kMenuAdPlacement[] = "menu";
constexpr std::string_view kPlay = "Play";
constexpr std::string_view kMoreGames = "MoreGames";
constexpr std::string_view kSounds = "Sounds";
constexpr std::string_view kUpdate = "update_btn";
constexpr std::string_view kUpdateClose = "update_close";
constexpr int32_t kSoundOff = 1;
constexpr float kPlayDelay_s = 0.5f;
constexpr float kChangeStateDelay_s = 0.5f;
constexpr float kPageSettle_s = 1.25f;
constexpr float kFirstRunMark_s = 4.5f;

void ClickSound() {
  if (SoundController* sound = SoundController::Instance.Get()) sound->OnButtonClick();
}
}  // namespace

// The timed calls below refer to their methods by these names, so a name changed here must change
// in its CallLater too.
void MenuPageHandler::BindMethods(sw::MethodTable<MenuPageHandler>& table) {
  table.Add("OnPlayClick", &MenuPageHandler::OnPlayClick);
  table.Add("SetStateToMenu", &MenuPageHandler::SetStateToMenu);
  table.Add("ChangeState", &MenuPageHandler::ChangeState);
  table.Add("MarkPlayingForFirstTime", &MenuPageHandler::MarkPlayingForFirstTime);
}

void MenuPageHandler::OnStart() {
  sw::SaveStore& store = GetEngine().Store();
  // The current value doubles as the default, so a store without the key leaves the global as it
  // was.
  GlobalVariables::iNextLevelToUnlock =
      store.GetInt(kTotalLevelsToUnlock, GlobalVariables::iNextLevelToUnlock);
  Instance = this;
  GlobalVariables::mMenuState = eMENU_STATE::InititalAniamtion;
  GlobalVariables::mCurrentScene = eCURRENT_SCENE::Menu;
  ExternalInterfaceHandler::Instance(GetEngine())
      .OnExternalCallFromGame(eBUTTON_CALL_STATE::ShowPopUpAds, "", nullptr,
                              eACHIEVEMENTS_STATE::None, eADS_STATE::Menu);
  if (ButtonAnims* page = _MenuPage.Get()) {
    if (auto* canvas = page->Object().GetComponent<sw::Canvas>()) canvas->SetEnabled(true);
  }
  RefreshSoundIcon();
  CallLater("MarkPlayingForFirstTime", kFirstRunMark_s);
}

void MenuPageHandler::OnButtonClick(const std::string& name) {
  switch (GlobalVariables::mMenuState) {
    case eMENU_STATE::Menu:
      if (name == kPlay) {
        ClickSound();
        // Set at the press, half a second before OnPlayClick starts the load.
        GlobalVariables::mCurrentScene = eCURRENT_SCENE::GamePlay;
        CallLater("OnPlayClick", kPlayDelay_s);
      } else if (name == kMoreGames) {
        ClickSound();
        ExternalInterfaceHandler::Instance(GetEngine())
            .OnExternalCallFromGame(eBUTTON_CALL_STATE::MoreGames, "", nullptr,
                                    eACHIEVEMENTS_STATE::None, eADS_STATE::None);
      } else if (name == kSounds) {
        ClickSound();
        if (SoundController* sound = SoundController::Instance.Get()) {
          sound->ChangeSoundState();
        } else {
          sw::LogWarning("MenuPageHandler: no sound controller to switch");
        }
        // Comes after the switch because the icons are drawn from the stored value, not from the
        // click.
        RefreshSoundIcon();
      }
      return;
    case eMENU_STATE::updatepop:
      if (name == kUpdate || name == kUpdateClose) {
        ClickSound();
        // Either button leads back to Menu, but only after 0.5 s; until then the state is still
        // updatepop.
        ChangeStateSoon(eMENU_STATE::Menu);
      }
      return;
    default:
      return;
  }
}

void MenuPageHandler::setToMenuPage() {
  if (ButtonAnims* page = _MenuPage.Get()) {
    page->CallAllAnims();
  } else {
    sw::LogWarning("MenuPageHandler: no menu page to show");
  }
  // The page settles for 1.25 s, then SetStateToMenu adds the 0.5 s of ChangeStateSoon, which
  // makes up the 1.75 s before clicks count.
  CallLater("SetStateToMenu", kPageSettle_s);
}

void MenuPageHandler::SetStateToMenu() {
  ChangeStateSoon(eMENU_STATE::Menu);
}

void MenuPageHandler::ChangeState() {
  GlobalVariables::mMenuState = _state;
}

void MenuPageHandler::OnPlayClick() {
  // Leaving the menu is one of the ad moments.
  GameConfigs::ShowAd(kMenuAdPlacement);
  LoadThroughLoadingScene(GetEngine(), kTrainSelectionScene);
}

void MenuPageHandler::MarkPlayingForFirstTime() {
  sw::SaveStore& store = GetEngine().Store();
  // An existing mark keeps its value, whatever it is.
  if (!store.HasKey(kPlayingForFirstTime)) store.SetInt(kPlayingForFirstTime, 1);
}

void MenuPageHandler::RefreshSoundIcon() {
  // Only a stored 1 counts as off; any other value shows the on icon. The two icons get opposite
  // settings from this one flag.
  const bool off = GetEngine().Store().GetInt(GlobalVariables::sSoundsString) == kSoundOff;
  if (sw::SceneObject* icon = soundoff.Get()) icon->SetActive(off);
  if (sw::SceneObject* icon = _Soundon.Get()) icon->SetActive(!off);
}

void MenuPageHandler::ChangeStateSoon(eMENU_STATE state) {
  // One slot holds the pending state: a second call before the delay ends replaces it, and the
  // newer state is the one that lands.
  _state = state;
  CallLater("ChangeState", kChangeStateDelay_s);
}

}  // namespace game
