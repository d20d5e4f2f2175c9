#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/core/log.h"
#include "tests/platform/audio/audio_fixture.h"

namespace sw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(SoundSource, PlayGoesThroughTheBackendAndEndsAfterTheClipLength) {
  AudioFixture f;
  SoundSource& source = f.Source("Speaker", AudioFixture::Clip("tone", 0.5));
  source.SetVolume(0.5f);
  source.Play();
  EXPECT_THAT(f.device().Record(),
              ElementsAre("voice 1 created", "voice 1 gain 0.5", "buffer 1 tone 0.5 s",
                          "voice 1 clip tone", "voice 1 play tone"));
  EXPECT_TRUE(source.IsPlaying());
  f.backend.RunFor(0.45);
  EXPECT_TRUE(source.IsPlaying());
  f.backend.RunFor(0.1);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(f.device().Record().back(), "voice 1 ended tone");
}

TEST(SoundSource, PitchScalesHowLongAClipPlays) {
  struct Case {
    float pitch;
    double still_playing_at_s;
    double ended_by_s;
  };
  for (const Case& c : {Case{2.0f, 0.2, 0.3}, Case{0.5f, 0.9, 1.1}}) {
    SCOPED_TRACE(c.pitch);
    AudioFixture f;
    SoundSource& source = f.Source("Speaker", AudioFixture::Clip("tone", 0.5));
    source.SetPitch(c.pitch);
    source.Play();
    f.backend.RunFor(c.still_playing_at_s);
    EXPECT_TRUE(source.IsPlaying());
    f.backend.RunFor(c.ended_by_s - c.still_playing_at_s);
    EXPECT_FALSE(source.IsPlaying());
  }
}

TEST(SoundSource, LoopsRestartsAndKeepsRealTime) {
  AudioFixture f;
  SoundSource& looped = f.Source("Loop", AudioFixture::Clip("hum", 0.5));
  looped.SetLoop(true);
  SoundSource& restarted = f.Source("Restart", AudioFixture::Clip("tone", 0.5));
  SoundSource& paused = f.Source("Paused", AudioFixture::Clip("beep", 0.5));
  looped.Play();
  restarted.Play();
  f.backend.RunFor(0.3);
  restarted.Play();  // from the start again: 0.6 s in all is not past its end
  f.engine.Time().SetTimeScale(0.0f);
  paused.Play();  // sounds run on real time, so a paused game does not hold them
  f.backend.RunFor(0.3);
  EXPECT_TRUE(restarted.IsPlaying());
  f.backend.RunFor(1.5);
  EXPECT_TRUE(looped.IsPlaying());
  EXPECT_FALSE(restarted.IsPlaying());
  EXPECT_FALSE(paused.IsPlaying());
  EXPECT_THAT(f.Lines("ended hum"), IsEmpty());
}

TEST(SoundSource, OneShotsOverlapTheClipAndEachOtherAndStopEndsThemAll) {
  AudioFixture f;
  SoundSource& source = f.Source("Speaker", AudioFixture::Clip("music", 5.0));
  const auto click = AudioFixture::Clip("click", 0.1);
  source.SetVolume(0.5f);
  source.Play();
  source.PlayOneShot(click, 0.5f);
  source.PlayOneShot(click);  // a second click at once is heard too
  EXPECT_EQ(f.device().PlayingCount(), 3u);
  EXPECT_THAT(f.Lines("gain"),
              ElementsAre("voice 1 gain 0.5", "voice 2 gain 0.25", "voice 3 gain 0.5"));
  source.SetVolume(1.0f);  // reaches the one-shots at their own scale
  EXPECT_FLOAT_EQ(f.device().Gain(2), 0.5f);
  EXPECT_FLOAT_EQ(f.device().Gain(3), 1.0f);

  f.backend.RunFor(0.2);
  EXPECT_EQ(f.device().PlayingCount(), 1u);
  EXPECT_TRUE(source.IsPlaying());  // the one-shots ending leave the clip playing
  source.PlayOneShot(click);
  EXPECT_EQ(f.device().VoiceCount(), 3u);  // a finished one-shot voice is used again
  source.Stop();
  EXPECT_EQ(f.device().PlayingCount(), 0u);
  EXPECT_FALSE(source.IsPlaying());
}

