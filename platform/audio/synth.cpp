#include "platform/audio/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/core/log.h"

namespace sw {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRate = static_cast<float>(kSynthSampleRate);

// ---- Sources ---------------------------------------------------------------------------------

// xorshift32: tiny, and the same sequence on every platform.
class Rng {
 public:
  explicit Rng(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  float Uniform() {  // -1..1
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
  }
  float Range(float low, float high) { return low + (high - low) * 0.5f * (Uniform() + 1.0f); }
  int Int(int low, int high) {
    return low + static_cast<int>(0.5f * (Uniform() + 1.0f) * (high - low));
  }

 private:
  uint32_t state_;
};

// Noise by sample index, so a loop can read the same noise again when it wraps.
float IndexNoise(uint32_t seed, uint32_t index) {
  uint32_t x = index * 0x9e3779b1u + seed;
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return static_cast<float>(x >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

// sin(2π phase) from a table: std::sin per sample would take most of the start-up budget.
float Sine(float phase) {
  constexpr int kSize = 4096;
  static const std::array<float, kSize + 1> table = [] {
    std::array<float, kSize + 1> t{};
    for (int i = 0; i <= kSize; ++i)
      t[i] = static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * i / kSize));
    return t;
  }();
  phase -= static_cast<float>(static_cast<int>(phase));  // cheaper than floor, which is a call
  if (phase < 0.0f) phase += 1.0f;
  const float x = phase * kSize;
  const int i = std::min(static_cast<int>(x), kSize - 1);
  return table[i] + (table[i + 1] - table[i]) * (x - static_cast<float>(i));
}

// Band-limited saw and square (PolyBLEP): naive ones alias badly at 22 kHz. `t` is the phase in
// 0..1, `dt` the phase step per sample.
float Blep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}
float Saw(float t, float dt) {
  return 2.0f * t - 1.0f - Blep(t, dt);
}
float Square(float t, float dt) {
  const float half = t < 0.5f ? t + 0.5f : t - 0.5f;
  return (t < 0.5f ? 1.0f : -1.0f) + Blep(t, dt) - Blep(half, dt);
}

// A free-running phase in 0..1.
struct Phase {
  float t = 0.0f;
  float Advance(float step) {
    const float now = t;
    t += step;
    if (t >= 1.0f) t -= static_cast<float>(static_cast<int>(t));
    return now;
  }
};

// The phase of a tone with exactly `cycles` periods in `length` samples, kept as an integer so
// the loop repeats bit for bit.
class LoopPhase {
 public:
  // `start` in 0..1: tones that all started at 0 would jump together there, a tick every loop.
  LoopPhase(uint32_t cycles, uint32_t length, float start = 0.0f)
      : step_(cycles % length),
        length_(length),
        scale_(1.0f / static_cast<float>(length)),
        acc_(static_cast<uint32_t>(start * static_cast<float>(length)) % length) {}
  float Advance() {
    const float now = static_cast<float>(acc_) * scale_;
    acc_ += step_;
    if (acc_ >= length_) acc_ -= length_;
    return now;
  }

 private:
  uint32_t step_;
  uint32_t length_;
  float scale_;
  uint32_t acc_;
};

// One period of a tone made of whole harmonics, read with linear interpolation: a tone of many
// harmonics costs one lookup a sample. Alias-free while its top harmonic stays under half the
// sample rate, which the tones below keep to for the pitches they are played at.
class Wavetable {
 public:
  // gains[h - 1] and phases[h - 1] (in cycles) belong to harmonic h; missing phases are 0.
  explicit Wavetable(const std::vector<float>& gains, const std::vector<float>& phases = {})
      : table_(kSize + 1) {
    for (int i = 0; i <= kSize; ++i) {
      const float t = static_cast<float>(i) / kSize;
      for (size_t h = 0; h < gains.size(); ++h) {
        const float phase = h < phases.size() ? phases[h] : 0.0f;
        table_[i] += gains[h] * Sine(static_cast<float>(h + 1) * t + phase);
      }
    }
  }
  float At(float phase) const {  // phase in 0..1
    const float x = phase * kSize;
    const int i = std::min(static_cast<int>(x), kSize - 1);
    return table_[i] + (table_[i + 1] - table_[i]) * (x - static_cast<float>(i));
  }

