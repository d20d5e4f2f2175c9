#pragma once
// The sound operations of a scene, one controller per scene reached through Instance, and the
// game's one sound switch: the saved value under GlobalVariables::sSoundsString (1 = off) sets the
// master volume. The operations are the ones the game calls; they make no sound yet. Each one
// tells OnSoundOperation its name, so runs and tests can see which sound was asked for.

#include <functional>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class SoundController : public sw::Behaviour<SoundController> {
 public:
  static inline sw::Ref<SoundController> Instance;
  static inline std::function<void(std::string_view operation)> OnSoundOperation;

  void OnCreate() override;

  void CheckForSoundEnable();
  void ChangeSoundState();
  void PlayBG();
  void OnButtonClick();
  void OnButtonClick2();
  void StartHorn();
  void StopHorn();
  void PlayBreakSound();
  void StopBreakSound();
  void playTrainCrowd();
  void TrainSlowSound();
  void TrainFastSound();
  void playTrainidle();
  void PlayLevelComplete();
  void PlayLevelFailed();

 private:
  static void Notify(std::string_view operation);
};

}  // namespace game
