// Cost of the tween pass: N objects with endless tweens advanced once per frame (a mix of
// position, rotation, scale and value tweens, or path tweens facing along a curve), and the
// cost of starting a fresh tween on each object every frame, each replacing the one before.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/engine.h"
#include "platform/tween/tween_system.h"

namespace sw {
namespace {

constexpr float kFrame_s = 1.0f / 60.0f;

// Objects are named by their index, "0" up to count - 1. The pointers refer to objects created in
// `engine`, so use them only while that engine lives.
std::vector<SceneObject*> MakeObjects(Engine& engine, int count) {
  std::vector<SceneObject*> objects;
  for (int i = 0; i < count; ++i)
    objects.push_back(&engine.CreateObject(std::to_string(i)));
  return objects;
}

void BM_AdvancePropertyTweens(benchmark::State& state) {
  Engine engine;
  TweenSystem& tweens = engine.Tweens();
  float sink = 0.0f;
  int i = 0;
  for (SceneObject* object : MakeObjects(engine, static_cast<int>(state.range(0)))) {
    // Each object's tween lasts 1 ms longer than the last, from 1.0 s for object 0 to 1.999 s for
    // object 999, so the ping-pong turns are spread over many frames instead of falling on the
    // same one.
    const TweenOptions options = {.duration_s = 1.0f + 0.001f * static_cast<float>(i),
                                  .ease = EaseType::kInOutSine,
                                  .loop = LoopType::kPingPong};
    // The post-increment keeps this index equal to the one used in the duration above. 1000
    // objects give 250 tweens of each kind.
    switch (i++ % 4) {
      case 0:
        tweens.MoveTo(*object, {10, 2, 5}, options);
        break;
      case 1:
        tweens.RotateBy(*object, {0, 360, 0}, options);
        break;
      case 2:
        tweens.ScaleTo(*object, {2, 2, 2}, options);
        break;
      case 3:
        // The callback adds into `sink`, which DoNotOptimize reads after the loop, so the value
        // work has a result that must be kept.
        tweens.ValueTo(
            *object, 0, 1, [&sink](float value) { sink += value; }, options);
        break;
    }
  }
  // One pass runs before the clock starts, so work done just once on the first advance stays out
  // of the measured time.
  tweens.Advance(kFrame_s, kFrame_s);
  for (auto _ : state)
    tweens.Advance(kFrame_s, kFrame_s);
  benchmark::DoNotOptimize(sink);
  // One iteration counts as N items, so the reported rate is tweens advanced per second, not
  // frames per second.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AdvancePropertyTweens)->Arg(1000);

void BM_AdvancePathTweens(benchmark::State& state) {
  Engine engine;
  TweenSystem& tweens = engine.Tweens();
  const TweenPath loop({{0, 0, 0}, {20, 0, 5}, {30, 2, 30}, {10, 4, 40}, {-10, 2, 25}, {-15, 0, 5}},
                       PathCurve::kCatmullRom, true);
  int i = 0;
  for (SceneObject* object : MakeObjects(engine, static_cast<int>(state.range(0)))) {
    // Speeds run from 5.0 m/s for object 0 to 14.99 m/s for object 999, so the objects spread out
    // along the shared path and are sampled at different places.
    tweens.MoveAlongPath(*object, loop,
                         {.orient_to_path = true,
                          .lock_rotation = {.x = true, .z = true},
                          .speed_mps = 5.0f + 0.01f * static_cast<float>(i++)},
                         {.loop = LoopType::kRestart});
  }
  tweens.Advance(kFrame_s, kFrame_s);
  for (auto _ : state)
    tweens.Advance(kFrame_s, kFrame_s);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AdvancePathTweens)->Arg(1000);

void BM_StartReplacingTweens(benchmark::State& state) {
  Engine engine;
  TweenSystem& tweens = engine.Tweens();
  const std::vector<SceneObject*> objects = MakeObjects(engine, static_cast<int>(state.range(0)));
  float x = 0.0f;
  for (auto _ : state) {
    // The target moves on by 1 each frame, so a new tween always has somewhere new to go. The loop
    // times both the starts and one advance.
    x += 1.0f;
    for (SceneObject* object : objects)
      tweens.MoveTo(*object, {x, 0, 0});
    tweens.Advance(kFrame_s, kFrame_s);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StartReplacingTweens)->Arg(1000);

}  // namespace
}  // namespace sw
