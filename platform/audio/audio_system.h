#pragma once
// The engine's audio: the backend (the null one until a device backend is set), the master
// volume, clips by name, and observers of what sound sources do (a run report records them).
//
// - Update runs at the end of every frame and advances the backend by the unscaled delta of the
//   clock set with SetClock, so sounds keep time while the game is paused. Without a clock it
//   advances by 0.
// - Sound sources create their voices here and get a clip's buffer from BufferFor, which uploads
//   each clip once; a clip stays uploaded while the backend lives.
// - The backend may be swapped only while no voice exists (at start-up).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"

namespace sw {

class Clock;

struct AudioEvent {
  std::string_view operation;  // "play", "stop" or "one_shot"
  std::string clip;            // empty for a stop with no clip
  std::string source;          // the sound source's object
};
using AudioObserver = std::function<void(const AudioEvent&)>;

class AudioSystem {
 public:
  AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  AudioBackend& Backend() { return *backend_; }
  // Frees the old backend's buffers, then hands the master volume to the new one. A null
  // backend, or live voices, are programming errors.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  void SetClock(const Clock* clock) { clock_ = clock; }
  void Update();

  float MasterVolume() const { return master_volume_; }
  // Clamped to 0..1.
  void SetMasterVolume(float volume);

  // A second clip under one name is a programming error; the first one stays.
  std::shared_ptr<const AudioClip> AddClip(AudioClip clip);
  // nullptr when no clip has that name.
  std::shared_ptr<const AudioClip> FindClip(std::string_view name) const;

  int AddObserver(AudioObserver observer);
  void RemoveObserver(int id);
  // Observers added or removed by an observer take effect from the next event.
  void Notify(const AudioEvent& event) const;

  // Sound source side.
  AudioVoiceId CreateVoice();
  void DestroyVoice(AudioVoiceId voice);
  AudioBufferId BufferFor(const std::shared_ptr<const AudioClip>& clip);

 private:
  struct Upload {
    std::shared_ptr<const AudioClip> clip;  // held, so no other clip can take its address
    AudioBufferId buffer;
  };

  std::unique_ptr<AudioBackend> backend_;
  const Clock* clock_ = nullptr;
  float master_volume_ = 1.0f;
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
  std::vector<Upload> uploads_;  // a few dozen at most: a scan is enough
  std::vector<std::pair<int, AudioObserver>> observers_;
  int last_observer_ = 0;
  int live_voices_ = 0;
};

// Clamps to 0..1; NaN reads as 0.
float ClampVolume(float volume);

}  // namespace sw
