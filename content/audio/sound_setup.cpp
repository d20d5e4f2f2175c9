/*
 * Builds a scene's sound: it gets the clips, hangs the sources under one parent object, then
 * creates the controller and hands it both. A clip is looked up by name in the engine's own
 * AudioSystem, then in a map that lasts as long as the process, and is synthesised when both miss.
 * The train's kind picks the set of engine loops and the scene's music kind picks the tune's
 * volume. The controller's fields are filled before it is returned to the caller.
 */
#include "content/audio/sound_setup.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "game/audio/sound_controller.h"
#include "game/settings/sound_volumes.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sound_source.h"
#include "platform/audio/synth.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"

namespace sw {
namespace {

using Clip = std::shared_ptr<const AudioClip>;

constexpr char kSoundSources[] = "SoundSources";
constexpr char kSoundController[] = "SoundController";
constexpr char kButtonSource[] = "ButtonSource";
constexpr char kButtonSource2[] = "ButtonSource2";
constexpr char kHornSource[] = "HornSource";
constexpr char kBreakSource[] = "BreakSource";
constexpr char kBGSource[] = "BGSource";
constexpr char kTrainSource[] = "TrainSource";
constexpr char kLevelFailedSource[] = "LevelFailedSource";
constexpr char kLevelCompletedSource[] = "LevelCompletedSource";

constexpr float kFrontEndMusicVolume = 0.6f;
constexpr float kDrivingMusicVolume = 0.25f;
constexpr float kClickVolume = 0.8f;
constexpr float kHornVolume = 0.9f;
constexpr float kBrakeVolume = 0.6f;
constexpr float kTrainVolume = 0.8f;
constexpr float kJingleVolume = 1.0f;

// The clip of that name, made by `make` only the first time any scene of the process asks for
// it: the synthesiser gives the same samples every time, so engines made later (a test makes
// many) take a copy instead of making it again.
Clip Cached(AudioSystem& audio, const std::string& name, const std::function<AudioClip()>& make) {
  // The usual case for a later scene on the same engine: the clip is already registered, so
  // neither the map nor `make` is touched. The name is the whole key, so a clip made with
  // different settings needs a different name, or the first one made is returned.
  if (Clip clip = audio.FindClip(name)) return clip;
  // Shared by every engine in the process and never emptied. Nothing here locks it, so calls must
  // not overlap on different threads.
  static std::map<std::string, AudioClip, std::less<>> made;
  auto it = made.find(name);
  // `make` runs before the entry is inserted, so if it throws, no half-made clip is left under the
  // name and the next call tries again.
  if (it == made.end()) it = made.emplace(name, make()).first;
  return audio.AddClip(it->second);
}

// Picks between the two sets of loops: every kind other than steam and coal gets the electric one.
bool Chuffs(TrainKind kind) {
  return kind == TrainKind::kSteam || kind == TrainKind::kCoal;
}

// The loop of `kind` for this engine, made for the pitch the controller plays it at.
Clip EngineLoop(AudioSystem& audio, TrainKind engine, EngineLoopKind kind, float pitch) {
  // Both name tables are indexed by the numeric value of EngineLoopKind, so their order must
  // follow that enum: idle, slow, fast.
  static constexpr const char* kSteamNames[] = {"engine_idle", "engine_slow", "engine_fast"};
  static constexpr const char* kElectricNames[] = {"electric_idle", "electric_slow",
                                                   "electric_fast"};
  const bool steam = Chuffs(engine);
  const char* name = (steam ? kSteamNames : kElectricNames)[static_cast<int>(kind)];
  // The pitch is not part of the name, so the first pitch asked for a kind is the one kept for the
  // process. That holds as long as each kind is always requested at the same pitch, as below.
  return Cached(audio, name, [=] {
    return steam ? SynthEngineLoop(kind, pitch) : SynthElectricLoop(kind, pitch);
  });
}

// Puts the source on a new child of `parent`. Without a clip the source starts empty; the click,
// train and jingle sources are made so, and their clips go to the controller's fields instead.
Ref<SoundSource> AddSource(Scene& scene, SceneObject& parent, const char* name, float volume,
                           bool loop, Clip clip = nullptr) {
  auto& source = scene.CreateObject(name, &parent).AddComponent<SoundSource>();
  source.SetVolume(volume);
  source.SetLoop(loop);
  source.SetClip(std::move(clip));
  return &source;
}

}  // namespace

game::SoundController& AddSoundController(Scene& scene, SceneMusic music, TrainKind engine) {
  AudioSystem& audio = scene.GetEngine().Audio();
  const Clip horn = Cached(audio, "horn", SynthHorn);
  const Clip held_horn = Cached(audio, "horn_held", SynthHeldHorn);
  const Clip brake = Cached(audio, "brake_squeal", SynthBrakeSqueal);
  const Clip tune = Cached(audio, "music_loop", SynthMusicLoop);
  const float music_volume =
      music == SceneMusic::kFrontEnd ? kFrontEndMusicVolume : kDrivingMusicVolume;

  SceneObject& sources = scene.CreateObject(kSoundSources);
  const Ref<SoundSource> button = AddSource(scene, sources, kButtonSource, kClickVolume, false);
  const Ref<SoundSource> button2 = AddSource(scene, sources, kButtonSource2, kClickVolume, false);
  // The horn has two clips: this looping source holds the held horn, while the separate "horn"
  // clip goes to the controller as _HornClip.
  const Ref<SoundSource> horn_source =
      AddSource(scene, sources, kHornSource, kHornVolume, true, held_horn);
  const Ref<SoundSource> brake_source =
      AddSource(scene, sources, kBreakSource, kBrakeVolume, false, brake);
  const Ref<SoundSource> bg = AddSource(scene, sources, kBGSource, music_volume, true, tune);
  const Ref<SoundSource> train = AddSource(scene, sources, kTrainSource, kTrainVolume, true);
  const Ref<SoundSource> failed =
      AddSource(scene, sources, kLevelFailedSource, kJingleVolume, false);
  const Ref<SoundSource> completed =
      AddSource(scene, sources, kLevelCompletedSource, kJingleVolume, false);

  // The component exists before the fields below are set, so its constructor cannot rely on any of
  // them.
  auto& controller = scene.CreateObject(kSoundController).AddComponent<game::SoundController>();
  controller._ButtonClick =
      Cached(audio, "click_tick", [] { return SynthClick(ClickKind::kTick); });
  controller._ButtonClick2 = Cached(audio, "click_pop", [] { return SynthClick(ClickKind::kPop); });
  controller._HornClip = horn;
  controller._LFClip =
      Cached(audio, "jingle_failure", [] { return SynthJingle(JingleKind::kFailure); });
  controller._LCClip =
      Cached(audio, "jingle_success", [] { return SynthJingle(JingleKind::kSuccess); });
  controller.TrainCrowd = Cached(audio, "crowd_murmur", SynthCrowdMurmur);
  // Slow and fast are both made for kTrainPitch and idle for kIdlePitch. If the controller's
  // playback pitch changes, the loops must be made from the same constant, or they will sound
  // higher or lower than designed.
  controller.TrainSlow =
      EngineLoop(audio, engine, EngineLoopKind::kSlow, game::SoundController::kTrainPitch);
  controller.TrainSpeed =
      EngineLoop(audio, engine, EngineLoopKind::kFast, game::SoundController::kTrainPitch);
  controller.Trainidle =
      EngineLoop(audio, engine, EngineLoopKind::kIdle, game::SoundController::kIdlePitch);
  controller._ButtonSource = button;
  controller._ButtonSource2 = button2;
  controller._HornSource = horn_source;
  controller._BreakSource = brake_source;
  controller._BGSource = bg;
  controller._TrainSource = train;
  controller._LevelFailed = failed;
  controller._LevelCompleted = completed;
  // Added to the controller's own object after every clip and source is assigned, so the
  // controller is fully wired by the time this component is created.
  controller.Object().AddComponent<game::SoundVolumes>();
  return controller;
}

}  // namespace sw
