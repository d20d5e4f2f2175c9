#pragma once
// An older sound switch on a picture: it follows StaticVariables::soundOff, not the saved switch,
// and sets the master volume from it at its start, whatever was saved. No scene of the game uses
// it for that reason; the sound buttons go through SoundController::ChangeSoundState.
//
// - At start and in ChangeTexture: master volume 0 when soundOff is set, else 1; the target shows
//   _soundON when soundOff is set, else _soundOFF (the picture names the state a tap leads to).
// - ChangeTiltTexture toggles StaticVariables::tilting and shows _soundON when it has just been
//   cleared, _soundOFF when it has just been set.
// - Without a target, the volume is still set and one line is logged.

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"

namespace game {

class SoundTextureChanger : public sw::Behaviour<SoundTextureChanger> {
 public:
  std::string _soundOFF;
  std::string _soundON;
  sw::Ref<sw::Image> _target;

  void OnStart() override;

  void ChangeTexture();
  void ChangeTiltTexture();

 private:
  void Show(const std::string& sprite);
};

}  // namespace game
