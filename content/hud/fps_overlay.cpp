/*
 * Adds a text in the top left corner of a canvas in the engine's persistent scene, so it stays
 * when other scenes change, and attaches the component that drives it.
 */
#include "content/hud/fps_overlay.h"

#include "content/hud/ui_elements.h"
#include "game/effects/fps_display.h"
#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"

namespace sw {
namespace {

constexpr char kFpsCanvas[] = "FPSCanvas";
constexpr char kFpsText[] = "FPSDisplay";
// Above the HUD, the pop-ups and the loading screen.
constexpr int kOverlaySortOrder = 1000;
constexpr float kFontSize = Canvas::kReferenceResolution.y / 40.0f;
constexpr Vec4 kTextColor{0.0f, 0.0f, 0.5f, 1.0f};

}  // namespace

void AddFpsOverlay(Engine& engine, bool shown) {
  Scene& scene = engine.PersistentScene();
  Canvas& canvas = AddCanvas(scene, kFpsCanvas, kOverlaySortOrder);
  Text& text = AddText(scene, kFpsText, canvas.Object(),
                       PinnedAt({0.0f, 1.0f}, {8.0f, -6.0f}, {320.0f, 2.0f * kFontSize}), "",
                       {kFontSize, kTextColor, TextAlignment::kUpperLeft});
  // Disables the text alone; its object stays active, so FPSDisplay on it can still respond.
  text.SetEnabled(shown);
  text.Object().AddComponent<game::FPSDisplay>();
}

}  // namespace sw
