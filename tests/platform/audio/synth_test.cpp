/*
 * Synthesises sounds and checks the raw samples, without playing anything. A table pairs clips
 * with a length range and whether they loop; the samples are read out as floats, then measured for
 * loudness, peak and edges. Two further tests compare results with one another: two builds of the
 * library must match sample for sample, and a pitched loop is measured against the normal one.
 */
#include "platform/audio/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "platform/core/log.h"

namespace sw {
namespace {

// The length range is inclusive and in seconds; loop picks the edge check, a smooth join for loops
// or near silence at both ends for the rest.
struct Expected {
  AudioClip clip;
  bool loop;
  double min_s;
  double max_s;
};

// Sums in double so that small squares are not lost to float rounding. An empty clip gives 0.0 /
// 0.0, a NaN, which fails the loudness check because NaN is not greater than anything.
double Rms(const std::vector<float>& x) {
  double sum = 0.0;
  for (float v : x)
    sum += static_cast<double>(v) * v;
  return std::sqrt(sum / static_cast<double>(x.size()));
}

std::vector<float> Samples(const AudioClip& clip) {
  std::vector<float> out(clip.SampleCount());
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = clip.SampleAt(i);
  return out;
}

TEST(Synth, EveryClipIsAudibleUnclippedTheRightLengthAndCleanAtItsEdges) {
  // A loop built with pitch 0.2 gets a fifth of the usual 1.0 to 3.0 s range, so 0.2 to 0.6 s.
  const Expected expected[] = {
      {SynthHorn(), false, 1.4, 1.6},
      {SynthHeldHorn(), true, 0.9, 1.1},
      {SynthEngineLoop(EngineLoopKind::kIdle), true, 1.0, 3.0},
      {SynthEngineLoop(EngineLoopKind::kSlow), true, 1.0, 3.0},
      {SynthEngineLoop(EngineLoopKind::kFast), true, 1.0, 3.0},
      {SynthEngineLoop(EngineLoopKind::kIdle, 0.2f), true, 0.2, 0.6},
      {SynthElectricLoop(EngineLoopKind::kIdle, 0.2f), true, 0.2, 0.6},
      {SynthElectricLoop(EngineLoopKind::kSlow), true, 1.0, 3.0},
      {SynthElectricLoop(EngineLoopKind::kFast), true, 1.0, 3.0},
      {SynthCrowdMurmur(), true, 2.0, 4.0},
      {SynthBrakeSqueal(), false, 1.3, 1.7},
      {SynthClick(ClickKind::kTick), false, 0.02, 0.15},
      {SynthClick(ClickKind::kPop), false, 0.02, 0.15},
      {SynthJingle(JingleKind::kSuccess), false, 0.8, 2.0},
      {SynthJingle(JingleKind::kFailure), false, 0.8, 2.0},
      {SynthMusicLoop(), true, 8.0, 12.0},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.clip.Name());
    const std::vector<float> x = Samples(e.clip);
    EXPECT_TRUE(e.clip.SampleRate() == 22050 || e.clip.SampleRate() == 44100);
    EXPECT_GE(e.clip.LengthSeconds(), e.min_s);
    EXPECT_LE(e.clip.LengthSeconds(), e.max_s);
    EXPECT_GT(Rms(x), 0.05);
    float peak = 0.0f;
    for (float v : x)
      peak = std::max(peak, std::abs(v));
    EXPECT_LT(peak, 0.95f);

    if (e.loop) {
      // Played end to start, the join must be as smooth as the samples around it. A click is a
      // sample far off the line through the two before it (a large second difference).
      const auto at = [&](long i) { return x[static_cast<size_t>((i + x.size()) % x.size())]; };
      const auto bend = [&](long i) { return at(i + 1) - 2.0f * at(i) + at(i - 1); };
      double sum = 0.0;
      // Index 0 is the first sample and -1 wraps to the last. The bends at -1 and 0 are the two
      // whose three samples straddle the join, so they are kept out of the average they are judged
      // against: 129 positions less 2 leaves the 127 below.
      for (long i = -64; i <= 64; ++i) {
        if (i != -1 && i != 0) sum += std::pow(bend(i), 2);
      }
      const double nearby = std::sqrt(sum / 127.0);
      EXPECT_LE(std::max(std::abs(bend(-1)), std::abs(bend(0))), 3.0 * nearby + 1e-4);
    } else {
      EXPECT_LT(std::abs(x.front()), 0.01f);
      EXPECT_LT(std::abs(x.back()), 0.01f);
    }
  }
}

TEST(Synth, TheLibraryIsTheSameOnEveryRunAndEveryClipInItIsDistinct) {
  const std::vector<AudioClip> first = SynthLibrary();
  const std::vector<AudioClip> second = SynthLibrary();
  // Stops here on a mismatch, since the loop indexes second by the positions of first.
  ASSERT_EQ(first.size(), second.size());
  std::set<std::string> names;
  for (size_t i = 0; i < first.size(); ++i) {
    SCOPED_TRACE(first[i].Name());
    EXPECT_EQ(first[i].Name(), second[i].Name());
    EXPECT_TRUE(std::ranges::equal(first[i].Int16Samples(), second[i].Int16Samples()));
    names.insert(first[i].Name());
    for (size_t k = 0; k < i; ++k)
      EXPECT_FALSE(std::ranges::equal(first[i].Int16Samples(), first[k].Int16Samples()));
  }
  EXPECT_EQ(names.size(), first.size());
}

TEST(Synth, APrePitchedLoopIsShorterByItsPitch) {
  const AudioClip normal = SynthEngineLoop(EngineLoopKind::kSlow);
  const AudioClip low = SynthEngineLoop(EngineLoopKind::kSlow, 0.25f);
  // A clip holds a whole number of samples, so the scaled length may be off by up to one sample.
  EXPECT_NEAR(low.LengthSeconds(), 0.25 * normal.LengthSeconds(), 1.0 / low.SampleRate());
  EXPECT_THROW(SynthEngineLoop(EngineLoopKind::kSlow, 0.0f), ProgrammingError);
}

}  // namespace
}  // namespace sw
