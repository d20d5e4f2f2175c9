#pragma once
// The front end's one click dispatcher: a button name goes to the OnButtonClick of the current
// scene's controller, by GlobalVariables::mCurrentScene. Empty names and names holding
// "MoreGames" are dropped (the screens' own more-games buttons call their controller directly),
// and so is a click for a controller the loaded scene does not hold.

#include <string>

namespace sw {
class SceneObject;
}

namespace game {

// The platform back key, as every screen receives it.
inline constexpr char kBackButton[] = "OrvexBackButton";

class ClickEventManager {
 public:
  // `touched` is the object under the touch, when there is one; no screen uses it.
  static void CheckGUIClick(const std::string& name, const sw::SceneObject* touched = nullptr);
};

}  // namespace game
