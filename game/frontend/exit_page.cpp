#include "game/frontend/exit_page.h"

#include "platform/core/scene_object.h"

namespace game {

namespace {
void SetShown(const sw::Ref<sw::SceneObject>& part, bool shown) {
  if (sw::SceneObject* object = part.Get()) object->SetActive(shown);
}
}  // namespace

void ExitPage::OnCreate() {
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
  SetShown(ExitImg, true);
}

void ExitPage::ShowNewExit(bool shown) {
  SetShown(_ExitCamera, shown);
  SetShown(_NewExitBG, shown);
}

}  // namespace game
