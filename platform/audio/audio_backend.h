#pragma once
// What a sound device implements. It maps one to one onto OpenAL: a buffer is an AL buffer
// holding one clip's samples (alGenBuffers + alBufferData), a voice is an AL source, the master
// gain is the listener's AL_GAIN. Ids are never 0; 0 means "none". Using an id the backend did
// not hand out, or one already destroyed, is a programming error. Destroying the backend frees
// every buffer and voice it still holds.

#include <cstdint>

#include "platform/audio/audio_clip.h"

namespace sw {

using AudioBufferId = uint32_t;
using AudioVoiceId = uint32_t;
inline constexpr AudioBufferId kNoBuffer = 0;
inline constexpr AudioVoiceId kNoVoice = 0;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  virtual AudioBufferId CreateBuffer(const AudioClip& clip) = 0;
  // The buffer must not be set on any voice (AL refuses to delete a buffer in use).
  virtual void DestroyBuffer(AudioBufferId buffer) = 0;

  // A new voice is stopped, has no buffer, does not loop, gain 1, pitch 1.
  virtual AudioVoiceId CreateVoice() = 0;
  virtual void DestroyVoice(AudioVoiceId voice) = 0;
  // Stops the voice first (AL_BUFFER may only change on a stopped source). kNoBuffer clears it.
  virtual void SetBuffer(AudioVoiceId voice, AudioBufferId buffer) = 0;
  virtual void SetLooping(AudioVoiceId voice, bool loop) = 0;
  virtual void SetGain(AudioVoiceId voice, float gain) = 0;
  // Playback rate: 2 plays an octave up in half the time. Above 0.
  virtual void SetPitch(AudioVoiceId voice, float pitch) = 0;
  // From the start, also when already playing (alSourcePlay). A voice without a buffer stays
  // stopped.
  virtual void Play(AudioVoiceId voice) = 0;
  virtual void Stop(AudioVoiceId voice) = 0;
  // False once a non-looping voice has played its buffer to the end.
  virtual bool IsPlaying(AudioVoiceId voice) const = 0;

  virtual void SetMasterGain(float gain) = 0;
  // Once a frame, with the frame's real length.
  virtual void Update(float unscaled_delta_s) = 0;
};

}  // namespace sw
