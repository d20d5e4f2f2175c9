/*
 * Scales the sound controller's sources by the player's music and effects percentages. OnStart
 * records each source with the volume the scene gave it, and Apply later multiplies that recorded
 * volume, so recording has to come first.
 */
#include "game/settings/sound_volumes.h"

#include "game/audio/sound_controller.h"
#include "game/settings/game_settings.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"

namespace game {

void SoundVolumes::OnCreate() {
  Instance = this;
}

void SoundVolumes::OnStart() {
  const SoundController* controller = Object().GetComponent<SoundController>();
  if (!controller) {
    sw::LogWarning("SoundVolumes: no SoundController beside it");
    return;
  }
  for (const sw::Ref<sw::SoundSource>* source :
       {&controller->_ButtonSource, &controller->_ButtonSource2, &controller->_HornSource,
        &controller->_BreakSource, &controller->_BGSource, &controller->_TrainSource,
        &controller->_LevelFailed, &controller->_LevelCompleted}) {
    // Comparing addresses marks the background source as music, which is why the loop walks
    // pointers to the controller's own members; the rest follow the effects volume.
    if (const sw::SoundSource* s = source->Get())
      sources_.push_back({*source, s->Volume(), source == &controller->_BGSource});
  }
  Apply(GameSettings::Load(GetEngine().Store()));
}

void SoundVolumes::Apply(const GameSettings& settings) {
  for (const Scaled& scaled : sources_) {
    sw::SoundSource* source = scaled.source.Get();
    if (!source) continue;
    const int percent = scaled.music ? settings.music_volume : settings.effects_volume;
    // Starts from the recorded volume, so repeated changes don't compound: 0.8 at 50 percent gives
    // 0.4, and back at 100 gives 0.8.
    source->SetVolume(scaled.scene_volume * static_cast<float>(percent) /
                      static_cast<float>(GameSettings::kMaxVolume));
  }
}

}  // namespace game
