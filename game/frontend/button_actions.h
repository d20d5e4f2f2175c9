#pragma once
// One-purpose actions a menu button may be bound to in its scene: play (with the menu's
// interstitial), the master volume switch with its label, the maker's other games, home. None of
// the game's own code calls them.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sw {
class Text;
}

namespace game {

class ButtonActions : public sw::Behaviour<ButtonActions> {
 public:
  // Optional: reads what the sound action will do, "Sound Off" while sound plays.
  sw::Ref<sw::Text> SoundBtnText;

  void OnStart() override;

  void MenuPlay();
  void Sound();
  void More();
  void Home();

 private:
  void RefreshLabel();
};

}  // namespace game
