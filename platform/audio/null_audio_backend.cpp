/*
 * Simulates playback with two tables, buffers and voices, and a clock fed by Update. Play only
 * marks a voice as playing; Update moves its position and ends or wraps it, so without Update a
 * voice never finishes by itself. SetBuffer accepts only known buffers and DestroyBuffer refuses
 * those set on a voice, which keeps the buffers_.at lookups in Update and ClipName from throwing.
 * Changes are appended to record_ as text in the order they happen.
 */
#include "platform/audio/null_audio_backend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/core/log.h"

namespace sw {
namespace {

// %g drops trailing zeros and keeps six significant digits, so record lines stay short: 0.5 gives
// "0.5" and 1.0 gives "1".
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace

AudioBufferId NullAudioBackend::CreateBuffer(const AudioClip& clip) {
  // Counting up before use makes the first id 1, leaving 0 for kNoBuffer. Ids of destroyed buffers
  // are not handed out again.
  const AudioBufferId id = ++last_buffer_;
  buffers_[id] = Buffer{clip.Name(), clip.LengthSeconds()};
  record_.push_back("buffer " + std::to_string(id) + " " + clip.Name() + " " +
                    Number(clip.LengthSeconds()) + " s");
  return id;
}

void NullAudioBackend::DestroyBuffer(AudioBufferId buffer) {
  const auto it = buffers_.find(buffer);
  if (it == buffers_.end()) {
    ReportProgrammingError("NullAudioBackend::DestroyBuffer: unknown buffer " +
                           std::to_string(buffer));
    return;
  }
  // A stopped voice counts as well: what matters is that the buffer is set, not that it sounds.
  // Clear it with kNoBuffer or destroy the voice first.
  const bool in_use = std::any_of(voices_.begin(), voices_.end(),
                                  [&](const auto& entry) { return entry.second.buffer == buffer; });
  if (in_use) {
    ReportProgrammingError("NullAudioBackend::DestroyBuffer: buffer " + std::to_string(buffer) +
                           " is set on a voice");
    return;
  }
  buffers_.erase(it);
  record_.push_back("free buffer " + std::to_string(buffer));
}

AudioVoiceId NullAudioBackend::CreateVoice() {
  const AudioVoiceId id = ++last_voice_;
  voices_[id] = Voice{};
  Note(id, "created");
  return id;
}

void NullAudioBackend::DestroyVoice(AudioVoiceId voice) {
  if (!Find(voice, "DestroyVoice")) return;
  voices_.erase(voice);
  Note(voice, "destroyed");
}

void NullAudioBackend::SetBuffer(AudioVoiceId voice, AudioBufferId buffer) {
  Voice* v = Find(voice, "SetBuffer");
  if (!v) return;
  // Checked before anything changes, so a refused call leaves the voice playing what it had.
  if (buffer != kNoBuffer && !buffers_.contains(buffer)) {
    ReportProgrammingError("NullAudioBackend::SetBuffer: unknown buffer " + std::to_string(buffer));
    return;
  }
  // The position may stay as it is, since Play sets it to 0.
  v->playing = false;
  v->buffer = buffer;
  Note(voice, "clip " + ClipName(*v));
}

void NullAudioBackend::SetLooping(AudioVoiceId voice, bool loop) {
  Voice* v = Find(voice, "SetLooping");
  if (!v) return;
  v->loop = loop;
  Note(voice, loop ? "loop on" : "loop off");
}

void NullAudioBackend::SetGain(AudioVoiceId voice, float gain) {
  Voice* v = Find(voice, "SetGain");
  if (!v) return;
  v->gain = gain;
  Note(voice, "gain " + Number(gain));
}

void NullAudioBackend::SetPitch(AudioVoiceId voice, float pitch) {
  Voice* v = Find(voice, "SetPitch");
  if (!v) return;
  // Written as a negated comparison so that NaN is refused along with 0 and below.
  if (!(pitch > 0.0f)) {
    ReportProgrammingError("NullAudioBackend::SetPitch: pitch " + Number(pitch));
    return;
  }
  v->pitch = pitch;
  Note(voice, "pitch " + Number(pitch));
}

void NullAudioBackend::Play(AudioVoiceId voice) {
  Voice* v = Find(voice, "Play");
  if (!v) return;
  // Without a buffer the voice stays stopped, though the call is still recorded, as "play none".
  v->playing = v->buffer != kNoBuffer;
  v->position_s = 0.0;
  Note(voice, "play " + ClipName(*v));
}

void NullAudioBackend::Stop(AudioVoiceId voice) {
  Voice* v = Find(voice, "Stop");
  if (!v) return;
  v->playing = false;
  v->position_s = 0.0;
  Note(voice, "stop");
}

bool NullAudioBackend::IsPlaying(AudioVoiceId voice) const {
  const Voice* v = Find(voice, "IsPlaying");
  return v && v->playing;
}

void NullAudioBackend::SetMasterGain(float gain) {
  master_gain_ = gain;
  record_.push_back("master gain " + Number(gain));
}

void NullAudioBackend::Update(float unscaled_delta_s) {
  for (auto& [id, voice] : voices_) {
    if (!voice.playing) continue;
    const double length_s = buffers_.at(voice.buffer).length_s;
    // The position runs in clip time, so pitch scales the step: a 2 s clip at pitch 2 ends after 1
    // s of updates.
    voice.position_s += static_cast<double>(unscaled_delta_s) * voice.pitch;
    if (voice.position_s < length_s) continue;
    // A looping voice keeps its overshoot: in a 2 s clip, 1.9 s plus a 0.3 s step gives 2.2 and
    // wraps to 0.2. An empty clip ends even when looping, because fmod by 0 gives NaN.
    if (voice.loop && length_s > 0.0) {
      voice.position_s = std::fmod(voice.position_s, length_s);
    } else {
      voice.playing = false;
      voice.position_s = 0.0;
      Note(id, "ended " + ClipName(voice));
    }
  }
}

// An unknown voice is reported and reads as 0, as it does in Pitch.
float NullAudioBackend::Gain(AudioVoiceId voice) const {
  const Voice* v = Find(voice, "Gain");
  return v ? v->gain : 0.0f;
}

float NullAudioBackend::Pitch(AudioVoiceId voice) const {
  const Voice* v = Find(voice, "Pitch");
  return v ? v->pitch : 0.0f;
}

size_t NullAudioBackend::PlayingCount() const {
  return static_cast<size_t>(std::count_if(voices_.begin(), voices_.end(),
                                           [](const auto& entry) { return entry.second.playing; }));
}

NullAudioBackend::Voice* NullAudioBackend::Find(AudioVoiceId voice, const char* call) {
  // The cast is sound because this overload runs on a non-const object, so the voice found is not
  // const either.
  return const_cast<Voice*>(std::as_const(*this).Find(voice, call));
}

// The name of the calling method goes into the report. The pointer stays valid until that voice is
// erased, as map entries do not move.
const NullAudioBackend::Voice* NullAudioBackend::Find(AudioVoiceId voice, const char* call) const {
  const auto it = voices_.find(voice);
  if (it != voices_.end()) return &it->second;
  ReportProgrammingError(std::string("NullAudioBackend::") + call + ": unknown voice " +
                         std::to_string(voice));
  return nullptr;
}

std::string NullAudioBackend::ClipName(const Voice& voice) const {
  return voice.buffer == kNoBuffer ? "none" : buffers_.at(voice.buffer).name;
}

void NullAudioBackend::Note(AudioVoiceId voice, const std::string& what) {
  record_.push_back("voice " + std::to_string(voice) + " " + what);
}

}  // namespace sw
