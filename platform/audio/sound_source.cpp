/*
 * Plays sounds for a scene object through one main voice, for Play, and a small pool of one-shot
 * voices, for PlayOneShot. Voices are created on first use and kept for reuse until the source is
 * disabled or destroyed. Settings live in the fields, so they can change with no voice present;
 * setters pass them on to existing voices, and NewVoice applies volume and pitch to new ones.
 * Playing needs live_, which OnEnable sets and OnDisable and OnDestroy clear.
 */
#include "platform/audio/sound_source.h"

#include <algorithm>

#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/scene_context.h"
#include "platform/core/scene_object.h"

namespace sw {

// Only settings are copied. Voices stay with the original, since two owners would each destroy the
// same ids.
SoundSource::SoundSource(const SoundSource& other)
    : Behaviour(other),
      clip_(other.clip_),
      loop_(other.loop_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      play_on_enable_(other.play_on_enable_) {}

void SoundSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  if (clip == clip_) return;
  clip_ = std::move(clip);
  // The old buffer stays on the voice; the next Play sees that voice_clip_ differs and swaps it.
  if (voice_ != kNoVoice && Audio().Backend().IsPlaying(voice_)) Audio().Backend().Stop(voice_);
}

void SoundSource::SetLoop(bool loop) {
  loop_ = loop;
  if (voice_ != kNoVoice) Audio().Backend().SetLooping(voice_, loop_);
}

void SoundSource::SetVolume(float volume) {
  volume_ = ClampVolume(volume);
  if (voice_ == kNoVoice && one_shots_.empty()) return;
  AudioBackend& backend = Audio().Backend();
  if (voice_ != kNoVoice) backend.SetGain(voice_, volume_);
  // A one-shot sounds at the product of both volumes: source 0.5 and scale 0.4 give 0.2.
  for (const OneShot& shot : one_shots_)
    backend.SetGain(shot.voice, volume_ * shot.volume_scale);
}

void SoundSource::SetPitch(float pitch) {
  // NaN fails the comparison and gives kMinPitch.
  pitch_ = pitch > kMinPitch ? std::min(pitch, kMaxPitch) : kMinPitch;
  if (voice_ == kNoVoice && one_shots_.empty()) return;
  AudioBackend& backend = Audio().Backend();
  if (voice_ != kNoVoice) backend.SetPitch(voice_, pitch_);
  // Finished one-shots need the new pitch too, because PlayOneShot reuses their voices without
  // setting it.
  for (const OneShot& shot : one_shots_)
    backend.SetPitch(shot.voice, pitch_);
}

void SoundSource::Play() {
  if (!CanPlay("Play", clip_.get())) return;
  AudioSystem& audio = Audio();
  AudioBackend& backend = audio.Backend();
  if (voice_ == kNoVoice) {
    voice_ = NewVoice(volume_);
    if (loop_) backend.SetLooping(voice_, true);
  }
  // A new voice always gets its buffer here: voice_clip_ is null while voice_ is unset, and
  // CanPlay has ruled out a null clip_.
  if (voice_clip_ != clip_) {
    backend.SetBuffer(voice_, audio.BufferFor(clip_));
    voice_clip_ = clip_;
  }
  backend.Play(voice_);
  Report("play", clip_.get());
}

// Silences the one-shots too but keeps the voices for reuse. The stop is reported even when
// nothing was playing.
void SoundSource::Stop() {
  if (voice_ != kNoVoice || !one_shots_.empty()) {
    AudioBackend& backend = Audio().Backend();
    if (voice_ != kNoVoice) backend.Stop(voice_);
    for (const OneShot& shot : one_shots_)
      backend.Stop(shot.voice);
  }
  Report("stop", clip_.get());
}

// Covers the main voice only, not one-shots.
bool SoundSource::IsPlaying() const {
  return voice_ != kNoVoice && Audio().Backend().IsPlaying(voice_);
}

void SoundSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume_scale) {
  if (!CanPlay("PlayOneShot", clip.get())) return;
  AudioSystem& audio = Audio();
  AudioBackend& backend = audio.Backend();
  OneShot& shot = FreeOneShot();
  shot.volume_scale = ClampVolume(volume_scale);
  // The growing number tells FreeOneShot which shot started first.
  shot.order = ++one_shots_started_;
  backend.SetGain(shot.voice, volume_ * shot.volume_scale);
  if (shot.clip != clip) {
    backend.SetBuffer(shot.voice, audio.BufferFor(clip));
    shot.clip = clip;
  }
  backend.Play(shot.voice);
  Report("one_shot", clip.get());
}

