/*
 * Translates the backend's ids into OpenAL objects and passes calls on to them. Open is the way
 * in: it builds a backend only once a context is current, which the AL calls in the other methods
 * need. A voice may have no source, and then the calls skip AL but still keep the voice's own
 * record up to date. AL errors stay pending until read, so methods that do not check leave them
 * for a later alGetError.
 */
#include "platform/audio/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>
#include <utility>
#include <vector>

#include "platform/audio/null_audio_backend.h"
#include "platform/core/log.h"

namespace sw {

struct OpenAlBackend::Device {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  // The order matters: a context must not be current when destroyed, and a device closes only
  // after its contexts are gone. Either pointer may be null when Open failed halfway.
  ~Device() {
    alcMakeContextCurrent(nullptr);
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
  }
};

std::unique_ptr<AudioBackend> OpenAlBackend::Open(const std::string& device_name) {
  auto device = std::make_unique<Device>();
  // A null name asks OpenAL for its default device.
  device->device = alcOpenDevice(device_name.empty() ? nullptr : device_name.c_str());
  if (device->device) {
    device->context = alcCreateContext(device->device, nullptr);
    // On any failure the Device goes out of scope at the end of Open and closes whatever was
    // opened.
    if (device->context && alcMakeContextCurrent(device->context)) {
      return std::unique_ptr<AudioBackend>(new OpenAlBackend(std::move(device)));
    }
  }
  const std::string which =
      device_name.empty() ? "the default sound device" : "sound device \"" + device_name + "\"";
  LogWarning("Audio: OpenAL cannot open " + which + "; the game plays without sound");
  return std::make_unique<NullAudioBackend>();
}

OpenAlBackend::OpenAlBackend(std::unique_ptr<Device> device) : device_(std::move(device)) {
  const ALCchar* name = alcGetString(device_->device, ALC_DEVICE_SPECIFIER);
  // A std::string cannot be built from a null pointer, so a missing name becomes empty.
  device_name_ = name ? name : "";
  LogInfo("Audio: OpenAL on " + device_name_);
}

OpenAlBackend::~OpenAlBackend() {
  // Sources go first, since AL refuses to delete a buffer that a source still uses. The context is
  // still current here: device_ is destroyed after this body has run.
  for (const auto& [id, voice] : voices_) {
    if (voice.source) {
      alSourceStop(voice.source);
      alDeleteSources(1, &voice.source);
    }
  }
  for (const auto& [id, buffer] : buffers_)
    alDeleteBuffers(1, &buffer);
}

AudioBufferId OpenAlBackend::CreateBuffer(const AudioClip& clip) {
  std::vector<int16_t> converted;
  std::span<const int16_t> samples = clip.Int16Samples();
  if (clip.Format() == SampleFormat::kFloat32) {
    converted.reserve(clip.SampleCount());
    // Clamping keeps loud samples from overflowing 16 bits. 1.0 becomes 32767, -1.0 becomes
    // -32767, and 0.5 gives 16383.5, which rounds to 16384.
    for (const float s : clip.FloatSamples())
      converted.push_back(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)));
    samples = converted;
  }
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  // AL takes the size in bytes and copies the data, so converted may go away on return.
  alBufferData(buffer, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size_bytes()),
               clip.SampleRate());
  CheckErrors("CreateBuffer");
  const AudioBufferId id = ++last_buffer_;
  buffers_[id] = buffer;
  return id;
}

void OpenAlBackend::DestroyBuffer(AudioBufferId buffer) {
  const auto it = buffers_.find(buffer);
  if (it == buffers_.end()) {
    ReportProgrammingError("OpenAlBackend::DestroyBuffer: unknown buffer " +
                           std::to_string(buffer));
    return;
  }
  // The check uses our own ids, so it also covers voices that have no AL source.
  const bool in_use = std::any_of(voices_.begin(), voices_.end(),
                                  [&](const auto& entry) { return entry.second.buffer == buffer; });
  if (in_use) {
    ReportProgrammingError("OpenAlBackend::DestroyBuffer: buffer " + std::to_string(buffer) +
                           " is set on a voice");
    return;
  }
  alDeleteBuffers(1, &it->second);
  buffers_.erase(it);
  CheckErrors("DestroyBuffer");
}

AudioVoiceId OpenAlBackend::CreateVoice() {
  Voice voice;
  // Clears any earlier error, so that the check below judges alGenSources alone.
  alGetError();
  alGenSources(1, &voice.source);
  if (alGetError() != AL_NO_ERROR) {
    // The voice still gets an id, so callers need no special case. IsPlaying is false for it, and
    // sound sources therefore see it as free.
    voice.source = 0;
    if (!out_of_sources_logged_) {
      out_of_sources_logged_ = true;
      LogWarning("Audio: the sound device has no more sources; new sounds stay silent");
    }
  }
  const AudioVoiceId id = ++last_voice_;
  voices_[id] = voice;
  return id;
}

