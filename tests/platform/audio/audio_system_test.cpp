#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "tests/platform/audio/audio_fixture.h"

namespace sw::test {
namespace {

using ::testing::ElementsAre;

TEST(AudioClip, LengthAndSamplesInEitherFormat) {
  const AudioClip pcm("pcm", 4, std::vector<int16_t>{0, 16384, -32768, 32767, 0, 0});
  const AudioClip floats("floats", 2, std::vector<float>{0.25f, -1.0f, 0.5f});
  EXPECT_EQ(pcm.Format(), SampleFormat::kInt16);
  EXPECT_DOUBLE_EQ(pcm.LengthSeconds(), 1.5);
  EXPECT_EQ(pcm.Int16Samples().size(), 6u);
  EXPECT_TRUE(pcm.FloatSamples().empty());
  EXPECT_FLOAT_EQ(pcm.SampleAt(1), 0.5f);
  EXPECT_FLOAT_EQ(pcm.SampleAt(2), -1.0f);
  EXPECT_EQ(floats.Format(), SampleFormat::kFloat32);
  EXPECT_DOUBLE_EQ(floats.LengthSeconds(), 1.5);
  EXPECT_TRUE(floats.Int16Samples().empty());
  EXPECT_FLOAT_EQ(floats.SampleAt(2), 0.5f);
  EXPECT_THROW(AudioClip("bad", 0, std::vector<int16_t>{}), ProgrammingError);
}

TEST(AudioSystem, MasterVolumeIsClampedAndReachesTheBackend) {
  AudioFixture f;
  for (auto [set, expected] : {std::pair{-0.5f, 0.0f},
                               {0.3f, 0.3f},
                               {1.7f, 1.0f},
                               {NAN, 0.0f},
                               {1.0f, 1.0f},
                               {0.0f, 0.0f}}) {
    SCOPED_TRACE(set);
    f.audio().SetMasterVolume(set);
    EXPECT_FLOAT_EQ(f.audio().MasterVolume(), expected);
    EXPECT_FLOAT_EQ(f.device().MasterGain(), expected);
  }
}

TEST(AudioSystem, ClipsByName) {
  AudioSystem audio;
  const auto horn = audio.AddClip(AudioClip("horn", 1000, std::vector<int16_t>(10)));
  EXPECT_EQ(audio.FindClip("horn"), horn);
  EXPECT_EQ(audio.FindClip("Horn"), nullptr);
  EXPECT_THROW(audio.AddClip(AudioClip("horn", 1000, std::vector<int16_t>(20))), ProgrammingError);
  EXPECT_EQ(audio.FindClip("horn")->SampleCount(), 10u);
}

TEST(AudioSystem, UpdateAdvancesByTheClocksUnscaledDelta) {
  AudioSystem audio;
  AudioBackend& backend = audio.Backend();
  const AudioVoiceId voice = audio.CreateVoice();
  backend.SetBuffer(voice, audio.BufferFor(AudioFixture::Clip("tone", 0.5)));
  backend.Play(voice);
  audio.Update();  // no clock yet: time stands still
  EXPECT_TRUE(backend.IsPlaying(voice));
  Clock clock;
  clock.SetTimeScale(0.0f);
  audio.SetClock(&clock);
  clock.BeginFrame(0.4f);
  audio.Update();
  EXPECT_TRUE(backend.IsPlaying(voice));
  clock.BeginFrame(0.2f);
  audio.Update();
  EXPECT_FALSE(backend.IsPlaying(voice));
  audio.DestroyVoice(voice);
}

TEST(AudioSystem, BackendSwapsOnlyWithoutLiveVoices) {
  AudioFixture f;
  SoundSource& source = f.Source("Speaker", AudioFixture::Clip("tone", 1.0));
  f.audio().SetMasterVolume(0.5f);
  source.Play();
  EXPECT_THROW(f.audio().SetBackend(std::make_unique<NullAudioBackend>()), ProgrammingError);
  EXPECT_THROW(f.audio().SetBackend(nullptr), ProgrammingError);

  source.SetEnabled(false);
  f.audio().SetBackend(std::make_unique<NullAudioBackend>());
  EXPECT_THAT(f.device().Record(), ElementsAre("master gain 0.5"));
  source.SetEnabled(true);
  source.Play();  // the clip is uploaded again, to the new device
  EXPECT_THAT(f.Lines("buffer"), ElementsAre("buffer 1 tone 1 s"));
  EXPECT_TRUE(source.IsPlaying());
}

TEST(NullAudioBackend, SimulatesPlaybackAndRejectsMisuse) {
  NullAudioBackend backend;
  const AudioClip clip("hum", 1000, std::vector<int16_t>(500));
  const AudioBufferId buffer = backend.CreateBuffer(clip);
  const AudioVoiceId voice = backend.CreateVoice();
  backend.Play(voice);
  EXPECT_FALSE(backend.IsPlaying(voice));  // no buffer: nothing to play

  backend.SetBuffer(voice, buffer);
  backend.SetLooping(voice, true);
  backend.Play(voice);
  for (int i = 0; i < 7; ++i)
    backend.Update(0.2f);  // 1.4 s: around the loop twice, 0.4 s into it
  EXPECT_TRUE(backend.IsPlaying(voice));
  backend.SetLooping(voice, false);
  backend.Update(0.05f);
  EXPECT_TRUE(backend.IsPlaying(voice));
  backend.Update(0.1f);
  EXPECT_FALSE(backend.IsPlaying(voice));

  EXPECT_THROW(backend.DestroyBuffer(buffer), ProgrammingError);  // still set on the voice
  EXPECT_THROW(backend.Play(voice + 1), ProgrammingError);
  EXPECT_THROW(backend.SetPitch(voice, 0.0f), ProgrammingError);
  backend.DestroyVoice(voice);
  backend.DestroyBuffer(buffer);
  EXPECT_THROW(backend.IsPlaying(voice), ProgrammingError);
  EXPECT_EQ(backend.VoiceCount() + backend.BufferCount(), 0u);
}

}  // namespace
}  // namespace sw::test