void SoundSource::OnEnable() {
  // Set before Play, which CanPlay would otherwise refuse.
  live_ = true;
  if (play_on_enable_) Play();
}

void SoundSource::OnDisable() {
  live_ = false;
  ReleaseVoices();
}

void SoundSource::OnDestroy() {
  // An object destroyed in the frame its scene unloads gets no disable hook.
  live_ = false;
  // Does nothing when OnDisable has already released the voices.
  ReleaseVoices();
}

AudioSystem& SoundSource::Audio() const {
  return Context().Audio();
}

bool SoundSource::CanPlay(std::string_view operation, const AudioClip* clip) const {
  const char* fault = !live_ ? "the source is not active" : !clip ? "no clip" : nullptr;
  if (!fault) return true;
  LogWarning("SoundSource::" + std::string(operation) + " on \"" + Object().Name() +
             "\": " + fault);
  return false;
}

AudioVoiceId SoundSource::NewVoice(float gain) {
  AudioSystem& audio = Audio();
  const AudioVoiceId voice = audio.CreateVoice();
  // A new voice plays at gain 1 and pitch 1.
  if (gain != 1.0f) audio.Backend().SetGain(voice, gain);
  if (pitch_ != 1.0f) audio.Backend().SetPitch(voice, pitch_);
  return voice;
}

// Takes an idle voice first, then adds one while below kMaxOneShots, and otherwise takes over the
// shot that started earliest: with orders 5, 6 and 4 the last is cut off. The caller fills in the
// scale, order and clip.
SoundSource::OneShot& SoundSource::FreeOneShot() {
  AudioBackend& backend = Audio().Backend();
  for (OneShot& shot : one_shots_) {
    if (!backend.IsPlaying(shot.voice)) return shot;
  }
  if (one_shots_.size() < kMaxOneShots) {
    one_shots_.push_back(
        OneShot{.voice = NewVoice(1.0f), .clip = nullptr});  // PlayOneShot sets the gain
    return one_shots_.back();
  }
  return *std::min_element(one_shots_.begin(), one_shots_.end(),
                           [](const OneShot& a, const OneShot& b) { return a.order < b.order; });
}

void SoundSource::ReleaseVoices() {
  if (voice_ == kNoVoice && one_shots_.empty()) return;
  AudioSystem& audio = Audio();
  // Must be asked before the voices are destroyed. However many were sounding, one stop is
  // reported.
  const bool sounding =
      IsPlaying() || std::any_of(one_shots_.begin(), one_shots_.end(), [&](const OneShot& shot) {
        return audio.Backend().IsPlaying(shot.voice);
      });
  if (sounding) Report("stop", clip_.get());
  if (voice_ != kNoVoice) audio.DestroyVoice(voice_);
  for (const OneShot& shot : one_shots_)
    audio.DestroyVoice(shot.voice);
  voice_ = kNoVoice;
  // Forgetting the clip makes the next Play set a buffer on its new voice. clip_ itself stays, so
  // the source can play again once enabled.
  voice_clip_.reset();
  one_shots_.clear();
}

void SoundSource::Report(std::string_view operation, const AudioClip* clip) const {
  Audio().Notify(AudioEvent{.operation = operation,
                            .clip = clip ? clip->Name() : std::string(),
                            .source = Object().Name()});
}

}  // namespace sw
