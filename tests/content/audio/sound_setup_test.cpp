// The sound controller as the scenes place it: a small scene holding only it, on the null audio
// backend, its sources seen through their state and the events they report.

#include "content/audio/sound_setup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "game/audio/sound_controller.h"
#include "game/core/global_variables.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/audio/sound_source.h"
#include "platform/backend/headless.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/storage/memory_store.h"

namespace sw {
namespace {

using game::GlobalVariables;
using game::SoundController;

// Each test loads a small scene through the fixture, calls the controller's operations and
// compares the clip, source, pitch or volume that results with a table of expected values. Load
// steps one frame after the scene switch, so the music has already started when a test clears the
// event list or counts the playing sources. The store contents and the train kind take effect as
// the scene loads, so a test sets them first and then calls Load, once per case.
constexpr char kScene[] = "SoundScene";

struct SoundSetup : ::testing::Test {
  std::vector<std::string> events;  // "operation clip source"; outlives the engine's last stops
  Engine engine;
  // Built from the engine, so it has to stay declared after it.
  HeadlessBackend backend{engine};
  // The scene builder reads this through the captured fixture at each load. A change shows in the
  // next Load, not in the scene already up.
  TrainKind engine_kind = TrainKind::kSteam;

  SoundSetup() {
    engine.RegisterScene(kScene, [this](Scene& scene) {
      AddSoundController(scene, SceneMusic::kFrontEnd, engine_kind);
    });
    // The three parts are joined by single spaces, as in "play horn_held HornSource", which is the
    // form the expected strings below use.
    engine.Audio().AddObserver([this](const AudioEvent& e) {
      events.push_back(std::string(e.operation) + " " + e.clip + " " + e.source);
    });
  }

