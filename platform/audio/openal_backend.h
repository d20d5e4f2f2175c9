#pragma once
// The sound device: the AudioBackend interface one to one on OpenAL Soft. A buffer is an AL
// buffer (16-bit mono; float clips are converted), a voice an AL source, the master gain the
// listener's AL_GAIN. OpenAL Soft 1.19 does not fall back to silence when no device opens, so
// Open does: it logs one line and hands out a NullAudioBackend instead.
//
// Limits: one OpenAL backend per process (an AL context is current process-wide). When the
// device runs out of sources a voice gets none and stays silent (logged once).

#include <map>
#include <memory>
#include <string>

#include "platform/audio/audio_backend.h"

namespace sw {

class OpenAlBackend final : public AudioBackend {
 public:
  // The named device (empty: the default one), or the null backend when it cannot be opened.
  static std::unique_ptr<AudioBackend> Open(const std::string& device_name = {});
  ~OpenAlBackend() override;

  AudioBufferId CreateBuffer(const AudioClip& clip) override;
  void DestroyBuffer(AudioBufferId buffer) override;
  AudioVoiceId CreateVoice() override;
  void DestroyVoice(AudioVoiceId voice) override;
  void SetBuffer(AudioVoiceId voice, AudioBufferId buffer) override;
  void SetLooping(AudioVoiceId voice, bool loop) override;
  void SetGain(AudioVoiceId voice, float gain) override;
  void SetPitch(AudioVoiceId voice, float pitch) override;
  void Play(AudioVoiceId voice) override;
  void Stop(AudioVoiceId voice) override;
  bool IsPlaying(AudioVoiceId voice) const override;
  void SetMasterGain(float gain) override;
  void Update(float unscaled_delta_s) override;

  const std::string& DeviceName() const { return device_name_; }

 private:
  struct Device;
  struct Voice {
    unsigned source = 0;  // 0: none (the device had no more)
    AudioBufferId buffer = kNoBuffer;
  };
  explicit OpenAlBackend(std::unique_ptr<Device> device);
  Voice* Find(AudioVoiceId voice, const char* call);
  const Voice* Find(AudioVoiceId voice, const char* call) const;
  void CheckErrors(const char* call);

  std::unique_ptr<Device> device_;
  std::string device_name_;
  std::map<AudioBufferId, unsigned> buffers_;  // our id to the AL buffer
  std::map<AudioVoiceId, Voice> voices_;
  AudioBufferId last_buffer_ = kNoBuffer;
  AudioVoiceId last_voice_ = kNoVoice;
  bool out_of_sources_logged_ = false;
  bool error_logged_ = false;
};

}  // namespace sw
