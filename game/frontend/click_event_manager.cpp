/*
 * Looks up the live controller at the moment of the click, through its static Instance, so nothing
 * has to be registered here. Route is a template because it needs only two things from a
 * controller: an Instance reference and OnButtonClick(name).
 */
#include "game/frontend/click_event_manager.h"

#include "game/core/global_variables.h"
#include "game/frontend/level_selection_handler.h"
#include "game/frontend/menu_page_handler.h"
#include "game/frontend/train_selection_handler.h"
#include "game/gameplay/game_play_manager.h"

namespace game {

namespace {
constexpr char kMoreGames[] = "MoreGames";

template <class Controller>
void Route(const sw::Ref<Controller>& instance, const std::string& name) {
  if (Controller* controller = instance.Get()) controller->OnButtonClick(name);
}
}  // namespace

void ClickEventManager::CheckGUIClick(const std::string& name, const sw::SceneObject* /*touched*/) {
  // The match is by substring, so "MoreGames2" is dropped as well as "MoreGames".
  if (name.empty() || name.find(kMoreGames) != std::string::npos) return;
  switch (GlobalVariables::mCurrentScene) {
    case eCURRENT_SCENE::Menu:
      Route(MenuPageHandler::Instance, name);
      return;
    case eCURRENT_SCENE::LevelSelection:
      Route(LevelSelectionHandler::Instance, name);
      return;
    case eCURRENT_SCENE::GamePlay:
      Route(GamePlayManager::Instance, name);
      return;
    case eCURRENT_SCENE::TrainSelection:
      Route(TrainSelectionHandler::Instance, name);
      return;
  }
}

}  // namespace game
