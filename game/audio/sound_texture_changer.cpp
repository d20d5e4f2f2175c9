#include "game/audio/sound_texture_changer.h"

#include "game/audio/static_variables.h"
#include "game/core/global_variables.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/storage/save_store.h"

namespace game {
namespace {

// As SoundController reads the switch: 1 is off, anything else (or nothing saved) on.
constexpr int32_t kSavedSoundOff = 1;

}  // namespace

void SoundTextureChanger::OnStart() {
  ChangeTexture();
}

void SoundTextureChanger::ChangeTexture() {
  // The saved switch stays in charge: a flag nothing sets would turn the sound back on at every
  // start, whatever the player chose.
  StaticVariables::soundOff =
      GetEngine().Store().GetInt(GlobalVariables::sSoundsString) == kSavedSoundOff;
  GetEngine().Audio().SetMasterVolume(StaticVariables::soundOff ? 0.0f : 1.0f);
  Show(StaticVariables::soundOff ? _soundON : _soundOFF);
}

void SoundTextureChanger::ChangeTiltTexture() {
  StaticVariables::tilting = !StaticVariables::tilting;
  Show(StaticVariables::tilting ? _soundOFF : _soundON);
}

void SoundTextureChanger::Show(const std::string& sprite) {
  sw::Image* target = _target.Get();
  if (!target) {
    sw::LogWarning("SoundTextureChanger on \"" + Object().Name() + "\": no target picture");
    return;
  }
  target->SetSprite(sprite);
}

}  // namespace game
