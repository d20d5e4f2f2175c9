#pragma once
// The settings page (game/settings/settings_page.h), built once on the persistent scene so the
// menu and the pause pop-up both reach it, closed until a settings button opens it.

#include "content/hud/ui_elements.h"

namespace sw {

class Button;
class Engine;

void AddSettingsPage(Engine& engine);
// A "SETTINGS" button that opens the page.
Button& AddSettingsButton(Scene& scene, SceneObject& parent, const UiPlace& place);

}  // namespace sw
