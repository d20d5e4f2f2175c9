#pragma once
// An engine whose audio runs on the null backend (the engine's default), with helpers for
// short silent clips and for reading the backend's record.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/audio/sound_source.h"
#include "tests/platform/core/fixture.h"

namespace sw::test {

struct AudioFixture : EngineFixture {
  AudioSystem& audio() { return engine.Audio(); }
  NullAudioBackend& device() { return dynamic_cast<NullAudioBackend&>(audio().Backend()); }

  // Silence of the given length, at 1 kHz so lengths are exact.
  static std::shared_ptr<const AudioClip> Clip(std::string name, double length_s) {
    const auto samples = static_cast<size_t>(length_s * 1000.0 + 0.5);
    return std::make_shared<const AudioClip>(std::move(name), 1000, std::vector<int16_t>(samples));
  }

  SoundSource& Source(std::string name, std::shared_ptr<const AudioClip> clip) {
    auto& source = Make(std::move(name)).AddComponent<SoundSource>();
    source.SetClip(std::move(clip));
    return source;
  }

  // The backend's record lines that contain `fragment`.
  std::vector<std::string> Lines(std::string_view fragment) {
    std::vector<std::string> out;
    for (const std::string& line : device().Record()) {
      if (line.find(fragment) != std::string::npos) out.push_back(line);
    }
    return out;
  }
};

}  // namespace sw::test
