/*
 * Sits between sound sources and the backend that makes the sound. Sources take voices and buffers
 * from here, then drive the voices through Backend() directly. Two pieces of state are tied to the
 * current backend: uploads_, whose buffer ids mean nothing to another one, and live_voices_, which
 * blocks a swap while sources still hold voice ids.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>

#include "platform/audio/null_audio_backend.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"

namespace sw {

float ClampVolume(float volume) {
  // NaN fails the comparison and so lands on 0.
  return volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
}

AudioSystem::AudioSystem() : backend_(std::make_unique<NullAudioBackend>()) {}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) {
    ReportProgrammingError("AudioSystem::SetBackend: no backend");
    return;
  }
  if (live_voices_ > 0) {
    ReportProgrammingError("AudioSystem::SetBackend: " + std::to_string(live_voices_) +
                           " voices still live");
    return;
  }
  // These ids belong to the old backend, so they are freed before it is replaced. With the list
  // empty, BufferFor uploads the clips again to the new one.
  for (const Upload& upload : uploads_)
    backend_->DestroyBuffer(upload.buffer);
  uploads_.clear();
  backend_ = std::move(backend);
  backend_->SetMasterGain(master_volume_);
}

void AudioSystem::Update() {
  backend_->Update(clock_ ? clock_->UnscaledDeltaTime() : 0.0f);
}

void AudioSystem::SetMasterVolume(float volume) {
  master_volume_ = ClampVolume(volume);
  backend_->SetMasterGain(master_volume_);
}

std::shared_ptr<const AudioClip> AudioSystem::AddClip(AudioClip clip) {
  if (const auto it = clips_.find(clip.Name()); it != clips_.end()) {
    ReportProgrammingError("AudioSystem::AddClip: clip \"" + clip.Name() + "\" added twice");
    return it->second;
  }
  // The name is copied out first because the next line moves the clip away.
  std::string name = clip.Name();
  auto shared = std::make_shared<const AudioClip>(std::move(clip));
  clips_.emplace(std::move(name), shared);
  return shared;
}

std::shared_ptr<const AudioClip> AudioSystem::FindClip(std::string_view name) const {
  const auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

int AudioSystem::AddObserver(AudioObserver observer) {
  observers_.emplace_back(++last_observer_, std::move(observer));
  return last_observer_;
}

void AudioSystem::RemoveObserver(int id) {
  std::erase_if(observers_, [id](const auto& entry) { return entry.first == id; });
}

void AudioSystem::Notify(const AudioEvent& event) const {
  // Observers may add or remove entries while being called, which would invalidate a loop over
  // observers_ itself. One removed during an event still receives that event.
  const auto snapshot = observers_;
  for (const auto& [id, observer] : snapshot)
    observer(event);
}

AudioVoiceId AudioSystem::CreateVoice() {
  ++live_voices_;
  return backend_->CreateVoice();
}

// Call once for each CreateVoice, or the count SetBackend relies on drifts.
void AudioSystem::DestroyVoice(AudioVoiceId voice) {
  --live_voices_;
  backend_->DestroyVoice(voice);
}

AudioBufferId AudioSystem::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
  if (!clip) return kNoBuffer;
  // Clips match by address, not by name or content: two equal clips get two buffers.
  const auto it = std::find_if(uploads_.begin(), uploads_.end(),
                               [&](const Upload& upload) { return upload.clip == clip; });
  if (it != uploads_.end()) return it->buffer;
  const AudioBufferId buffer = backend_->CreateBuffer(*clip);
  uploads_.push_back(Upload{clip, buffer});
  return buffer;
}

}  // namespace sw
