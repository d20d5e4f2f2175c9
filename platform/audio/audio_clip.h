#pragma once
// A sound clip: mono PCM, 16-bit or float, at a sample rate, with a name. Clips are immutable and
// shared between sources as std::shared_ptr<const AudioClip>; a backend uploads each one once.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace sw {

enum class SampleFormat { kInt16, kFloat32 };

class AudioClip {
 public:
  // A sample rate of 0 or less is a programming error.
  AudioClip(std::string name, int sample_rate_hz, std::vector<int16_t> samples);
  AudioClip(std::string name, int sample_rate_hz, std::vector<float> samples);

  const std::string& Name() const { return name_; }
  int SampleRate() const { return sample_rate_hz_; }
  SampleFormat Format() const;
  size_t SampleCount() const;
  double LengthSeconds() const;
  // The samples in their own format; the other accessor returns an empty span.
  std::span<const int16_t> Int16Samples() const;
  std::span<const float> FloatSamples() const;
  // One sample scaled to -1..1, whatever the format.
  float SampleAt(size_t index) const;

 private:
  std::string name_;
  int sample_rate_hz_;
  std::variant<std::vector<int16_t>, std::vector<float>> samples_;
};

}  // namespace sw
