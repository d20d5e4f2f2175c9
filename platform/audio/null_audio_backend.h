#pragma once
// The backend for tests and headless runs: no device, every call written to a readable record
// ("voice 1 play horn"), and playback simulated by time so a non-looping voice stops once its
// clip's length (divided by the pitch) has passed in Update.

#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace sw {

class NullAudioBackend : public AudioBackend {
 public:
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

  // One line per call, plus "voice N ended CLIP" when a voice reaches its end in Update.
  const std::vector<std::string>& Record() const { return record_; }
  void ClearRecord() { record_.clear(); }

  float MasterGain() const { return master_gain_; }
  float Gain(AudioVoiceId voice) const;
  float Pitch(AudioVoiceId voice) const;
  size_t VoiceCount() const { return voices_.size(); }
  size_t BufferCount() const { return buffers_.size(); }
  size_t PlayingCount() const;

 private:
  struct Buffer {
    std::string name;
    double length_s = 0.0;
  };
  struct Voice {
    AudioBufferId buffer = kNoBuffer;
    bool loop = false;
    float gain = 1.0f;
    float pitch = 1.0f;
    bool playing = false;
    double position_s = 0.0;  // in the clip's own time
  };

  Voice* Find(AudioVoiceId voice, const char* call);
  const Voice* Find(AudioVoiceId voice, const char* call) const;
  std::string ClipName(const Voice& voice) const;
  void Note(AudioVoiceId voice, const std::string& what);

  std::map<AudioBufferId, Buffer> buffers_;
  std::map<AudioVoiceId, Voice> voices_;  // ordered, so Update ends voices in a fixed order
  AudioBufferId last_buffer_ = kNoBuffer;
  AudioVoiceId last_voice_ = kNoVoice;
  float master_gain_ = 1.0f;
  std::vector<std::string> record_;
};

}  // namespace sw
