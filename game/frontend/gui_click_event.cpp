/*
 * Polls the back key once an update and passes its press on as a named click.
 */
#include "game/frontend/gui_click_event.h"

#include "game/frontend/click_event_manager.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"

namespace game {

void GUIClickEvent::OnUpdate() {
  if (GetEngine().GetInput().BackPressed()) ClickEventManager::CheckGUIClick(kBackButton);
}

}  // namespace game
