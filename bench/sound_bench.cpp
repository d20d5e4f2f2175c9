// What sound costs: making the clips, a scene's sound set-up, the sound work of a frame, and OpenAL
// Soft mixing a frame of a driving scene's voices (rendered on a loopback device, so the mixing
// runs on this thread and is measured).

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "content/audio/sound_setup.h"
#include "game/audio/sound_controller.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/synth.h"
#include "platform/backend/headless.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"

namespace {

constexpr int kMixRate = 44100;
constexpr int kFrameSamples = kMixRate / 60;

// Every clip a run can need, made as the first scenes make them.
void BM_SynthesiseAllClips(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(sw::SynthLibrary());
}
BENCHMARK(BM_SynthesiseAllClips)->Unit(benchmark::kMillisecond);

// A later scene's sound controller: its clips are made already, on an engine of its own.
void BM_SceneSoundSetup(benchmark::State& state) {
  for (auto _ : state) {
    sw::Engine engine;
    engine.RegisterScene("Sound", [](sw::Scene& scene) {
      sw::AddSoundController(scene, sw::SceneMusic::kDriving, sw::TrainKind::kElectric);
    });
    engine.LoadSceneNow("Sound");
  }
}
BENCHMARK(BM_SceneSoundSetup)->Unit(benchmark::kMillisecond);

// A busy driving frame: the engine loop changes, a click, and the audio update.
void BM_SoundWorkOfAFrame(benchmark::State& state) {
  sw::Engine engine;
  sw::HeadlessBackend backend{engine};
  engine.RegisterScene("Sound", [](sw::Scene& scene) {
    sw::AddSoundController(scene, sw::SceneMusic::kDriving, sw::TrainKind::kSteam);
  });
  engine.LoadSceneNow("Sound");
  game::SoundController& sound = *game::SoundController::Instance;
  bool fast = false;
  for (auto _ : state) {
    fast = !fast;
    fast ? sound.TrainFastSound() : sound.TrainSlowSound();
    sound.OnButtonClick();
    engine.Audio().Update();
  }
}
BENCHMARK(BM_SoundWorkOfAFrame)->Unit(benchmark::kMicrosecond);

void BM_MixAFrameOfDriving(benchmark::State& state) {
  auto* open_loopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto* render =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!open_loopback || !render) {
    state.SkipWithError("no OpenAL loopback device");
    return;
  }
  ALCdevice* device = open_loopback(nullptr);
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_SHORT_SOFT,
                               ALC_FREQUENCY,
                               kMixRate,
                               0};
  ALCcontext* context = device ? alcCreateContext(device, attributes) : nullptr;
  if (!context) {
    state.SkipWithError("no OpenAL loopback context");
    if (device) alcCloseDevice(device);
    return;
  }
  alcMakeContextCurrent(context);
  // Music, engine loop, horn, brake, two clicks and a jingle: all a driving scene sounds at once.
  std::vector<ALuint> buffers, sources;
  for (const sw::AudioClip& clip : sw::SynthLibrary()) {
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const auto samples = clip.Int16Samples();
    alBufferData(buffer, AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size_bytes()), clip.SampleRate());
    buffers.push_back(buffer);
  }
  for (size_t i = 0; i < 7 && i < buffers.size(); ++i) {
    ALuint source = 0;
    alGenSources(1, &source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffers[i * buffers.size() / 7]));
    alSourcei(source, AL_LOOPING, AL_TRUE);
    alSourcef(source, AL_PITCH, i == 1 ? 0.2f : 1.0f);
    alSourcePlay(source);
    sources.push_back(source);
  }
  std::vector<ALshort> out(2 * kFrameSamples);
  for (auto _ : state) {
    render(device, out.data(), kFrameSamples);
    benchmark::DoNotOptimize(out.data());
  }
  alDeleteSources(static_cast<ALsizei>(sources.size()), sources.data());
  alDeleteBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context);
  alcCloseDevice(device);
}
BENCHMARK(BM_MixAFrameOfDriving)->Unit(benchmark::kMicrosecond);

}  // namespace