TEST(SoundSource, OneShotAloneIsNotPlayingAndTooManyCutTheOldest) {
  AudioFixture f;
  SoundSource& source = f.Source("Speaker", nullptr);
  const auto click = AudioFixture::Clip("click", 1.0);
  for (size_t i = 0; i < SoundSource::kMaxOneShots + 2; ++i) {
    source.PlayOneShot(click);
    f.backend.RunFrames(1);
  }
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(f.device().VoiceCount(), SoundSource::kMaxOneShots);
  EXPECT_EQ(f.device().PlayingCount(), SoundSource::kMaxOneShots);
  // The first two voices were taken over in turn: each has been played twice.
  EXPECT_THAT(f.Lines("voice 1 play"), ElementsAre("voice 1 play click", "voice 1 play click"));
  EXPECT_THAT(f.Lines("voice 2 play"), ElementsAre("voice 2 play click", "voice 2 play click"));
  EXPECT_THAT(f.Lines("voice 3 play"), ElementsAre("voice 3 play click"));
}

TEST(SoundSource, DisablingOrDestroyingStopsEverythingAndFreesTheVoices) {
  struct Case {
    const char* what;
    std::function<void(AudioFixture&, SceneObject&, SoundSource&)> act;
  };
  const Case cases[] = {
      {"component disabled",
       [](AudioFixture&, SceneObject&, SoundSource& s) { s.SetEnabled(false); }},
      {"object deactivated",
       [](AudioFixture&, SceneObject& o, SoundSource&) { o.SetActive(false); }},
      {"parent deactivated",
       [](AudioFixture&, SceneObject& o, SoundSource&) { o.Parent()->SetActive(false); }},
      {"object destroyed",
       [](AudioFixture& f, SceneObject& o, SoundSource&) {
         o.Destroy();
         f.backend.RunFrames(1);
       }},
      {"scene unloaded",
       [](AudioFixture& f, SceneObject&, SoundSource&) { f.engine.LoadSceneNow("Empty"); }},
      {"destroyed as the scene unloads",
       [](AudioFixture& f, SceneObject& o, SoundSource&) {
         o.Destroy();
         f.engine.LoadSceneNow("Empty");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioFixture f;
    f.engine.RegisterScene("Empty", [](Scene&) {});
    std::vector<std::string> events;
    f.audio().AddObserver([&](const AudioEvent& e) { events.push_back(std::string(e.operation)); });
    SceneObject& parent = f.Make("Parent");
    SceneObject& object = f.Make("Speaker", &parent);
    SoundSource& source = object.AddComponent<SoundSource>();
    source.SetClip(AudioFixture::Clip("engine", 1.0));
    source.SetLoop(true);
    source.Play();
    source.PlayOneShot(AudioFixture::Clip("click", 1.0));
    c.act(f, object, source);
    EXPECT_EQ(f.device().VoiceCount(), 0u);
    EXPECT_THAT(events, ElementsAre("play", "one_shot", "stop"));
  }
}

TEST(SoundSource, PlayOnEnablePlaysEachTimeTheSourceComesOn) {
  AudioFixture f;
  SceneObject& object = f.Make("Music");
  object.SetActive(false);
  SoundSource& source = object.AddComponent<SoundSource>();
  source.SetClip(AudioFixture::Clip("music", 10.0));
  source.SetPlayOnEnable(true);
  EXPECT_EQ(f.device().VoiceCount(), 0u);
  object.SetActive(true);
  EXPECT_TRUE(source.IsPlaying());
  object.SetActive(false);
  EXPECT_FALSE(source.IsPlaying());
  source.SetEnabled(false);
  object.SetActive(true);
  EXPECT_EQ(f.device().PlayingCount(), 0u);
  source.SetEnabled(true);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_THAT(f.Lines("play"), ElementsAre("voice 1 play music", "voice 2 play music"));
}

TEST(SoundSource, PlayOnAnInactiveSourceOrWithoutAClipWarnsAndDoesNothing) {
  AudioFixture f;
  SceneObject& hidden = f.Make("Hidden");
  hidden.SetActive(false);
  SoundSource& inactive = hidden.AddComponent<SoundSource>();
  inactive.SetClip(AudioFixture::Clip("tone", 1.0));
  SoundSource& empty = f.Source("Empty", nullptr);
  LogSink log;
  inactive.Play();
  inactive.PlayOneShot(AudioFixture::Clip("click", 1.0));
  empty.Play();
  empty.PlayOneShot(nullptr);
  EXPECT_TRUE(log.Contains("SoundSource::Play on \"Hidden\": the source is not active"));
  EXPECT_TRUE(log.Contains("SoundSource::PlayOneShot on \"Hidden\": the source is not active"));
  EXPECT_TRUE(log.Contains("SoundSource::Play on \"Empty\": no clip"));
  EXPECT_TRUE(log.Contains("SoundSource::PlayOneShot on \"Empty\": no clip"));
  EXPECT_EQ(f.device().VoiceCount(), 0u);
  EXPECT_FALSE(inactive.IsPlaying());
}

TEST(SoundSource, ANewClipStopsTheOldOneAndEachClipIsUploadedOnce) {
  AudioFixture f;
  const auto slow = AudioFixture::Clip("slow", 2.0);
  const auto fast = AudioFixture::Clip("fast", 2.0);
  SoundSource& source = f.Source("Engine", slow);
  source.Play();
  source.SetClip(fast);
  EXPECT_FALSE(source.IsPlaying());
  source.Play();
  source.SetClip(slow);
  source.Play();
  source.SetClip(slow);  // the same clip again changes nothing
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_THAT(f.Lines("buffer"), ElementsAre("buffer 1 slow 2 s", "buffer 2 fast 2 s"));
  EXPECT_THAT(f.Lines("play"),
              ElementsAre("voice 1 play slow", "voice 1 play fast", "voice 1 play slow"));
}

TEST(SoundSource, VolumeAndPitchAreClampedAndReachThePlayingVoice) {
  AudioFixture f;
  SoundSource& source = f.Source("Speaker", AudioFixture::Clip("tone", 1.0));
  source.Play();
  struct Case {
    float set;
    float volume;
    float pitch;
  };
  const Case cases[] = {{-1.0f, 0.0f, SoundSource::kMinPitch},
                        {0.2f, 0.2f, 0.2f},
                        {5.0f, 1.0f, SoundSource::kMaxPitch},
                        {NAN, 0.0f, SoundSource::kMinPitch}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    source.SetVolume(c.set);
    source.SetPitch(c.set);
    EXPECT_FLOAT_EQ(source.Volume(), c.volume);
    EXPECT_FLOAT_EQ(source.Pitch(), c.pitch);
    EXPECT_FLOAT_EQ(f.device().Gain(1), c.volume);
    EXPECT_FLOAT_EQ(f.device().Pitch(1), c.pitch);
  }
}

TEST(SoundSource, AnInstantiatedCopyHasTheSettingsButNotTheSound) {
  AudioFixture f;
  SoundSource& original = f.Source("Speaker", AudioFixture::Clip("hum", 1.0));
  original.SetLoop(true);
  original.SetVolume(0.3f);
  original.SetPitch(1.5f);
  original.Play();
  SceneObject& copy_object = f.engine.Instantiate(original.Object());
  SoundSource& copy = *copy_object.GetComponent<SoundSource>();
  EXPECT_EQ(copy.Clip(), original.Clip());
  EXPECT_TRUE(copy.Loop());
  EXPECT_FLOAT_EQ(copy.Volume(), 0.3f);
  EXPECT_FLOAT_EQ(copy.Pitch(), 1.5f);
  EXPECT_FALSE(copy.IsPlaying());
  copy.Play();
  copy_object.Destroy();
  f.backend.RunFrames(1);
  EXPECT_TRUE(original.IsPlaying());
  EXPECT_EQ(f.device().VoiceCount(), 1u);
}

TEST(SoundSource, ObserversHearEveryOperationUntilRemoved) {
  AudioFixture f;
  std::vector<std::string> events;
  const int id = f.audio().AddObserver([&](const AudioEvent& e) {
    events.push_back(std::string(e.operation) + " " + e.clip + " " + e.source);
  });
  SoundSource& source = f.Source("Horn", AudioFixture::Clip("horn", 1.0));
  source.Play();
  source.PlayOneShot(AudioFixture::Clip("click", 1.0));
  source.Stop();
  source.Stop();  // asked for, so reported, though nothing plays
  f.audio().RemoveObserver(id);
  source.Play();
  EXPECT_THAT(events, ElementsAre("play horn Horn", "one_shot click Horn", "stop horn Horn",
                                  "stop horn Horn"));
}

}  // namespace
}  // namespace sw::test
