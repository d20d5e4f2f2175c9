// Making the stock sounds at start-up: the whole library, and its heaviest clip.

#include <benchmark/benchmark.h>

#include "platform/audio/synth.h"

namespace {

void BM_SynthLibrary(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(sw::SynthLibrary());
}
BENCHMARK(BM_SynthLibrary)->Unit(benchmark::kMillisecond);

void BM_SynthMusicLoop(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(sw::SynthMusicLoop());
}
BENCHMARK(BM_SynthMusicLoop)->Unit(benchmark::kMillisecond);

}  // namespace
