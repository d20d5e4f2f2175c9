/*
 * Builds the screen shown between heavy scenes: a ring of dots in front of an orthographic camera,
 * with a caption and a tip card on a canvas above it. Both texts start empty. The canvas parts are
 * made before the two components that use them, because loadRotater is given the card and the
 * caption, and LoadingPage is given the tip text.
 */
#include "content/frontend/loading_scene.h"

#include <numbers>

#include "content/audio/sound_setup.h"
#include "content/frontend/frontend_style.h"
#include "content/hud/ui_elements.h"
#include "content/scenes/theme_style.h"
#include "game/effects/ui_animation_for_between.h"
#include "game/frontend/load_rotater.h"
#include "game/frontend/loading_page.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_library.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "platform/render/render_environment.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace sw {
namespace {

// The object's name and its tag happen to be the same text but are set by separate calls, so one
// can change without the other.
constexpr char kMainCamera[] = "MainCamera";
constexpr char kMainCameraTag[] = "MainCamera";
constexpr char kEnvironment[] = "Environment";
constexpr char kLight[] = "Light";
constexpr char kSpinner[] = "Spinner";
constexpr char kSpinnerMesh[] = "loading_spinner";
constexpr char kLoadingPage[] = "LoadingPage";
constexpr char kCanvas[] = "LoadingCanvas";
constexpr char kCaption[] = "LoadingText";
constexpr char kTipCard[] = "TipCard";
constexpr char kTipText[] = "TipText";

// The camera sees 10 m from bottom to top; the spinner sits a little above the middle.
constexpr float kViewHalfHeight_m = 5.0f;
// The far clip is twice this distance, which puts the spinner at z = 0 halfway through the visible
// depth.
constexpr float kCameraDistance_m = 10.0f;
constexpr Vec3 kSpinnerAt{0.0f, 1.2f, 0.0f};
constexpr int kSpinnerDots = 12;
constexpr float kSpinnerRadius_m = 1.1f;
constexpr float kDotRadius_m = 0.17f;
constexpr float kDimmestDot = 0.2f;

constexpr float kCaptionSize = 40.0f;
constexpr float kTipSize = 24.0f;
constexpr float kCaptionSweep_s = 0.6f;
constexpr Vec2 kCaptionAt{0.0f, -40.0f};  // below the middle of the screen
constexpr Vec2 kTipCardAt{0.0f, 40.0f};   // above the bottom edge
constexpr Vec2 kTipCardSize{1040.0f, 170.0f};
constexpr float kTipInset = 28.0f;

// A ring of dots, brightest first and fading round the ring against the turn, so the turn reads
// as a comet chasing its tail.
MeshData SpinnerMesh() {
  MeshData mesh;
  // One sphere is made and copied to each place on the ring, so the spinner is a single mesh that
  // turns as a whole.
  const MeshData dot = SphereMesh(kDotRadius_m, 10, 6);
  for (int i = 0; i < kSpinnerDots; ++i) {
    // Dividing by the full count puts the dots 30 degrees apart and stops the last at 330, so none
    // lands on the first.
    const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kSpinnerDots;
    // The shade falls evenly from 1 but never quite reaches kDimmestDot: the last dot, i = 11,
    // gets 1 - 0.8 * 11 / 12, about 0.27.
    const float shade = 1.0f - (1.0f - kDimmestDot) * static_cast<float>(i) / kSpinnerDots;
    const Vec3 at{kSpinnerRadius_m * std::cos(angle), kSpinnerRadius_m * std::sin(angle), 0.0f};
    // The shade is stored as grey in the mesh, and the spinner's colour is set apart from it by
    // the material in BuildLoadingScene.
    mesh.Append(dot, Placement(at), Vec4(Vec3(shade), 1.0f));
  }
  return mesh;
}

void AddBackdropAndCamera(Scene& scene) {
  auto& environment = scene.CreateObject(kEnvironment).AddComponent<RenderEnvironment>();
  environment.SetSkyTopColor(frontend_style::kBackdropSkyTop);
  environment.SetSkyHorizonColor(frontend_style::kBackdropSkyHorizon);
  environment.SetFogColor(frontend_style::kBackdropSkyHorizon);
  environment.SetFogDistances(0.0f, 0.0f);
  environment.SetAmbientColor(Vec3(0.35f));

  SceneObject& camera = scene.CreateObject(kMainCamera);
  camera.SetTag(kMainCameraTag);
  // The camera stands back along -z and looks towards +z, so the ring, built in the xy plane, is
  // seen face on.
  camera.SetPosition({0.0f, 0.0f, -kCameraDistance_m});
  auto& lens = camera.AddComponent<Camera>();
  lens.SetProjection(Projection::kOrthographic);
  lens.SetOrthographicSize(kViewHalfHeight_m);
  lens.SetFarClip(2.0f * kCameraDistance_m);

  // Lights the faces the camera sees, from behind it.
  scene.CreateObject(kLight).AddComponent<Light>(LightKind::kSun).SetIntensity(0.8f);
}

}  // namespace

void BuildLoadingScene(Scene& scene) {
  AddSoundController(scene, SceneMusic::kFrontEnd);
  MeshLibrary& meshes = MeshLibrary::Shared();
  // The library is shared and outlives the scene, so later visits reuse the mesh instead of
  // building it again.
  if (meshes.Find(kSpinnerMesh) == kNoMesh) meshes.Register(kSpinnerMesh, SpinnerMesh());
  AddBackdropAndCamera(scene);

  SceneObject& canvas = AddCanvas(scene, kCanvas, 0).Object();
  Text& caption =
      AddText(scene, kCaption, canvas, PinnedAt(Vec2(0.5f), kCaptionAt, {600.0f, 60.0f}), "",
              {kCaptionSize, frontend_style::kCaption, TextAlignment::kMiddleCenter});
  // The caption sweeps in from the left as the screen comes up.
  auto& sweep = caption.Object().AddComponent<game::UIAnimationForBetween>();
  // The chained assignment turns on all three flags at once.
  sweep.xDir = sweep.left = sweep.directPlay = true;
  sweep.time = kCaptionSweep_s;
  // This easing runs a little past the end and settles back, which gives the caption a slight
  // bounce.
  sweep.effectType = EaseType::kOutBack;
  Image& card = AddImage(scene, kTipCard, canvas, PinnedAt({0.5f, 0.0f}, kTipCardAt, kTipCardSize),
                         "rounded_panel", frontend_style::kCard, false);
  // The tip is a child of the card and moves with it. The inset of 28 on each side leaves 984 by
  // 114 of the card's 1040 by 170 for the text.
  Text& tip = AddText(scene, kTipText, card.Object(), Filling(kTipInset), "",
                      {kTipSize, frontend_style::kCaption, TextAlignment::kMiddleCenter});

  SceneObject& spinner = scene.CreateObject(kSpinner);
  spinner.SetPosition(kSpinnerAt);
  spinner.AddComponent<MeshRenderer>(kSpinnerMesh, Paint(frontend_style::kSpinner));
  auto& rotater = spinner.AddComponent<game::loadRotater>();
  // The card is passed as an object and the caption as a Text, since the caption's words change
  // while the card is handled as a whole.
  rotater.bg = &card.Object();
  rotater.loadingTxt = &caption;

  scene.CreateObject(kLoadingPage).AddComponent<game::LoadingPage>().FactText = &tip;
}

}  // namespace sw
