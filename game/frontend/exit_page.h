#pragma once
// The exit overlay: one for the whole run (Obj), kept across scene changes. It starts hidden;
// showNewExitU5 and hideNewExitU5 show and hide its camera and background, ShowBGAskLives opens
// the friends-invite parts and HideInviteOnly goes back to the plain exit picture. Leaving the
// application is the gateway's Exit request, not this overlay's.
// The menu's "Quit" button and the overlay's "ExitYes" and "ExitNo" click into OnButtonClick:
// Quit opens the overlay only while the menu page takes clicks (not in the intro or a page
// change) and holds the menu busy while it shows; ExitYes sends the Exit request; ExitNo closes
// it and hands the page back. Other names do nothing.

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class ExitPage : public sw::Behaviour<ExitPage> {
 public:
  static inline sw::Ref<ExitPage> Obj;

  sw::Ref<sw::SceneObject> _ExitCamera;
  sw::Ref<sw::SceneObject> _NewExitBG;
  sw::Ref<sw::SceneObject> ExitImg;
  // The friends-invite panel.
  sw::Ref<sw::SceneObject> Close;
  sw::Ref<sw::SceneObject> BG;
  sw::Ref<sw::SceneObject> AllFriends;
  sw::Ref<sw::SceneObject> Send;
  sw::Ref<sw::SceneObject> SelectAll;
  sw::Ref<sw::SceneObject> Tint;
  sw::Ref<sw::SceneObject> AppFriends;

  // A second overlay (the menu scene built again) removes itself, keeping the first.
  void OnCreate() override;

  void showNewExitU5();
  void hideNewExitU5();
  void ShowBGAskLives();
  void HideInviteOnly();

  void OnButtonClick(const std::string& name);

 private:
  void ShowNewExit(bool shown);
};

}  // namespace game
