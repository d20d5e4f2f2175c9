#include "game/audio/sound_controller.h"

#include "game/core/global_variables.h"
#include "game/gameplay/game_play_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"
#include "platform/storage/save_store.h"

namespace game {

namespace {
constexpr int32_t kSoundOff = 1;
}  // namespace

void SoundController::OnCreate() {
  Instance = this;
  CheckForSoundEnable();
  PlayBG();
}

void SoundController::Notify(std::string_view operation) {
  if (OnSoundOperation) OnSoundOperation(operation);
}

void SoundController::CheckForSoundEnable() {
  const bool off = GetEngine().Store().GetInt(GlobalVariables::sSoundsString) == kSoundOff;
  GetEngine().Audio().SetMasterVolume(off ? 0.0f : 1.0f);
}

void SoundController::ChangeSoundState() {
  sw::SaveStore& store = GetEngine().Store();
  const bool was_off = store.GetInt(GlobalVariables::sSoundsString) == kSoundOff;
  store.SetInt(GlobalVariables::sSoundsString, was_off ? 0 : kSoundOff);
  Notify("ChangeSoundState");
  CheckForSoundEnable();
}

void SoundController::PlayBG() {
  Notify("PlayBG");
}
void SoundController::OnButtonClick() {
  Notify("OnButtonClick");
}
void SoundController::OnButtonClick2() {
  Notify("OnButtonClick2");
}
void SoundController::StartHorn() {
  Notify("StartHorn");
}
void SoundController::StopHorn() {
  Notify("StopHorn");
}

void SoundController::PlayBreakSound() {
  Notify("PlayBreakSound");
  // The engine loop restarts from these once the brake is let go (see the gameplay HUD).
  GamePlayManager::goingSlow = false;
  GamePlayManager::goingSpeed = true;
  GamePlayManager::crowdSnd = true;
}

void SoundController::StopBreakSound() {
  Notify("StopBreakSound");
}
void SoundController::playTrainCrowd() {
  Notify("playTrainCrowd");
}
void SoundController::TrainSlowSound() {
  Notify("TrainSlowSound");
}
void SoundController::TrainFastSound() {
  Notify("TrainFastSound");
}
void SoundController::playTrainidle() {
  Notify("playTrainidle");
}
void SoundController::PlayLevelComplete() {
  Notify("PlayLevelComplete");
}
void SoundController::PlayLevelFailed() {
  Notify("PlayLevelFailed");
}

}  // namespace game
