// The desktop renderer on a scene about the size of a gameplay frame: a terrain grid, 2,000
// sleepers, 1,100 trees, 40 buildings, a train of boxes and a HUD (about 100,000 vertices drawn)
// at 1280x720. Run under Xvfb with Mesa's software renderer on two threads:
//   LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/render_bench
// BM_Frame: one frame (update, draw, swap). BM_FirstFrame: opening the window and context,
// building the scene and drawing the first frame (shaders, uploads, glyphs).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/backend/desktop.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/light.h"
#include "platform/render/mesh_library.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "platform/render/render_environment.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace sw {
namespace {

// Builds a fixed scene of named meshes, lights and HUD elements, then times drawing it in a real
// window. BuildScene calls this function first because Put refers to meshes by the names
// registered here. The mesh library is shared by the whole process, so both benchmarks clear it
// before building. BM_Frame builds once and times later frames, while BM_FirstFrame opens and
// builds everything again in each iteration.
void RegisterMeshes() {
  MeshLibrary& meshes = MeshLibrary::Shared();
  MeshData terrain = GridMesh({800.0f, 800.0f}, {60, 60});
  for (Vec3& p : terrain.positions)
    p.y = 1.5f * std::sin(p.x * 0.05f) * std::cos(p.z * 0.04f);
  SmoothNormals(terrain);
  meshes.Register("bench_terrain", std::move(terrain));
  meshes.Register("bench_sleeper", BoxMesh({2.6f, 0.15f, 0.25f}));
  MeshData tree = ConeMesh(1.6f, 0.0f, 4.0f, 10, Shading::kFlat);
  tree.SetColor({0.2f, 0.5f, 0.2f, 1.0f});
  MeshData trunk = CylinderMesh(0.25f, 1.5f, 6, Shading::kFlat);
  trunk.SetColor({0.45f, 0.3f, 0.2f, 1.0f});
  MeshData pine;
  // Each part is lifted so that the trunk stands on the ground and the cone on the trunk: 0.75 is
  // half the trunk's 1.5 height, and 3.5 is 1.5 plus half the cone's 4.
  pine.Append(trunk, glm::translate(Mat4(1.0f), Vec3(0.0f, 0.75f, 0.0f)));
  pine.Append(tree, glm::translate(Mat4(1.0f), Vec3(0.0f, 3.5f, 0.0f)));
  meshes.Register("bench_tree", std::move(pine));
  meshes.Register("bench_house", BoxMesh({6.0f, 4.0f, 8.0f}));
  meshes.Register("bench_wheel", CylinderMesh(0.5f, 0.2f, 16));
  meshes.Register("bench_car", BoxMesh({3.0f, 3.2f, 14.0f}));
}

void Put(Engine& engine, const char* mesh, Vec3 position, Vec3 color, float yaw_deg = 0.0f,
         Vec3 scale = Vec3(1.0f)) {
  SceneObject& o = engine.CreateObject(mesh);
  o.SetPosition(position);
  o.SetRotation(EulerDegrees({0.0f, yaw_deg, 0.0f}));
  o.SetLocalScale(scale);
  Material material;
  material.color = Vec4(color, 1.0f);
  o.AddComponent<MeshRenderer>(mesh, material);
}

// One point serves as both anchors and the pivot, so the size stays fixed and the position is the
// offset from the parent's corner to the element's same corner. Anchor {1, 0} with position {-20,
// 20} leaves a margin of 20 at the bottom right.
RectTransform& Element(Engine& engine, SceneObject& parent, Vec2 anchor, Vec2 position, Vec2 size) {
  auto& rect = engine.CreateObject("Hud", &parent).AddComponent<RectTransform>();
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot(anchor);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return rect;
}

void BuildScene(Engine& engine) {
  RegisterMeshes();
  SceneObject& camera = engine.CreateObject("Camera");
  camera.SetPosition({3.0f, 4.0f, -12.0f});
  camera.LookAt({0.0f, 1.0f, 40.0f});
  Camera& view = camera.AddComponent<Camera>();
  view.SetFarClip(700.0f);
  Camera::LayerDistances distances{};
  distances[1] = 350.0f;  // trees
  view.SetLayerCullDistances(distances);
  engine.CreateObject("Sun").AddComponent<Light>(LightKind::kSun);
  engine.Find("Sun")->SetRotation(EulerDegrees({45.0f, 30.0f, 0.0f}));
  engine.CreateObject("Sky").AddComponent<RenderEnvironment>();
  // The lamps stand at z = 2, 1 m ahead of the first car, whose 14 m length is centred on z = 10.
  for (int i = 0; i < 2; ++i) {
    SceneObject& lamp = engine.CreateObject("Lamp");
    lamp.SetPosition({i == 0 ? -0.8f : 0.8f, 1.2f, 2.0f});
    lamp.AddComponent<Light>(LightKind::kPoint).SetRange(25.0f);
  }

  Put(engine, "bench_terrain", {0.0f, -0.2f, 300.0f}, {0.35f, 0.6f, 0.25f});
  // The row runs to about z = 1,189, past the camera's far clip of 700, so its far end is out of
  // view.
  for (int i = 0; i < 2000; ++i)
    Put(engine, "bench_sleeper", {0.0f, 0.05f, -10.0f + 0.6f * i}, {0.4f, 0.3f, 0.2f});
  // The multipliers share no factor with their moduli, so the trees scatter without random numbers
  // and stand the same in every run. For i = 1, x is 8 + 37 = 45, z is 7 - 20 = -13 and the yaw is
  // 53 degrees.
  for (int i = 0; i < 1100; ++i) {
    const float side = i % 2 ? 1.0f : -1.0f;
    Put(engine, "bench_tree",
        {side * (8.0f + static_cast<float>(i * 37 % 40)), 0.0f,
         static_cast<float>(i * 7 % 500) - 20.0f},
        Vec3(1.0f), static_cast<float>(i * 53 % 360));
    // Put returns nothing, so the tree is fetched as the newest object; this must directly follow
    // its Put. Layer 1 gives it the 350 cull distance set above.
    engine.ActiveScene().Objects().back()->SetLayer(1);
  }
  for (int i = 0; i < 40; ++i) {
    Put(engine, "bench_house", {(i % 2 ? 1.0f : -1.0f) * 30.0f, 2.0f, 20.0f * i},
        {0.8f, 0.7f, 0.6f}, 10.0f * i);
  }
  for (int car = 0; car < 6; ++car) {
    const float z = 10.0f + 15.0f * car;
    Put(engine, "bench_car", {0.0f, 2.1f, z}, {0.7f, 0.15f, 0.1f});
    for (int w = 0; w < 8; ++w) {
      // The remainder picks the side and the whole-number division the axle: w = 5 gives x = 0.8
      // and axle 2, at z - 2.2.
      Put(engine, "bench_wheel", {(w % 2 ? 0.8f : -0.8f), 0.5f, z - 5.0f + 1.4f * (w / 2)},
          Vec3(0.2f), 0.0f, Vec3(1.0f));
    }
  }

  SceneObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  Element(engine, canvas, {0.0f, 1.0f}, {20.0f, -20.0f}, {420.0f, 90.0f})
      .Object()
      .AddComponent<Image>("rounded_panel")
      .SetColor({0, 0, 0, 0.5f});
  Text& speed = Element(engine, canvas, {0.0f, 1.0f}, {40.0f, -30.0f}, {380.0f, 70.0f})
                    .Object()
                    .AddComponent<Text>("72 km/h  ★★★");
  speed.SetFontSize(44.0f);
  for (int i = 0; i < 5; ++i) {
    static const char* const kIcons[] = {"icon_horn", "icon_light", "icon_camera", "icon_pause",
                                         "icon_sound_on"};
    // A step of 130 with a width of 110 leaves gaps of 20, counting leftwards from the right edge.
    RectTransform& button =
        Element(engine, canvas, {1.0f, 0.0f}, {-20.0f - 130.0f * i, 20.0f}, {110.0f, 110.0f});
    button.Object().AddComponent<Image>("rounded_button").SetColor({0.2f, 0.4f, 0.8f, 0.9f});
    Element(engine, button.Object(), {0.5f, 0.5f}, {0.0f, 0.0f}, {70.0f, 70.0f})
        .Object()
        .AddComponent<Image>(kIcons[i]);
  }
  Element(engine, canvas, {0.0f, 0.0f}, {30.0f, 30.0f}, {80.0f, 400.0f})
      .Object()
      .AddComponent<Image>("slider_track");
}

WindowOptions BenchWindow() {
  WindowOptions options;
  options.title = "render_bench";
  options.size_px = {1280, 720};
  // With vsync on, the swap would wait for the display and hide the real cost of a frame.
  options.vsync = false;
  options.resizable = false;
  options.audio = false;
  options.font_path = STEELWAY_ASSETS_DIR "/fonts/DejaVuSans.ttf";
  return options;
}

// Must run before the window is opened, so that Mesa finds the thread count when it starts. On
// false the state is already marked as skipped, and the caller must return.
bool HaveDisplay(benchmark::State& state) {
  setenv("LP_NUM_THREADS", "2", 0);  // Mesa's software renderer on two threads, unless set
  if (std::getenv("DISPLAY")) return true;
  state.SkipWithError("no display: run under xvfb-run");
  return false;
}

void BM_Frame(benchmark::State& state) {
  if (!HaveDisplay(state)) return;
  MeshLibrary::Shared().Clear();
  Engine engine;
  // Declared after the engine it was opened on, so it is destroyed first.
  const std::unique_ptr<DesktopBackend> backend = DesktopBackend::Open(engine, BenchWindow());
  if (!backend) return state.SkipWithError("no window");
  BuildScene(engine);
  // Untimed frames take the first-use work, such as shaders and uploads, out of the measurement.
  backend->RunFixedFrames(3);
  for (auto _ : state)
    backend->RunFixedFrames(1);
  const RenderStats& stats = backend->Renderer().Stats();
  state.counters["vertices"] = static_cast<double>(stats.scene.vertices);
  state.counters["objects"] = stats.scene.drawn;
  state.counters["draw_calls"] = stats.draw_calls;
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Wall time counts the work of the software renderer's own threads, which the main thread's CPU
// time would miss.
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void BM_FirstFrame(benchmark::State& state) {
  if (!HaveDisplay(state)) return;
  for (auto _ : state) {
    MeshLibrary::Shared().Clear();
    auto engine = std::make_unique<Engine>();
    std::unique_ptr<DesktopBackend> backend = DesktopBackend::Open(*engine, BenchWindow());
    if (!backend) return state.SkipWithError("no window");
    BuildScene(*engine);
    backend->RunFixedFrames(1);  // the swap waits for the frame to be drawn
    state.PauseTiming();
    // Teardown is left out of the timing, and the backend goes before the engine it refers to.
    backend.reset();
    engine.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
}  // namespace sw
