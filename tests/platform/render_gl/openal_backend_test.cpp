// OpenAL Soft through the AudioBackend interface: on its null driver (ALSOFT_DRIVERS=null, set
// by CTest), and in a process of its own on the wave writer, whose file shows what was mixed.

#include "platform/audio/openal_backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/audio/null_audio_backend.h"
#include "platform/core/log.h"

namespace sw::test {
namespace {

AudioClip Tone(std::string name, double seconds, float amplitude = 0.8f) {
  constexpr int kRate = 22050;
  std::vector<int16_t> samples(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(
        amplitude * 32767.0f * std::sin(2.0 * 3.14159265 * 440.0 * static_cast<double>(i) / kRate));
  return AudioClip(std::move(name), kRate, std::move(samples));
}

// OpenAL mixes on its own thread in real time; wait (with a generous bound) for a voice to end.
bool WaitUntilStopped(const AudioBackend& audio, AudioVoiceId voice) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (audio.IsPlaying(voice)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST(OpenAlBackend, PlaysLoopsAndStopsVoices) {
  const std::unique_ptr<AudioBackend> audio = OpenAlBackend::Open();
  ASSERT_NE(dynamic_cast<OpenAlBackend*>(audio.get()), nullptr)
      << "no OpenAL device (ALSOFT_DRIVERS=null?)";
  const AudioBufferId click = audio->CreateBuffer(Tone("click", 0.05));
  const AudioBufferId hum =
      audio->CreateBuffer(AudioClip("hum", 22050, std::vector<float>(2205, 0.25f)));
  const AudioVoiceId once = audio->CreateVoice();
  const AudioVoiceId loop = audio->CreateVoice();
  EXPECT_NE(once, loop);

  audio->Play(once);  // no buffer yet: stays stopped
  EXPECT_FALSE(audio->IsPlaying(once));
  audio->SetBuffer(once, click);
  audio->SetBuffer(loop, hum);
  audio->SetLooping(loop, true);
  audio->SetGain(loop, 0.5f);
  audio->SetPitch(loop, 2.0f);
  audio->SetMasterGain(0.7f);
  audio->Play(once);
  audio->Play(loop);
  EXPECT_TRUE(audio->IsPlaying(once));
  EXPECT_TRUE(audio->IsPlaying(loop));
  EXPECT_TRUE(WaitUntilStopped(*audio, once));
  EXPECT_TRUE(audio->IsPlaying(loop));  // its 0.1 s buffer has run out several times

  audio->SetBuffer(loop, click);  // changing the buffer stops the voice
  EXPECT_FALSE(audio->IsPlaying(loop));
  audio->Play(loop);
  audio->Stop(loop);
  EXPECT_FALSE(audio->IsPlaying(loop));
  audio->SetBuffer(loop, kNoBuffer);
  audio->DestroyBuffer(hum);
  audio->DestroyVoice(loop);
  audio->Update(0.016f);
}

TEST(OpenAlBackend, MisusedIdsAreProgrammingErrors) {
  const std::unique_ptr<AudioBackend> audio = OpenAlBackend::Open();
  const AudioBufferId buffer = audio->CreateBuffer(Tone("tick", 0.01));
  const AudioVoiceId voice = audio->CreateVoice();
  audio->SetBuffer(voice, buffer);
  LogSink sink;
  EXPECT_THROW(audio->DestroyBuffer(buffer), ProgrammingError);  // still set on the voice
  EXPECT_THROW(audio->Play(voice + 100), ProgrammingError);
  EXPECT_THROW(audio->SetBuffer(voice, buffer + 100), ProgrammingError);
  audio->DestroyVoice(voice);
  EXPECT_THROW(audio->DestroyVoice(voice), ProgrammingError);
}

TEST(OpenAlBackend, FallsBackToSilenceWhenNoDeviceOpens) {
  LogSink sink;
  const std::unique_ptr<AudioBackend> audio = OpenAlBackend::Open("no such device");
  EXPECT_NE(dynamic_cast<NullAudioBackend*>(audio.get()), nullptr);
  ASSERT_EQ(sink.Lines().size(), 1u);
  EXPECT_TRUE(sink.Contains("no such device"));
}

// Run by CTest with ALSOFT_CONF pointing OpenAL at its wave writer (STEELWAY_WAVE_FILE).
TEST(OpenAlWave, WhatIsPlayedReachesTheDevice) {
  const char* path = std::getenv("STEELWAY_WAVE_FILE");
  ASSERT_NE(path, nullptr) << "run through CTest (openal_wave_test)";
  {
    const std::unique_ptr<AudioBackend> audio = OpenAlBackend::Open();
    ASSERT_NE(dynamic_cast<OpenAlBackend*>(audio.get()), nullptr);
    const AudioBufferId tone = audio->CreateBuffer(Tone("tone", 0.3));
    const AudioVoiceId voice = audio->CreateVoice();
    audio->SetBuffer(voice, tone);
    audio->Play(voice);
    ASSERT_TRUE(WaitUntilStopped(*audio, voice));
    audio->SetBuffer(voice, kNoBuffer);
    audio->DestroyVoice(voice);
  }  // closing the device finishes the file
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 44u);
  // The configuration asks for 16-bit samples; a 440 Hz tone at 0.8 leaves many loud ones.
  size_t loud = 0;
  for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
    const auto sample = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                             static_cast<uint8_t>(bytes[i + 1]) << 8);
    if (std::abs(sample) > 8000) ++loud;
  }
  EXPECT_GT(loud, 1000u);
}

}  // namespace
}  // namespace sw::test
