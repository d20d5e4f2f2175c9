#pragma once
// An older sound switch on a picture. StaticVariables::soundOff follows the saved switch (read
// as SoundController reads it), so its start never turns on a sound the player switched off; the
// sound buttons still switch through SoundController::ChangeSoundState.
//
// - At start and in ChangeTexture: soundOff from the saved switch; master volume 0 when it is
//   set, else 1; the target shows _soundON when soundOff is set, else _soundOFF.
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
