// The sound controller on a real OpenAL device: its wave writer, in a process of its own (run by
// CTest with ALSOFT_CONF), whose file holds what was mixed.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "content/audio/sound_setup.h"
#include "game/audio/sound_controller.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/openal_backend.h"
#include "platform/backend/headless.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"

namespace sw {
namespace {

using Clock = std::chrono::steady_clock;

struct Wave {
  int channels = 0;
  int rate = 0;
  std::vector<float> mono;  // the channels averaged, -1..1
};

uint32_t Le(const std::vector<char>& bytes, size_t at, int size) {
  uint32_t value = 0;
  for (int i = 0; i < size; ++i)
    value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
  return value;
}

// A 16-bit RIFF file as the wave writer leaves it: "fmt " then "data" chunks.
Wave ReadWave(const char* path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  Wave wave;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const uint32_t size = Le(bytes, at + 4, 4);
    if (std::memcmp(&bytes[at], "fmt ", 4) == 0) {
      wave.channels = static_cast<int>(Le(bytes, at + 10, 2));
      wave.rate = static_cast<int>(Le(bytes, at + 12, 4));
    } else if (std::memcmp(&bytes[at], "data", 4) == 0 && wave.channels > 0) {
      const size_t end = std::min(bytes.size(), at + 8 + static_cast<size_t>(size));
      for (size_t i = at + 8; i + 2 * wave.channels <= end; i += 2 * wave.channels) {
        float sum = 0.0f;
        for (int c = 0; c < wave.channels; ++c)
          sum += static_cast<int16_t>(Le(bytes, i + 2 * c, 2)) / 32768.0f;
        wave.mono.push_back(sum / static_cast<float>(wave.channels));
      }
      break;
    }
    at += 8 + size + (size & 1);
  }
  return wave;
}

struct Loudness {
  double rms = 0.0;
  // How much of the sound is high or sharp: the RMS of the change from sample to sample over the
  // RMS. A whine rising in pitch and chuffs coming quicker both raise it.
  double brightness = 0.0;
};

Loudness Measure(const Wave& wave, double from_s, double to_s) {
  const auto from = static_cast<size_t>(from_s * wave.rate);
  const auto to = std::min(wave.mono.size(), static_cast<size_t>(to_s * wave.rate));
  double level = 0.0, change = 0.0;
  for (size_t i = from + 1; i < to; ++i) {
    level += wave.mono[i] * wave.mono[i];
    change += std::pow(wave.mono[i] - wave.mono[i - 1], 2);
  }
  const double n = static_cast<double>(to - from);
  Loudness out;
  out.rms = std::sqrt(level / n);
  out.brightness = out.rms > 0.0 ? std::sqrt(change / n) / out.rms : 0.0;
  return out;
}

// Each engine runs through its loops from standstill to full speed, a second each, over the
// driving music; the mix is measured in the middle of each second.
TEST(SoundOnTheDevice, TheMixIsAudibleAndBrightensAsTheEngineSpeedsUp) {
  const char* path = std::getenv("STEELWAY_WAVE_FILE");
  ASSERT_NE(path, nullptr) << "run through CTest (sound_device_test)";
  constexpr double kStage_s = 1.0;
  using Operation = void (game::SoundController::*)();
  const Operation stages[] = {&game::SoundController::playTrainidle,
                              &game::SoundController::TrainSlowSound,
                              &game::SoundController::TrainFastSound};
  const std::pair<const char*, TrainKind> engines[] = {{"electric", TrainKind::kElectric},
                                                       {"steam", TrainKind::kSteam}};
  std::vector<std::vector<double>> starts_s(std::size(engines));
  {
    Engine engine;
    HeadlessBackend backend{engine};
    const Clock::time_point opened = Clock::now();
    engine.Audio().SetBackend(OpenAlBackend::Open());
    ASSERT_NE(dynamic_cast<OpenAlBackend*>(&engine.Audio().Backend()), nullptr);
    for (size_t e = 0; e < std::size(engines); ++e) {
      const TrainKind kind = engines[e].second;
      engine.RegisterScene(engines[e].first, [kind](Scene& scene) {
        AddSoundController(scene, SceneMusic::kDriving, kind);
      });
      engine.LoadSceneNow(engines[e].first);
      for (Operation stage : stages) {
        starts_s[e].push_back(std::chrono::duration<double>(Clock::now() - opened).count());
        (*game::SoundController::Instance.*stage)();
        const auto end = Clock::now() + std::chrono::duration<double>(kStage_s);
        while (Clock::now() < end) {
          backend.RunFrames(1);
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
      }
    }
  }  // closing the device finishes the file
  const Wave wave = ReadWave(path);
  ASSERT_GT(wave.rate, 0);
  for (size_t e = 0; e < std::size(engines); ++e) {
    SCOPED_TRACE(engines[e].first);
    std::vector<Loudness> heard;
    for (double start_s : starts_s[e])
      heard.push_back(Measure(wave, start_s + 0.3 * kStage_s, start_s + 0.9 * kStage_s));
    for (size_t i = 0; i < heard.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_GT(heard[i].rms, 0.03);
      if (i > 0) {
        EXPECT_GT(heard[i].brightness, 1.2 * heard[i - 1].brightness);
      }
    }
  }
}

}  // namespace
}  // namespace sw