void OpenAlBackend::DestroyVoice(AudioVoiceId voice) {
  Voice* v = Find(voice, "DestroyVoice");
  if (!v) return;
  if (v->source) {
    alSourceStop(v->source);
    alDeleteSources(1, &v->source);
  }
  voices_.erase(voice);
  CheckErrors("DestroyVoice");
}

void OpenAlBackend::SetBuffer(AudioVoiceId voice, AudioBufferId buffer) {
  Voice* v = Find(voice, "SetBuffer");
  if (!v) return;
  ALuint al_buffer = 0;
  // The lookup comes before any change, so an unknown buffer leaves the voice as it was. For
  // kNoBuffer al_buffer stays 0, which detaches the source's buffer.
  if (buffer != kNoBuffer) {
    const auto it = buffers_.find(buffer);
    if (it == buffers_.end()) {
      ReportProgrammingError("OpenAlBackend::SetBuffer: unknown buffer " + std::to_string(buffer));
      return;
    }
    al_buffer = it->second;
  }
  // Recorded even without a source, because DestroyBuffer looks here to see what is in use.
  v->buffer = buffer;
  if (!v->source) return;
  // AL_BUFFER may change only on a stopped source.
  alSourceStop(v->source);
  alSourcei(v->source, AL_BUFFER, static_cast<ALint>(al_buffer));
  CheckErrors("SetBuffer");
}

void OpenAlBackend::SetLooping(AudioVoiceId voice, bool loop) {
  if (Voice* v = Find(voice, "SetLooping"); v && v->source)
    alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

// AL rejects negative gains, so they become 0.
void OpenAlBackend::SetGain(AudioVoiceId voice, float gain) {
  if (Voice* v = Find(voice, "SetGain"); v && v->source)
    alSourcef(v->source, AL_GAIN, std::max(gain, 0.0f));
}

// AL needs a pitch above 0, so 0 or less becomes 0.001 instead of being reported as the null
// backend does.
void OpenAlBackend::SetPitch(AudioVoiceId voice, float pitch) {
  if (Voice* v = Find(voice, "SetPitch"); v && v->source)
    alSourcef(v->source, AL_PITCH, std::max(pitch, 1e-3f));
}

void OpenAlBackend::Play(AudioVoiceId voice) {
  Voice* v = Find(voice, "Play");
  if (!v || !v->source || v->buffer == kNoBuffer) return;
  alSourcePlay(v->source);  // a playing source starts over
  CheckErrors("Play");
}

void OpenAlBackend::Stop(AudioVoiceId voice) {
  if (Voice* v = Find(voice, "Stop"); v && v->source) alSourceStop(v->source);
}

bool OpenAlBackend::IsPlaying(AudioVoiceId voice) const {
  const Voice* v = Find(voice, "IsPlaying");
  if (!v || !v->source) return false;
  // Starts as stopped, so a query that writes nothing reads as not playing.
  ALint state = AL_STOPPED;
  alGetSourcei(v->source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

void OpenAlBackend::SetMasterGain(float gain) {
  alListenerf(AL_GAIN, std::max(gain, 0.0f));
}

void OpenAlBackend::Update(float /*unscaled_delta_s*/) {
  // OpenAL mixes on its own thread; a frame only reports what went wrong since the last one.
  CheckErrors("a frame");
}

OpenAlBackend::Voice* OpenAlBackend::Find(AudioVoiceId voice, const char* call) {
  return const_cast<Voice*>(std::as_const(*this).Find(voice, call));
}

const OpenAlBackend::Voice* OpenAlBackend::Find(AudioVoiceId voice, const char* call) const {
  const auto it = voices_.find(voice);
  if (it == voices_.end()) {
    ReportProgrammingError(std::string("OpenAlBackend::") + call + ": unknown voice " +
                           std::to_string(voice));
    return nullptr;
  }
  return &it->second;
}

// Reading the error also clears it in AL, so it is read even after the first has been logged. The
// code is printed in hex, the way al.h lists them: AL_INVALID_VALUE shows as 0xA003.
void OpenAlBackend::CheckErrors(const char* call) {
  const ALenum error = alGetError();
  if (error == AL_NO_ERROR || error_logged_) return;
  error_logged_ = true;
  char code[16];
  std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(error));
  LogError(std::string("Audio: OpenAL error ") + code + " in " + call +
           " (later ones are not logged)");
}

}  // namespace sw
