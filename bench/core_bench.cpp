// Engine core: frame cost per update hook, lookup by name, and instantiation.

#include <benchmark/benchmark.h>

#include "platform/backend/headless.h"
#include "platform/engine/engine.h"

namespace sw {
namespace {

// A hook with next to no work of its own, so the time measured is mostly the engine's cost of
// calling it.
class Ticker : public Behaviour<Ticker> {
 public:
  void OnUpdate() override { accumulated_s_ += Time().DeltaTime(); }
  float accumulated_s_ = 0.0f;
};

void BM_FrameWithUpdateHooks(benchmark::State& state) {
  Engine engine;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i)
    engine.CreateObject("T" + std::to_string(i)).AddComponent<Ticker>();
  engine.Time().SetTimeScale(0.0f);  // no physics steps: measure the hooks alone
  // One frame before the timed loop keeps any first-frame work out of the figure.
  engine.RunFrame(1.0f / 60.0f);
  for (auto _ : state)
    engine.RunFrame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * count);
  // An inverted rate is seconds per hook: 10000 hooks in a 50 us frame give 5e-9, that is 5 ns.
  state.counters["ns_per_hook"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * count,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithUpdateHooks)->Arg(10000);

void BM_FindByName(benchmark::State& state) {
  Engine engine;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i)
    engine.CreateObject("Object" + std::to_string(i));
  // A name from the middle of the creation order, "Object50" of 100, favours neither end should
  // the lookup be a scan.
  const std::string target = "Object" + std::to_string(count / 2);
  for (auto _ : state)
    benchmark::DoNotOptimize(engine.Find(target));
}
BENCHMARK(BM_FindByName)->Arg(100)->Arg(10000);

void BM_InstantiateTree(benchmark::State& state) {
  Engine engine;
  SceneObject& prefab = engine.CreateObject("Prefab");
  for (int i = 0; i < 20; ++i)
    engine.CreateObject("Part" + std::to_string(i), &prefab).AddComponent<Ticker>();
  for (auto _ : state) {
    // The copy is destroyed in the same pass so that copies do not pile up; the time therefore
    // covers the copy, its destruction and a zero-length frame together.
    engine.Instantiate(prefab).Destroy();
    engine.RunFrame(0.0f);
  }
}
BENCHMARK(BM_InstantiateTree);

}  // namespace
}  // namespace sw
