#pragma once
// The main menu's controller, reached through Instance. It starts the menu in its intro state,
// shows the saved sound switch on the sound icons, and takes every menu click by name in
// OnButtonClick: Play leaves for the showroom through the loading screen, MoreGames asks the
// gateway for the maker's other games, Sounds flips the sound switch. The intro camera hands
// over through setToMenuPage; from then on the page animates in and, 1.75 s later, takes clicks.
// A name not handled in the current menu state does nothing.

#include <string>

#include "game/core/enums.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class ButtonAnims;
class MenuPageCamera;

class MenuPageHandler : public sw::Behaviour<MenuPageHandler> {
 public:
  static inline sw::Ref<MenuPageHandler> Instance;

  sw::Ref<MenuPageCamera> _cameraScr;
  // The menu page's animation group, on the page's own canvas.
  sw::Ref<ButtonAnims> _MenuPage;
  sw::Ref<sw::SceneObject> _Soundon;
  sw::Ref<sw::SceneObject> soundoff;
  // What ChangeState makes the live menu state.
  eMENU_STATE _state = eMENU_STATE::Menu;

  static void BindMethods(sw::MethodTable<MenuPageHandler>& table);

  void OnStart() override;

  void OnButtonClick(const std::string& name);
  void setToMenuPage();
  void SetStateToMenu();
  void ChangeState();
  void OnPlayClick();
  // Creates the first-run mark in the save store unless it is there already.
  void MarkPlayingForFirstTime();

 private:
  void RefreshSoundIcon();
  void ChangeStateSoon(eMENU_STATE state);
};

}  // namespace game
