#pragma once
// A small deterministic synthesiser: the stock sounds, made in code at start-up instead of read
// from files. Every call returns the same samples on every run (fixed seeds, no clocks).
// Loops hold whole cycles of every tone and rhythm in them and mix the tails that run past their
// end back into their start, so they join without a click. One-shots start and end in silence.
// Clips are mono 16-bit at kSynthSampleRate, normalised to a peak below full scale.

#include <vector>

#include "platform/audio/audio_clip.h"

namespace sw {

inline constexpr int kSynthSampleRate = 22050;

enum class EngineLoopKind { kIdle, kSlow, kFast };
enum class ClickKind { kTick, kPop };
enum class JingleKind { kSuccess, kFailure };

// "horn": a chord of three detuned saw and square notes that bend up as they start; 1.5 s.
AudioClip SynthHorn();
// "horn_held": the same chord held, as a 1 s loop, for a horn that sounds while a button is down.
AudioClip SynthHeldHorn();
// "engine_idle", "engine_slow", "engine_fast": loops of a harmonic rumble under a rhythm of
// exhaust pulses, 2 to 8 a second. `playback_pitch` (0.05..4) is the pitch the loop will be
// played at: the clip is made that much higher and shorter, so it sounds as meant at that pitch.
AudioClip SynthEngineLoop(EngineLoopKind kind, float playback_pitch = 1.0f);
// "electric_idle", "electric_slow", "electric_fast": loops of an electric engine, a transformer
// hum with, once it runs, a motor whine that rises with the speed and the clack of rail joints
// passing under the bogies. `playback_pitch` as for SynthEngineLoop.
AudioClip SynthElectricLoop(EngineLoopKind kind, float playback_pitch = 1.0f);
// "crowd_murmur": a loop of many voices: band-passed noise in syllable rhythms; 3 s.
AudioClip SynthCrowdMurmur();
// "brake_squeal": a wavering metallic screech over hiss and grind; 1.5 s.
AudioClip SynthBrakeSqueal();
// "click_tick" (a bright 40 ms tick) and "click_pop" (a lower 90 ms falling pop).
AudioClip SynthClick(ClickKind kind);
// "jingle_success" (a rising arpeggio into a major chord, 1.2 s) and "jingle_failure" (a
// falling line that sags at its end, 1.7 s).
AudioClip SynthJingle(JingleKind kind);
// "music_loop": four bars at 100 beats a minute (9.6 s): chords, bass, a melody and a beat.
AudioClip SynthMusicLoop();

// Every clip above at playback pitch 1, in the order listed.
std::vector<AudioClip> SynthLibrary();

}  // namespace sw
