/*
 * Turns named sound requests into calls on the scene's sound sources, and applies the saved sound
 * switch as the master volume. Each play or stop request goes through a helper that reports it
 * with Notify, checks the source, then acts. The four train sounds share _TrainSource, so starting
 * one replaces another. Switching the sound off touches the master volume alone; no source is
 * stopped.
 */
#include "game/audio/sound_controller.h"

#include <string>

#include "game/core/global_variables.h"
#include "game/gameplay/game_play_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/storage/save_store.h"

namespace game {

namespace {
constexpr int32_t kSoundOff = 1;
}  // namespace

// The newest controller takes over Instance. The saved switch is applied before the background
// starts, so a muted game does not open with audible music.
void SoundController::OnCreate() {
  Instance = this;
  CheckForSoundEnable();
  PlayBG();
}

// Calling an empty std::function throws, hence the test. The helpers notify before looking at the
// source, so a listener hears of a request even when nothing can sound.
void SoundController::Notify(std::string_view operation) {
  if (OnSoundOperation) OnSoundOperation(operation);
}

void SoundController::Warn(std::string_view operation, std::string_view missing) const {
  sw::LogWarning("SoundController on \"" + Object().Name() + "\": " + std::string(operation) +
                 " has no " + std::string(missing));
}

sw::SoundSource* SoundController::SourceFor(const sw::Ref<sw::SoundSource>& source,
                                            std::string_view operation) const {
  sw::SoundSource* found = source.Get();
  if (!found) Warn(operation, "sound source");
  return found;
}

void SoundController::Play(const sw::Ref<sw::SoundSource>& source, std::string_view operation) {
  Notify(operation);
  if (sw::SoundSource* found = SourceFor(source, operation)) found->Play();
}

void SoundController::Stop(const sw::Ref<sw::SoundSource>& source, std::string_view operation) {
  Notify(operation);
  if (sw::SoundSource* found = SourceFor(source, operation)) found->Stop();
}

void SoundController::PlayOnce(const sw::Ref<sw::SoundSource>& source, const Clip& clip,
                               std::string_view operation) {
  Notify(operation);
  sw::SoundSource* found = SourceFor(source, operation);
  if (!found) return;
  if (!clip) {
    Warn(operation, "clip");
    return;
  }
  found->PlayOneShot(clip);
}

// Clip and pitch are both set each time because the source is shared: playTrainidle leaves it at
// 0.2, and TrainFastSound has to bring it back to 1. The clip is checked before the source is
// touched, so a missing one leaves the current sound as it was.
void SoundController::PlayTrain(const Clip& clip, float pitch, std::string_view operation) {
  Notify(operation);
  sw::SoundSource* train = SourceFor(_TrainSource, operation);
  if (!train) return;
  if (!clip) {
    Warn(operation, "clip");
    return;
  }
  train->SetClip(clip);
  train->SetPitch(pitch);
  train->Play();
}

void SoundController::CheckForSoundEnable() {
  const bool off = GetEngine().Store().GetInt(GlobalVariables::sSoundsString) == kSoundOff;
  GetEngine().Audio().SetMasterVolume(off ? 0.0f : 1.0f);
}

void SoundController::ChangeSoundState() {
  sw::SaveStore& store = GetEngine().Store();
  const bool was_off = store.GetInt(GlobalVariables::sSoundsString) == kSoundOff;
  // Saved before CheckForSoundEnable, which reads the store again: 1 becomes 0 and the volume 1.0,
  // anything else becomes 1 and the volume 0.0.
  store.SetInt(GlobalVariables::sSoundsString, was_off ? 0 : kSoundOff);
  Notify("ChangeSoundState");
  CheckForSoundEnable();
}

void SoundController::PlayBG() {
  Play(_BGSource, "PlayBG");
}
void SoundController::OnButtonClick() {
  PlayOnce(_ButtonSource, _ButtonClick, "OnButtonClick");
}
void SoundController::OnButtonClick2() {
  PlayOnce(_ButtonSource2, _ButtonClick2, "OnButtonClick2");
}
void SoundController::StartHorn() {
  Play(_HornSource, "StartHorn");
}
void SoundController::StopHorn() {
  Stop(_HornSource, "StopHorn");
}

// The flags below are set even without a source, because Play then just logs and returns.
void SoundController::PlayBreakSound() {
  Play(_BreakSource, "PlayBreakSound");
  // The engine loop restarts from these once the train runs slowly or stands (see the HUD).
  GamePlayManager::goingSlow = false;
  GamePlayManager::goingSpeed = true;
  GamePlayManager::crowdSnd = true;
}

void SoundController::StopBreakSound() {
  Stop(_BreakSource, "StopBreakSound");
}
void SoundController::playTrainCrowd() {
  PlayTrain(TrainCrowd, kTrainPitch, "playTrainCrowd");
}
void SoundController::TrainSlowSound() {
  PlayTrain(TrainSlow, kTrainPitch, "TrainSlowSound");
}
void SoundController::TrainFastSound() {
  PlayTrain(TrainSpeed, kTrainPitch, "TrainFastSound");
}
void SoundController::playTrainidle() {
  PlayTrain(Trainidle, kIdlePitch, "playTrainidle");
}
void SoundController::PlayLevelComplete() {
  PlayOnce(_LevelCompleted, _LCClip, "PlayLevelComplete");
}
void SoundController::PlayLevelFailed() {
  PlayOnce(_LevelFailed, _LFClip, "PlayLevelFailed");
}

}  // namespace game