  // A new load brings a new set of sources, so tests take the controller and the sources again
  // after each call.
  SoundController& Load() {
    engine.LoadSceneNow(kScene);
    backend.RunFrames(1);
    return *SoundController::Instance;
  }
  SoundSource& Source(const char* name) {
    SceneObject* object = engine.Find(name);
    EXPECT_NE(object, nullptr) << name;
    return *object->GetComponent<SoundSource>();
  }
  // The reference cast throws if the engine runs on another backend, so a test cannot go on with
  // the wrong device.
  NullAudioBackend& Device() { return dynamic_cast<NullAudioBackend&>(engine.Audio().Backend()); }
  float Volume() { return engine.Audio().MasterVolume(); }
  // The default of -1 tells a key that was never written from a saved 0.
  int32_t Saved() { return engine.Store().GetInt(GlobalVariables::sSoundsString, -1); }
};

TEST_F(SoundSetup, TheSavedSwitchSetsTheVolumeAndOnePressFlipsIt) {
  struct Case {
    const char* name;
    // The empty alternative means nothing is saved, and the text one stores a value of the wrong
    // type under the same key.
    std::variant<std::monostate, int32_t, const char*> saved;
    float volume_at_start;
    int32_t saved_after_press;
    float volume_after_press;
  };
  // The saved number runs against the volume: 1 is silent and the other values here are audible.
  // With 2 saved the volume starts at 1, the first press saves 1 and gives 0, and the second
  // brings back 1.
  const Case cases[] = {
      {"first start, nothing saved", {}, 1.0f, 1, 0.0f},
      {"saved off", int32_t{1}, 0.0f, 0, 1.0f},
      {"saved 0", int32_t{0}, 1.0f, 1, 0.0f},
      {"saved 2 counts as on", int32_t{2}, 1.0f, 1, 0.0f},
      {"malformed counts as on", "on", 1.0f, 1, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh store keeps the last case's presses out of this one. It has to be filled before
    // Load, because the starting volume is checked right after it.
    engine.SetStore(std::make_unique<MemoryStore>());
    if (const auto* value = std::get_if<int32_t>(&c.saved))
      engine.Store().SetInt(GlobalVariables::sSoundsString, *value);
    if (const auto* text = std::get_if<const char*>(&c.saved))
      engine.Store().SetString(GlobalVariables::sSoundsString, *text);
    events.clear();
    SoundController& sound = Load();
    EXPECT_EQ(Volume(), c.volume_at_start);
    // The engine's volume and the gain that reached the device are checked apart, since the first
    // could change without the second.
    EXPECT_EQ(Device().MasterGain(), c.volume_at_start);
    // The music starts whatever the switch: it is the volume that silences it.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "play music_loop BGSource");
    EXPECT_TRUE(Source("BGSource").IsPlaying());

    sound.ChangeSoundState();
    EXPECT_EQ(Saved(), c.saved_after_press);
    EXPECT_EQ(Volume(), c.volume_after_press);
    sound.ChangeSoundState();
    EXPECT_EQ(Volume(), c.volume_at_start);  // two presses return to the first state
  }
}

TEST_F(SoundSetup, EachOperationPlaysItsClipOnItsSource) {
  using Operation = void (SoundController::*)();
  // Each stop row follows the row that starts the same source, so there is a playing clip to stop.
  // The engine clips are the steam ones, the fixture's default kind.
  const std::pair<Operation, std::string> cases[] = {
      {&SoundController::OnButtonClick, "one_shot click_tick ButtonSource"},
      {&SoundController::OnButtonClick2, "one_shot click_pop ButtonSource2"},
      {&SoundController::StartHorn, "play horn_held HornSource"},
      {&SoundController::StopHorn, "stop horn_held HornSource"},
      {&SoundController::PlayBreakSound, "play brake_squeal BreakSource"},
      {&SoundController::StopBreakSound, "stop brake_squeal BreakSource"},
      {&SoundController::playTrainCrowd, "play crowd_murmur TrainSource"},
      {&SoundController::TrainSlowSound, "play engine_slow TrainSource"},
      {&SoundController::TrainFastSound, "play engine_fast TrainSource"},
      {&SoundController::playTrainidle, "play engine_idle TrainSource"},
      {&SoundController::PlayLevelComplete, "one_shot jingle_success LevelCompletedSource"},
      {&SoundController::PlayLevelFailed, "one_shot jingle_failure LevelFailedSource"},
  };
  SoundController& sound = Load();
  for (const auto& [operation, expected] : cases) {
    SCOPED_TRACE(expected);
    events.clear();
    (sound.*operation)();
    // Comparing the whole list also proves there was no extra event: a train loop that replaces
    // another reports one play and no stop.
    EXPECT_EQ(events, std::vector<std::string>{expected});
  }
}

TEST_F(SoundSetup, TheEngineLoopsFollowTheTrainsKindAndTheIdleLoopPlaysLow) {
  struct Case {
    TrainKind kind;
    const char* slow;
    const char* fast;
    const char* idle;
  };
  const Case cases[] = {
      {TrainKind::kSteam, "engine_slow", "engine_fast", "engine_idle"},
      {TrainKind::kCoal, "engine_slow", "engine_fast", "engine_idle"},
      {TrainKind::kElectric, "electric_slow", "electric_fast", "electric_idle"},
      {TrainKind::kSolar, "electric_slow", "electric_fast", "electric_idle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slow);
    engine_kind = c.kind;
    SoundController& sound = Load();
    SoundSource& train = Source("TrainSource");
    EXPECT_TRUE(train.Loop());
    // The idle step stands between two steps at full pitch, so both the drop to 0.2 and the return
    // to 1 are checked on the one source they share.
    const std::pair<void (SoundController::*)(), std::pair<const char*, float>> steps[] = {
        {&SoundController::TrainSlowSound, {c.slow, 1.0f}},
        {&SoundController::playTrainidle, {c.idle, 0.2f}},
        {&SoundController::TrainFastSound, {c.fast, 1.0f}},
        {&SoundController::playTrainCrowd, {"crowd_murmur", 1.0f}},
    };
    for (const auto& [operation, expected] : steps) {
      (sound.*operation)();
      EXPECT_EQ(train.Clip()->Name(), expected.first);
      EXPECT_FLOAT_EQ(train.Pitch(), expected.second);
      EXPECT_TRUE(train.IsPlaying());
    }
  }
  // Every scene shares the clips made for the first one.
  EXPECT_EQ(Source("BGSource").Clip(), engine.Audio().FindClip("music_loop"));
}

TEST_F(SoundSetup, TheHornSoundsWhileHeldAndAPressRestartsIt) {
  SoundController& sound = Load();
  SoundSource& horn = Source("HornSource");
  sound.StartHorn();
  backend.RunFor(3.0);  // three times the clip's length
  EXPECT_TRUE(horn.IsPlaying());
  sound.StopHorn();
  EXPECT_FALSE(horn.IsPlaying());

  // Drops the first press from the record, so that the count below covers the two presses that
  // follow.
  Device().ClearRecord();
  sound.StartHorn();
  backend.RunFor(0.5);
  // Pressed again without a StopHorn in between, half a second into the sound.
  sound.StartHorn();
  EXPECT_TRUE(horn.IsPlaying());
  // Each press plays the clip from its start on the backend.
  size_t plays = 0;
  // Only the end of a recorded line is compared, and each match adds one to the count. Lines for
  // stops do not match.
  for (const std::string& line : Device().Record())
    plays += line.ends_with("play horn_held");
  EXPECT_EQ(plays, 2u);
}

TEST_F(SoundSetup, QuickClicksAllSoundAtOnce) {
  SoundController& sound = Load();
  const size_t playing = Device().PlayingCount();  // the music
  sound.OnButtonClick();
  // The first click is a frame old when the second arrives on the same source. All three must
  // still be counted, so a one-shot may not cut off the one before it.
  backend.RunFrames(1);
  sound.OnButtonClick();
  sound.OnButtonClick2();
  EXPECT_EQ(Device().PlayingCount(), playing + 3);
  backend.RunFor(0.5);  // longer than either click
  EXPECT_EQ(Device().PlayingCount(), playing);
}

}  // namespace
}  // namespace sw
