/*
 * Drives the exit question through two shared values: GlobalVariables::mMenuState says whether the
 * question is open, and the camera and background objects show it. The click handler changes both
 * together, so the picture and the state stay in step. The static Obj is claimed in OnCreate by
 * the first overlay.
 */
#include "game/frontend/exit_page.h"

#include <string_view>

#include "game/audio/sound_controller.h"
#include "game/core/global_variables.h"
#include "game/services/external_interface_handler.h"
#include "platform/core/scene_object.h"

namespace game {

namespace {
constexpr std::string_view kQuit = "Quit";
constexpr std::string_view kExitYes = "ExitYes";
constexpr std::string_view kExitNo = "ExitNo";

void ClickSound() {
  if (SoundController* sound = SoundController::Instance.Get()) sound->OnButtonClick();
}

void SetShown(const sw::Ref<sw::SceneObject>& part, bool shown) {
  if (sw::SceneObject* object = part.Get()) object->SetActive(shown);
}
}  // namespace

void ExitPage::OnCreate() {
  // Returning here keeps a duplicate from taking over Obj or marking itself persistent.
  if (Obj && Obj.Get() != this) {
    Object().Destroy();
    return;
  }
  Obj = this;
  Object().MarkPersistent();
  ShowNewExit(false);
}

void ExitPage::showNewExitU5() {
  ShowNewExit(true);
}

void ExitPage::hideNewExitU5() {
  ShowNewExit(false);
}

void ExitPage::ShowBGAskLives() {
  for (const auto* part : {&Close, &BG, &AllFriends, &Send, &SelectAll, &Tint, &AppFriends})
    SetShown(*part, true);
}

void ExitPage::HideInviteOnly() {
  ShowNewExit(false);
  // ExitImg is switched separately because ShowNewExit covers only the camera and background.
  SetShown(ExitImg, true);
}

void ExitPage::OnButtonClick(const std::string& name) {
  // Read once before the branches, so a click that opens the question cannot also answer it.
  const bool asking = GlobalVariables::mMenuState == eMENU_STATE::ExitPopUp;
  if (name == kQuit && GlobalVariables::mCurrentScene == eCURRENT_SCENE::Menu &&
      GlobalVariables::mMenuState == eMENU_STATE::Menu) {
    ClickSound();
    showNewExitU5();
    GlobalVariables::mMenuState = eMENU_STATE::ExitPopUp;
  } else if (name == kExitYes && asking) {
    ClickSound();
    // The state stays ExitPopUp after the request, so the overlay remains up until the application
    // closes.
    ExternalInterfaceHandler::Instance(GetEngine())
        .OnExternalCallFromGame(eBUTTON_CALL_STATE::Exit, "", nullptr, eACHIEVEMENTS_STATE::None,
                                eADS_STATE::None);
  } else if (name == kExitNo && asking) {
    ClickSound();
    hideNewExitU5();
    GlobalVariables::mMenuState = eMENU_STATE::Menu;
  }
}

void ExitPage::ShowNewExit(bool shown) {
  SetShown(_ExitCamera, shown);
  SetShown(_NewExitBG, shown);
}

}  // namespace game
