/*
 * Sets up the first scene: sound, then the GameConfigs component, then the overlays that need it,
 * and last a splash of a backdrop and the title. The splash canvas belongs to this scene alone and
 * is not handed to GameConfigs.
 */
#include "content/frontend/startup_scene.h"

#include "content/audio/sound_setup.h"
#include "content/frontend/frontend_style.h"
#include "content/frontend/service_overlays.h"
#include "content/hud/ui_elements.h"
#include "game/services/game_configs.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace sw {
namespace {
constexpr char kGameConfigs[] = "GameConfigs";
constexpr char kSplashCanvas[] = "SplashCanvas";
constexpr char kSplashBackdrop[] = "SplashBackdrop";
constexpr char kGameTitle[] = "GameTitle";
constexpr char kTitleText[] = "Steelway";
constexpr float kTitleSize = 96.0f;
}  // namespace

void BuildStartUpScene(Scene& scene) {
  AddSoundController(scene, SceneMusic::kFrontEnd);
  auto& configs = scene.CreateObject(kGameConfigs).AddComponent<game::GameConfigs>();
  AddServiceOverlays(scene, configs);
  // Sort order 0 keeps the splash under the ad card and the toast, which use 900 and 950.
  SceneObject& canvas = AddCanvas(scene, kSplashCanvas, 0).Object();
  AddImage(scene, kSplashBackdrop, canvas, Filling(), "", frontend_style::kBackdrop, false);
  AddText(scene, kGameTitle, canvas, PinnedAt(Vec2(0.5f), Vec2(0.0f), {1000.0f, 160.0f}),
          kTitleText, {kTitleSize, frontend_style::kTitle, TextAlignment::kMiddleCenter});
}

}  // namespace sw