 private:
  static constexpr int kSize = 2048;
  std::vector<float> table_;
};

// Harmonics 1..count at gain 1/h^power: every one for a saw-like tone, odd ones for a square.
std::vector<float> Series(int count, bool odd_only, float power) {
  std::vector<float> gains(count);
  for (int h = 1; h <= count; ++h) {
    if (!odd_only || h % 2 == 1) gains[h - 1] = 1.0f / std::pow(static_cast<float>(h), power);
  }
  return gains;
}

// ---- Filters ---------------------------------------------------------------------------------

class Lowpass {  // one pole
 public:
  Lowpass(float cutoff_hz, float rate) : a_(1.0f - std::exp(-2.0f * kPi * cutoff_hz / rate)) {}
  float Process(float x) { return y_ += a_ * (x - y_); }

 private:
  float a_;
  float y_ = 0.0f;
};

// State-variable filter (the trapezoidal form: stable at any cutoff below Nyquist).
class Svf {
 public:
  struct Out {
    float low, band, high;
  };
  Svf(float cutoff_hz, float q, float rate) {
    const float g = std::tan(kPi * std::min(cutoff_hz, 0.45f * rate) / rate);
    k_ = 1.0f / q;
    a1_ = 1.0f / (1.0f + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }
  Out Process(float x) {
    const float v3 = x - ic2_;
    const float v1 = a1_ * ic1_ + a2_ * v3;
    const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    return {v2, v1, x - k_ * v1 - v2};
  }

 private:
  float k_, a1_, a2_, a3_;
  float ic1_ = 0.0f, ic2_ = 0.0f;
};

// ---- Envelopes and mixing --------------------------------------------------------------------

float Smooth(float x) {
  return x * x * (3.0f - 2.0f * x);
}

// Rises over attack_s, holds, and falls over release_s to 0 at length_s.
float AttackRelease(float t, float attack_s, float release_s, float length_s) {
  if (t <= 0.0f || t >= length_s) return 0.0f;
  return Smooth(std::min({1.0f, t / attack_s, (length_s - t) / release_s}));
}

// Smooth random wander in -1..1, a new target every `step_s`.
class Wander {
 public:
  Wander(uint32_t seed, float step_s, float rate)
      : rng_(seed), step_(1.0f / (step_s * rate)), from_(rng_.Uniform()), to_(rng_.Uniform()) {}
  float Next() {
    const float value = from_ + (to_ - from_) * Smooth(t_);
    t_ += step_;
    if (t_ >= 1.0f) {
      t_ -= 1.0f;
      from_ = to_;
      to_ = rng_.Uniform();
    }
    return value;
  }

 private:
  Rng rng_;
  float step_;
  float from_, to_;
  float t_ = 0.0f;
};

// Samples with an add that either wraps (a loop: tails run on into its start) or drops what
// falls past the end (a one-shot).
class Mix {
 public:
  Mix(size_t size, bool loop) : samples_(size), loop_(loop) {}
  size_t Size() const { return samples_.size(); }
  float& operator[](size_t i) { return samples_[i]; }
  // Calls `sample(k)` for k = 0..count-1 and adds it at start + k.
  template <class Sample>
  void Add(size_t start, size_t count, Sample&& sample) {
    size_t at = start;
    for (size_t k = 0; k < count; ++k, ++at) {
      if (!Wrap(at)) return;
      samples_[at] += sample(k);
    }
  }
  const std::vector<float>& Samples() const { return samples_; }

 private:
  // Brings an index past the end back into a loop; false once a one-shot has no room left.
  bool Wrap(size_t& at) const {
    if (at < samples_.size()) return true;
    if (!loop_) return false;
    at %= samples_.size();
    return true;
  }

