/*
 * Keeps a clip's samples in a variant of two vectors and asks that variant for the format, count
 * and data, so the format needs no field of its own.
 */
#include "platform/audio/audio_clip.h"

#include "platform/core/log.h"

namespace sw {
namespace {

// If the report returns, 44100 stands in, so the stored rate is above 0 and LengthSeconds cannot
// divide by 0. The constructors may pass name_ here because it is declared, and so initialised,
// before sample_rate_hz_.
int CheckedRate(const std::string& name, int sample_rate_hz) {
  if (sample_rate_hz > 0) return sample_rate_hz;
  ReportProgrammingError("AudioClip \"" + name + "\": sample rate " +
                         std::to_string(sample_rate_hz) + " Hz");
  return 44100;
}

}  // namespace

AudioClip::AudioClip(std::string name, int sample_rate_hz, std::vector<int16_t> samples)
    : name_(std::move(name)),
      sample_rate_hz_(CheckedRate(name_, sample_rate_hz)),
      samples_(std::move(samples)) {}

AudioClip::AudioClip(std::string name, int sample_rate_hz, std::vector<float> samples)
    : name_(std::move(name)),
      sample_rate_hz_(CheckedRate(name_, sample_rate_hz)),
      samples_(std::move(samples)) {}

SampleFormat AudioClip::Format() const {
  return samples_.index() == 0 ? SampleFormat::kInt16 : SampleFormat::kFloat32;
}

size_t AudioClip::SampleCount() const {
  return std::visit([](const auto& samples) { return samples.size(); }, samples_);
}

double AudioClip::LengthSeconds() const {
  // 22050 samples at 44100 Hz give 0.5; the cast keeps the fraction.
  return static_cast<double>(SampleCount()) / sample_rate_hz_;
}

std::span<const int16_t> AudioClip::Int16Samples() const {
  if (const auto* samples = std::get_if<std::vector<int16_t>>(&samples_)) return *samples;
  return {};
}

std::span<const float> AudioClip::FloatSamples() const {
  if (const auto* samples = std::get_if<std::vector<float>>(&samples_)) return *samples;
  return {};
}

// The index must be below SampleCount(); it is not checked. In 16-bit, -32768 gives -1 and 32767
// just under 1. Floats come back as stored.
float AudioClip::SampleAt(size_t index) const {
  if (const auto* samples = std::get_if<std::vector<int16_t>>(&samples_)) {
    return static_cast<float>((*samples)[index]) / 32768.0f;
  }
  return std::get<std::vector<float>>(samples_)[index];
}

}  // namespace sw
