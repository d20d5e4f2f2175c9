#pragma once
// A sound source: one clip that plays (from the start), loops and stops, and one-shots that mix
// with whatever the source is already playing.
//
// - Play and PlayOneShot work while the component is enabled on an active object; elsewhere they
//   log a warning and do nothing (use play-on-enable to start a sound with the scene).
// - Disabling the component, or deactivating or destroying its object, stops everything it plays
//   and gives its voices back to the backend; it takes new ones when it plays again.
// - IsPlaying reports the clip only, not the one-shots. Stop ends both.
// - Volume and pitch apply at once, to the one-shots too. Every operation is reported to the
//   AudioSystem's observers.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace sw {

class AudioSystem;

class SoundSource : public Behaviour<SoundSource> {
 public:
  static constexpr float kMinPitch = 0.01f;
  static constexpr float kMaxPitch = 4.0f;
  // One-shots of one source that sound at once; a further one cuts the oldest short.
  static constexpr size_t kMaxOneShots = 8;

  SoundSource() = default;
  // Copies the settings, not what is playing.
  SoundSource(const SoundSource& other);

  const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
  // A different clip stops the one playing.
  void SetClip(std::shared_ptr<const AudioClip> clip);
  bool Loop() const { return loop_; }
  void SetLoop(bool loop);
  float Volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to 0..1
  float Pitch() const { return pitch_; }
  void SetPitch(float pitch);  // clamped to kMinPitch..kMaxPitch
  bool PlayOnEnable() const { return play_on_enable_; }
  void SetPlayOnEnable(bool play) { play_on_enable_ = play; }

  void Play();
  void Stop();
  bool IsPlaying() const;
  // Plays `clip` once at Volume() × volume_scale (clamped to 0..1), over what is playing.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume_scale = 1.0f);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct OneShot {
    AudioVoiceId voice = kNoVoice;
    std::shared_ptr<const AudioClip> clip;  // the one set on the voice
    float volume_scale = 1.0f;
    uint64_t order = 0;  // when it last started
  };

  AudioSystem& Audio() const;
  bool CanPlay(std::string_view operation, const AudioClip* clip) const;
  AudioVoiceId NewVoice(float gain);
  OneShot& FreeOneShot();
  void ReleaseVoices();
  void Report(std::string_view operation, const AudioClip* clip) const;

  std::shared_ptr<const AudioClip> clip_;
  bool loop_ = false;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool play_on_enable_ = false;

  bool live_ = false;  // between the enable and the disable hook
  AudioVoiceId voice_ = kNoVoice;
  std::shared_ptr<const AudioClip> voice_clip_;  // the one set on voice_
  std::vector<OneShot> one_shots_;
  uint64_t one_shots_started_ = 0;
};

}  // namespace sw