  std::vector<float> samples_;
  bool loop_;
};

size_t SamplesIn(float seconds, float rate) {
  return static_cast<size_t>(std::lround(seconds * rate));
}

float MidiHz(int note) {
  return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

// Peak-normalised 16-bit clip. One-shots get a few milliseconds of fade at each edge, so they
// start and end in silence whatever their sound does there.
AudioClip Finish(std::string name, std::vector<float> samples, float peak, bool loop) {
  if (!loop) {
    const size_t fade = std::min(SamplesIn(0.003f, kRate), samples.size() / 2);
    for (size_t i = 0; i < fade; ++i) {
      const float gain = Smooth(static_cast<float>(i) / static_cast<float>(fade));
      samples[i] *= gain;
      samples[samples.size() - 1 - i] *= gain;
    }
  }
  float max = 0.0f;
  for (float x : samples)
    max = std::max(max, std::abs(x));
  const float scale = max > 0.0f ? peak * 32767.0f / max : 0.0f;
  std::vector<int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::lrint(samples[i] * scale));
  return AudioClip(std::move(name), kSynthSampleRate, std::move(pcm));
}

// A loop made for playing at `playback_pitch` is made at the rate it will sound at, then stored
// at kSynthSampleRate.
float PitchedRate(const char* caller, float playback_pitch) {
  if (!(playback_pitch >= 0.05f && playback_pitch <= 4.0f)) {
    ReportProgrammingError(std::string(caller) + ": playback pitch " +
                           std::to_string(playback_pitch));
    playback_pitch = 1.0f;
  }
  return kRate * playback_pitch;
}

// ---- Notes -----------------------------------------------------------------------------------

struct NoteShape {
  const Wavetable* tone;
  float attack_s = 0.005f;
  float decay_s = 0.0f;  // time constant from the peak down to the sustain level; 0 = none
  float sustain = 1.0f;
  float release_s = 0.1f;
  float detune = 0.0f;  // a second voice of the tone this much sharper (0.003 = 0.3 %)
  float vibrato_hz = 0.0f;
  float vibrato_depth = 0.0f;  // fraction of the frequency
  float bend = 1.0f;           // frequency ratio reached at the end of the held part
};

struct Note {
  float start_s;
  float length_s;  // held; the release follows
  float hz;
  float gain;
};

void MixNote(Mix& mix, float rate, const Note& note, const NoteShape& shape) {
  const size_t held = SamplesIn(note.length_s, rate);
  const size_t count = held + std::max<size_t>(1, SamplesIn(shape.release_s, rate));
  const float attack = std::max(1.0f, shape.attack_s * rate);
  const float release = static_cast<float>(count - held);
  const float decay_step = shape.decay_s > 0.0f ? std::exp(-1.0f / (shape.decay_s * rate)) : 1.0f;
  const float bend_step =
      std::pow(shape.bend, 1.0f / static_cast<float>(std::max<size_t>(1, held)));
  const float vibrato_step = shape.vibrato_hz / rate;
  const float detune = 1.0f + shape.detune;
  Phase main, second, vibrato;
  float decay = 1.0f;
  float dt = note.hz / rate;
  mix.Add(SamplesIn(note.start_s, rate), count, [&](size_t k) {
    float env = shape.sustain + (1.0f - shape.sustain) * decay;
    decay *= decay_step;
    if (static_cast<float>(k) < attack) env *= static_cast<float>(k) / attack;
    if (k >= held) {
      const float r = 1.0f - static_cast<float>(k - held) / release;
      env *= r * r;
    } else {
      dt *= bend_step;
    }
    float step = dt;
    if (shape.vibrato_depth > 0.0f) {
      step *= 1.0f + shape.vibrato_depth * Sine(vibrato.Advance(vibrato_step));
    }
    float v = shape.tone->At(main.Advance(step));
    if (shape.detune != 0.0f) v += shape.tone->At(second.Advance(step * detune));
    return v * env * note.gain;
  });
}

// A noise burst through a band-pass: exhaust pulses, hi-hats.
struct Burst {
  float start_s;
  float tau_s;  // decay time constant; the burst lasts five of them
  float hz;
  float q;
  float gain;
};

void MixBurst(Mix& mix, float rate, const Burst& burst, Rng& rng, bool high_pass) {
  Svf filter(burst.hz, burst.q, rate);
  const float decay_step = std::exp(-1.0f / (burst.tau_s * rate));
  const float attack = std::max(1.0f, 0.004f * rate);
  float decay = 1.0f;
  mix.Add(SamplesIn(burst.start_s, rate), SamplesIn(5.0f * burst.tau_s, rate), [&](size_t k) {
    const Svf::Out out = filter.Process(rng.Uniform());
    float env = decay * std::min(1.0f, static_cast<float>(k) / attack);
    decay *= decay_step;
    return (high_pass ? out.high : out.band + 0.5f * out.low) * env * burst.gain;
  });
}

}  // namespace

// ---- The sounds ------------------------------------------------------------------------------

AudioClip SynthHorn() {
  constexpr float kLength_s = 1.5f;
  const size_t n = SamplesIn(kLength_s, kRate);
  std::vector<float> tone(n);
  Rng rng(0x484f524eu);
  for (float hz : {311.13f, 392.00f, 466.16f}) {
    Phase low{rng.Range(0.0f, 1.0f)}, flat{rng.Range(0.0f, 1.0f)}, sharp{rng.Range(0.0f, 1.0f)};
    float bend = 0.04f;  // starts 4 % flat and rises to pitch, as air horns do
    const float bend_step = std::exp(-1.0f / (0.05f * kRate));
    for (size_t i = 0; i < n; ++i) {
      const float f = hz * (1.0f - bend) / kRate;
      bend *= bend_step;
      tone[i] += Saw(flat.Advance(f * 0.996f), f * 0.996f) +
                 Saw(sharp.Advance(f * 1.004f), f * 1.004f) +
                 0.6f * Square(low.Advance(f * 0.5f), f * 0.5f);
    }
  }
  Svf bell(1100.0f, 0.9f, kRate);
  Lowpass soften(2800.0f, kRate);
  Phase tremolo;
  for (size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float body = soften.Process(0.6f * tone[i] + 0.8f * bell.Process(tone[i]).band);
    const float breath = 0.02f * rng.Uniform();
    const float wobble = 1.0f + 0.03f * Sine(tremolo.Advance(5.5f / kRate));
    tone[i] = (body * wobble + breath) * AttackRelease(t, 0.06f, 0.3f, kLength_s);
  }
  return Finish("horn", std::move(tone), 0.85f, false);
}

AudioClip SynthHeldHorn() {
  // 1 s, and every tone a whole number of hertz: each one has whole cycles in the loop.
  constexpr uint32_t kLength = kSynthSampleRate;
  struct Tone {
    LoopPhase phase;
    float dt;
    float gain;
    bool square;
  };
  std::vector<Tone> tones;
  Rng rng(0x2b4f4c44u);
  for (uint32_t hz : {311u, 392u, 466u}) {
    for (uint32_t cycles : {hz - 1, hz + 1})  // detuned pairs beat slowly, like a real horn
      tones.push_back(
          {LoopPhase(cycles, kLength), static_cast<float>(cycles) / kRate, 1.0f, false});
    const uint32_t low = hz / 2;
    tones.push_back({LoopPhase(low, kLength, rng.Range(0.0f, 1.0f)),
                     static_cast<float>(low) / kRate, 0.6f, true});
  }
  std::vector<float> chord(kLength);
  for (uint32_t i = 0; i < kLength; ++i) {
    for (Tone& tone : tones) {
      const float t = tone.phase.Advance();
      chord[i] += tone.gain * (tone.square ? Square(t, tone.dt) : Saw(t, tone.dt));
    }
  }
  // The filters run over the loop twice; the second pass starts from the state the wrap hands
  // them, so the join is seamless.
  Svf bell(1100.0f, 0.9f, kRate);
  Lowpass soften(2800.0f, kRate);
  LoopPhase tremolo(5, kLength);
  std::vector<float> out(kLength);
  for (uint32_t pass = 0; pass < 2; ++pass) {
    for (uint32_t i = 0; i < kLength; ++i) {
      const float body = soften.Process(0.6f * chord[i] + 0.8f * bell.Process(chord[i]).band);
      out[i] = body * (1.0f + 0.03f * Sine(tremolo.Advance())) + 0.02f * IndexNoise(0x484f4c44u, i);
    }
  }
  // Saw edges after so light a filter are still steep; put the join where the wave is smoothest.
  const auto bend = [&](uint32_t i) {
    const float before = out[(i + kLength - 1) % kLength], after = out[(i + 1) % kLength];
    return std::abs(after - 2.0f * out[i] + before);
  };
  uint32_t smoothest = 0;
  for (uint32_t i = 0; i < kLength; ++i) {
    if (bend(i) + bend((i + kLength - 1) % kLength) <
        bend(smoothest) + bend((smoothest + kLength - 1) % kLength))
      smoothest = i;
  }
  std::rotate(out.begin(), out.begin() + smoothest, out.end());
  return Finish("horn_held", std::move(out), 0.85f, true);
}

AudioClip SynthEngineLoop(EngineLoopKind kind, float playback_pitch) {
  struct LoopShape {
    const char* name;
    float loop_s;
    int pulses;  // per loop
    float rumble_hz;
    float pulse_tau_s;
    float pulse_hz;
    float pulse_gain;
    uint32_t seed;
  };
  static constexpr LoopShape kLoopShapes[] = {
      {"engine_idle", 2.0f, 4, 32.0f, 0.14f, 600.0f, 0.5f, 0x49444c45u},
      {"engine_slow", 2.0f, 8, 46.0f, 0.09f, 900.0f, 0.8f, 0x534c4f57u},
      {"engine_fast", 1.6f, 16, 64.0f, 0.05f, 1300.0f, 0.9f, 0x46415354u},
  };
  const LoopShape& shape = kLoopShapes[static_cast<int>(kind)];
  const float rate = PitchedRate("SynthEngineLoop", playback_pitch);
  const auto length = static_cast<uint32_t>(SamplesIn(shape.loop_s, rate));
  Rng rng(shape.seed);

  // The pulse rhythm, accented in fours, shapes both the rumble and the exhaust.
  constexpr float kAccent[] = {1.0f, 0.7f, 0.85f, 0.65f};
  std::vector<float> accents(shape.pulses);
  for (int p = 0; p < shape.pulses; ++p)
    accents[p] = kAccent[p % 4] * (1.0f + 0.08f * rng.Uniform());
  Mix pulse(length, true);
  Mix mix(length, true);
  for (int p = 0; p < shape.pulses; ++p) {
    const float start_s = static_cast<float>(p) * shape.loop_s / static_cast<float>(shape.pulses);
    const float decay_step = std::exp(-1.0f / (shape.pulse_tau_s * rate));
    float decay = accents[p];
    const float attack = 0.01f * rate;
    pulse.Add(SamplesIn(start_s, rate), SamplesIn(5.0f * shape.pulse_tau_s, rate), [&](size_t k) {
      return std::min(1.0f, static_cast<float>(k) / attack) * (decay *= decay_step);
    });
    MixBurst(mix, rate,
             {start_s, shape.pulse_tau_s, shape.pulse_hz * (1.0f + 0.1f * rng.Uniform()), 1.1f,
              shape.pulse_gain * accents[p]},
             rng, false);
  }

  // Six harmonics with their own phases, swelling with each pulse.
  std::vector<float> gains(6), phases(6);
  for (int h = 1; h <= 6; ++h) {
    gains[h - 1] = 0.5f / static_cast<float>(h);
    phases[h - 1] = rng.Range(0.0f, 1.0f);
  }
  const Wavetable rumble(gains, phases);
  LoopPhase phase(static_cast<uint32_t>(std::lround(shape.rumble_hz * shape.loop_s)), length);
  for (size_t i = 0; i < length; ++i)
    mix[i] += rumble.At(phase.Advance()) * (0.55f + 0.45f * std::min(1.0f, pulse[i]));
  return Finish(shape.name, mix.Samples(), 0.8f, true);
}

AudioClip SynthElectricLoop(EngineLoopKind kind, float playback_pitch) {
  struct HumShape {
    const char* name;
    float loop_s;
    float whine_hz;  // 0: standing, the motors are quiet
    float whine_gain;
    int clacks;  // rail joints per loop, each heard twice, once under each bogie
    float clack_gain;
    uint32_t seed;
  };
  static constexpr HumShape kHumShapes[] = {
      {"electric_idle", 2.0f, 0.0f, 0.0f, 0, 0.0f, 0x45494445u},
      {"electric_slow", 2.0f, 420.0f, 0.35f, 2, 0.5f, 0x45534c4fu},
      {"electric_fast", 2.0f, 980.0f, 0.45f, 6, 0.6f, 0x45464153u},
  };
  const HumShape& shape = kHumShapes[static_cast<int>(kind)];
  const float rate = PitchedRate("SynthElectricLoop", playback_pitch);
  const auto length = static_cast<uint32_t>(SamplesIn(shape.loop_s, rate));
  const auto cycles = [&](float hz) {
    return static_cast<uint32_t>(std::lround(hz * shape.loop_s));
  };
  Rng rng(shape.seed);

  // The transformer: 100 Hz and its harmonics, the even ones strong, as magnetostriction makes.
  const Wavetable hum(std::vector<float>{1.0f, 0.6f, 0.35f, 0.3f, 0.12f, 0.1f},
                      std::vector<float>{0.0f, 0.13f, 0.41f, 0.07f, 0.66f, 0.29f});
  LoopPhase hum_phase(cycles(100.0f), length);
  // The motor whine with a fainter fifth above it, wavering slowly.
  LoopPhase whine(cycles(shape.whine_hz), length), fifth(cycles(1.5f * shape.whine_hz), length);
  LoopPhase waver(cycles(1.0f), length);
  Mix mix(length, true);
  for (uint32_t i = 0; i < length; ++i) {
    const float swell = 1.0f + 0.15f * Sine(waver.Advance());
    mix[i] += 0.5f * hum.At(hum_phase.Advance()) +
              shape.whine_gain * swell * (Sine(whine.Advance()) + 0.3f * Sine(fifth.Advance()));
  }
  // Rail joints: a clack under the leading bogie and one under the trailing bogie just after.
  for (int c = 0; c < shape.clacks; ++c) {
    const float at_s = static_cast<float>(c) * shape.loop_s / static_cast<float>(shape.clacks);
    for (float offset_s : {0.0f, 0.12f * shape.loop_s / static_cast<float>(shape.clacks)}) {
      MixBurst(mix, rate,
               {at_s + offset_s, 0.012f, 1800.0f * (1.0f + 0.1f * rng.Uniform()), 1.4f,
                shape.clack_gain},
               rng, false);
    }
  }
  // Cooling fans: a soft steady hiss.
  Svf fan(1500.0f, 0.6f, rate);
  for (uint32_t pass = 0; pass < 2; ++pass) {
    for (uint32_t i = 0; i < length; ++i) {
      const float hiss = 0.08f * fan.Process(IndexNoise(shape.seed, i)).band;
      if (pass == 1) mix[i] += hiss;
    }
  }
  return Finish(shape.name, mix.Samples(), 0.8f, true);
}

AudioClip SynthCrowdMurmur() {
  constexpr uint32_t kLength = 3 * kSynthSampleRate;  // 3 s
  // Each voice swells and fades at random, syllable by syllable, through knots spread evenly
  // around the loop. Swells move slowly: they are worked out every kBlock samples and
  // interpolated.
  constexpr uint32_t kBlock = 42;
  static_assert(kLength % kBlock == 0);
  // The filters run this far into the loop's end first, so their state at its start is what
  // the wrap from its end will hand them.
  constexpr uint32_t kWarmUp = 48 * kBlock;
  constexpr uint32_t kFirst = kLength - kWarmUp;
  struct Voice {
    uint32_t seed;
    Svf formant;
    std::vector<float> knots;
    float Swell(uint32_t at) const {
      const float x = static_cast<float>(at) * static_cast<float>(knots.size()) / kLength;
      const auto i = static_cast<size_t>(x);
      const float a = knots[i % knots.size()], b = knots[(i + 1) % knots.size()];
      return a + (b - a) * Smooth(x - static_cast<float>(i));
    }
  };
  Rng rng(0x43524f57u);
  std::vector<Voice> voices;
  for (uint32_t v = 0; v < 6; ++v) {
    const float formant_hz = rng.Range(350.0f, 1100.0f);
    const float q = rng.Range(1.5f, 3.0f);
    const float gain = rng.Range(0.6f, 1.0f);
    std::vector<float> knots(rng.Int(12, 21));  // 4 to 7 syllables a second
    for (float& knot : knots) {
      const float level = rng.Range(0.0f, 1.0f);
      knot = gain * level * level;  // mostly quiet, with now and then a louder word
    }
    voices.push_back({0x1000u + v, Svf(formant_hz, q, kRate), std::move(knots)});
  }
  Svf room(500.0f, 0.7f, kRate);  // and the room: a steady wash

  std::vector<float> out(kLength);
  std::vector<float> swell(voices.size()), swell_step(voices.size());
  uint32_t at = kFirst;
  for (uint32_t block = 0; block < (kLength + kWarmUp) / kBlock; ++block) {
    if (at == kLength) at = 0;
    for (size_t v = 0; v < voices.size(); ++v) {
      swell[v] = voices[v].Swell(at);
      swell_step[v] = (voices[v].Swell((at + kBlock) % kLength) - swell[v]) / kBlock;
    }
    const bool keep = block >= kWarmUp / kBlock;
    for (uint32_t k = 0; k < kBlock; ++k, ++at) {
      // All voices in one pass, so their filters (each a chain of dependent steps) overlap.
      float sum = 0.25f * room.Process(IndexNoise(0x2000u, at)).band;
      for (size_t v = 0; v < voices.size(); ++v) {
        sum += voices[v].formant.Process(IndexNoise(voices[v].seed, at)).band * swell[v];
        swell[v] += swell_step[v];
      }
      if (keep) out[at] = sum;
    }
  }
  return Finish("crowd_murmur", std::move(out), 0.7f, true);
}

AudioClip SynthBrakeSqueal() {
  constexpr float kLength_s = 1.5f;
  const size_t n = SamplesIn(kLength_s, kRate);
  std::vector<float> out(n);
  Rng rng(0x53515545u);
  Wander pitch(0x50495443u, 0.08f, kRate);
  Wander level(0x4c45564cu, 0.06f, kRate);
  Svf hiss(3500.0f, 0.7f, kRate);
  Svf grind(380.0f, 2.0f, kRate);
  Phase vibrato, first, second, under;
  for (size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float hz = 2900.0f * (1.0f + 0.025f * pitch.Next()) *
                     (1.0f + 0.006f * Sine(vibrato.Advance(7.3f / kRate)));
    const float env = AttackRelease(t, 0.12f, 0.35f, kLength_s);
    const float squeal = Sine(first.Advance(hz / kRate)) +
                         0.35f * Sine(second.Advance(2.03f * hz / kRate)) +
                         0.25f * Sine(under.Advance(0.51f * hz / kRate));
    const float noise = rng.Uniform();
    out[i] = env * ((0.8f + 0.2f * level.Next()) * squeal + 0.12f * hiss.Process(noise).high +
                    0.18f * grind.Process(noise).band);
  }
  return Finish("brake_squeal", std::move(out), 0.8f, false);
}

AudioClip SynthClick(ClickKind kind) {
  const bool tick = kind == ClickKind::kTick;
  const size_t n = SamplesIn(tick ? 0.04f : 0.09f, kRate);
  std::vector<float> out(n);
  Rng rng(tick ? 0x5449434bu : 0x504f5021u);
  Svf snap(2500.0f, 0.7f, kRate);
  Phase tone, overtone;
  for (size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    if (tick) {
      const float body = Sine(tone.Advance(2100.0f / kRate)) * std::exp(-t / 0.005f);
      out[i] = body + 0.6f * snap.Process(rng.Uniform()).high * std::exp(-t / 0.0015f);
    } else {
      const float hz = 700.0f + 600.0f * std::exp(-t / 0.02f);
      const float attack = std::min(1.0f, t / 0.002f);
      out[i] = (Sine(tone.Advance(hz / kRate)) + 0.3f * Sine(overtone.Advance(2.0f * hz / kRate))) *
               attack * std::exp(-t / 0.018f);
    }
  }
  return Finish(tick ? "click_tick" : "click_pop", std::move(out), 0.8f, false);
}

AudioClip SynthJingle(JingleKind kind) {
  if (kind == JingleKind::kSuccess) {
    Mix mix(SamplesIn(1.2f, kRate), false);
    std::vector<float> gains = Series(9, true, 1.3f);  // a mellow square over a sine
    gains[0] += 0.8f;
    const Wavetable bright(gains);
    const NoteShape shape{.tone = &bright, .decay_s = 0.15f, .sustain = 0.5f, .release_s = 0.25f};
    const Note notes[] = {{0.00f, 0.10f, MidiHz(72), 1.0f}, {0.11f, 0.10f, MidiHz(76), 1.0f},
                          {0.22f, 0.10f, MidiHz(79), 1.0f}, {0.33f, 0.55f, MidiHz(84), 1.0f},
                          {0.33f, 0.55f, MidiHz(76), 0.5f}, {0.33f, 0.55f, MidiHz(79), 0.5f}};
    for (const Note& note : notes)
      MixNote(mix, kRate, note, shape);
    return Finish("jingle_success", mix.Samples(), 0.8f, false);
  }
  Mix mix(SamplesIn(1.7f, kRate), false);
  const Wavetable brassy(Series(10, false, 1.4f));  // a saw with its top rolled off
  const NoteShape brass{.tone = &brassy,
                        .attack_s = 0.01f,
                        .decay_s = 0.4f,
                        .sustain = 0.7f,
                        .release_s = 0.25f,
                        .detune = 0.003f};
  NoteShape sag = brass;
  sag.vibrato_hz = 5.0f;
  sag.vibrato_depth = 0.012f;
  sag.bend = 0.94f;
  MixNote(mix, kRate, {0.00f, 0.24f, MidiHz(67), 1.0f}, brass);
  MixNote(mix, kRate, {0.26f, 0.24f, MidiHz(66), 1.0f}, brass);
  MixNote(mix, kRate, {0.52f, 0.24f, MidiHz(65), 1.0f}, brass);
  MixNote(mix, kRate, {0.78f, 0.60f, MidiHz(64), 1.0f}, sag);
  return Finish("jingle_failure", mix.Samples(), 0.8f, false);
}

AudioClip SynthMusicLoop() {
  constexpr float kBeat_s = 0.6f;  // 100 beats a minute
  constexpr float kBar_s = 4.0f * kBeat_s;
  constexpr float kEighth_s = kBeat_s / 2.0f;
  constexpr int kRest = -1;
  // I - vi - IV - V in C: pad voicing, bass root, and a melody in eighths.
  struct Bar {
    int chord[3];
    int root;
    int melody[8];
  };
  static constexpr Bar kBars[] = {
      {{60, 64, 67}, 48, {76, kRest, 79, kRest, 81, 79, 76, kRest}},
      {{60, 64, 69}, 45, {72, 76, 81, kRest, 79, 76, 72, kRest}},
      {{60, 65, 69}, 41, {77, kRest, 76, 74, 72, kRest, 69, 72}},
      {{59, 62, 67}, 43, {71, 74, 79, kRest, 77, kRest, 74, 71}},
  };
  const Wavetable soft_saw(Series(8, false, 1.6f));
  const Wavetable round(std::vector<float>{1.0f, 0.0f, 0.06f, 0.0f, 0.02f});
  std::vector<float> lead_gains = Series(7, true, 1.5f);
  lead_gains[0] += 0.9f;
  const Wavetable flute(lead_gains);
  const NoteShape pad{.tone = &soft_saw, .attack_s = 0.25f, .release_s = 0.6f, .detune = 0.0025f};
  const NoteShape bass{.tone = &round, .decay_s = 0.25f, .sustain = 0.4f, .release_s = 0.08f};
  const NoteShape lead{.tone = &flute,
                       .attack_s = 0.006f,
                       .decay_s = 0.2f,
                       .sustain = 0.45f,
                       .release_s = 0.12f,
                       .vibrato_hz = 5.5f,
                       .vibrato_depth = 0.004f};
  constexpr float kBassBeats[] = {0.0f, 1.5f, 2.0f, 3.0f};

  Mix mix(SamplesIn(4.0f * kBar_s, kRate), true);
  // Pad, bass and kick stay under 3.5 kHz: they are made at half the rate, which halves what
  // the loop costs to make, and interpolated back up at the end.
  constexpr float kLowRate = kRate / 2.0f;
  Mix low(mix.Size() / 2, true);
  Rng rng(0x4d555349u);
  for (int b = 0; b < 4; ++b) {
    const Bar& bar = kBars[b];
    const float bar_s = static_cast<float>(b) * kBar_s;
    for (int note : bar.chord)
      MixNote(low, kLowRate, {bar_s, kBar_s - 0.1f, MidiHz(note), 0.11f}, pad);
    for (float beat : kBassBeats) {
      MixNote(low, kLowRate,
              {bar_s + beat * kBeat_s, beat == 1.5f ? 0.25f : 0.4f, MidiHz(bar.root), 0.32f}, bass);
    }
    for (int slot = 0; slot < 8; ++slot) {
      if (bar.melody[slot] == kRest) continue;
      const bool held = slot == 7 || bar.melody[slot + 1] == kRest;
      MixNote(mix, kRate,
              {bar_s + static_cast<float>(slot) * kEighth_s, held ? 0.55f : 0.26f,
               MidiHz(bar.melody[slot]), 0.22f},
              lead);
    }
    for (int beat : {0, 2}) {  // kick: a falling sine thump
      float decay = 1.0f, glide = 1.0f;
      const float decay_step = std::exp(-1.0f / (0.12f * kLowRate));
      const float glide_step = std::exp(-1.0f / (0.04f * kLowRate));
      Phase phase;
      low.Add(SamplesIn(bar_s + static_cast<float>(beat) * kBeat_s, kLowRate),
              SamplesIn(0.35f, kLowRate), [&](size_t) {
                const float hz = 45.0f + 65.0f * (glide *= glide_step);
                return 0.5f * Sine(phase.Advance(hz / kLowRate)) * (decay *= decay_step);
              });
    }
    for (int slot = 1; slot < 8; slot += 2) {
      MixBurst(mix, kRate,
               {bar_s + static_cast<float>(slot) * kEighth_s, 0.02f, 7000.0f, 0.7f, 0.08f}, rng,
               true);
    }
  }
  for (size_t i = 0; i < low.Size(); ++i) {
    const float next = low[i + 1 == low.Size() ? 0 : i + 1];
    mix[2 * i] += low[i];
    mix[2 * i + 1] += 0.5f * (low[i] + next);
  }
  return Finish("music_loop", mix.Samples(), 0.75f, true);
}

std::vector<AudioClip> SynthLibrary() {
  std::vector<AudioClip> clips;
  clips.push_back(SynthHorn());
  clips.push_back(SynthHeldHorn());
  for (EngineLoopKind kind : {EngineLoopKind::kIdle, EngineLoopKind::kSlow, EngineLoopKind::kFast})
    clips.push_back(SynthEngineLoop(kind));
  for (EngineLoopKind kind : {EngineLoopKind::kIdle, EngineLoopKind::kSlow, EngineLoopKind::kFast})
    clips.push_back(SynthElectricLoop(kind));
  clips.push_back(SynthCrowdMurmur());
  clips.push_back(SynthBrakeSqueal());
  clips.push_back(SynthClick(ClickKind::kTick));
  clips.push_back(SynthClick(ClickKind::kPop));
  clips.push_back(SynthJingle(JingleKind::kSuccess));
  clips.push_back(SynthJingle(JingleKind::kFailure));
  clips.push_back(SynthMusicLoop());
  return clips;
}

}  // namespace sw
