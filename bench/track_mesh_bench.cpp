// Track meshes for one long segment: each sleeper is appended to the mesh in turn, so the time
// must grow with the length, not with its square (1 km, 10 km and 100 km of sleepers).

#include <benchmark/benchmark.h>

#include <vector>

#include "content/scenes/scene_meshes.h"
#include "platform/physics/track_shapes.h"

namespace {

void BM_SleepersAlongAStraight(benchmark::State& state) {
  const float length_m = static_cast<float>(state.range(0));
  std::vector<sw::Vec3> points;
  for (float z = 0.0f; z < length_m; z += sw::kStraightSpacing_m)
    points.emplace_back(0.0f, 0.0f, z);
  points.emplace_back(0.0f, 0.0f, length_m);
  for (auto _ : state) {
    sw::MeshData mesh = sw::SleepersMesh(points, points.front());
    benchmark::DoNotOptimize(mesh.positions.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SleepersAlongAStraight)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
