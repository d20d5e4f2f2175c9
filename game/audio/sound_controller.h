#pragma once
// The sounds of a scene, one controller per scene reached through Instance, and the game's one
// sound switch: the saved value under GlobalVariables::sSoundsString (1 = off, anything else or
// nothing = on) sets the master volume.
//
// - The scene gives the clips and the sources (with their clips, loop flags and volumes); the
//   controller only decides which source plays which clip, and at what pitch.
// - "Play" restarts a source's clip from its start; the clicks and jingles are one-shots that
//   mix with whatever their source already plays, so quick clicks all sound.
// - A missing source or clip writes one log line and the operation does nothing else.
// - Each operation also tells OnSoundOperation its name, so tests can see what was asked for.

#include <functional>
#include <memory>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/audio/sound_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class SoundController : public sw::Behaviour<SoundController> {
 public:
  using Clip = std::shared_ptr<const sw::AudioClip>;

  static constexpr float kTrainPitch = 1.0f;
  static constexpr float kIdlePitch = 0.2f;

  Clip _ButtonClick;
  Clip _ButtonClick2;
  Clip _HornClip;  // kept for the scene; the horn source carries its own clip
  Clip _LFClip;
  Clip _LCClip;
  Clip TrainCrowd;
  Clip TrainSlow;
  Clip TrainSpeed;
  Clip Trainidle;
  sw::Ref<sw::SoundSource> _ButtonSource;
  sw::Ref<sw::SoundSource> _ButtonSource2;
  sw::Ref<sw::SoundSource> _HornSource;
  sw::Ref<sw::SoundSource> _BreakSource;
  sw::Ref<sw::SoundSource> _BGSource;
  sw::Ref<sw::SoundSource> _TrainSource;
  sw::Ref<sw::SoundSource> _LevelFailed;
  sw::Ref<sw::SoundSource> _LevelCompleted;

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
  void Warn(std::string_view operation, std::string_view missing) const;
  // The source, or nullptr after a log line naming the operation.
  sw::SoundSource* SourceFor(const sw::Ref<sw::SoundSource>& source,
                             std::string_view operation) const;
  void Play(const sw::Ref<sw::SoundSource>& source, std::string_view operation);
  void Stop(const sw::Ref<sw::SoundSource>& source, std::string_view operation);
  void PlayOnce(const sw::Ref<sw::SoundSource>& source, const Clip& clip,
                std::string_view operation);
  void PlayTrain(const Clip& clip, float pitch, std::string_view operation);
};

}  // namespace game
