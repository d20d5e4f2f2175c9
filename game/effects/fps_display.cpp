/*
 * Keeps a running average of the unscaled frame time and derives both printed figures from it, so
 * they agree with each other.
 */
#include "game/effects/fps_display.h"

#include <cstdio>

#include "platform/core/clock.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/text.h"

namespace game {
namespace {

constexpr float kSmoothing = 0.1f;
constexpr sw::Key kToggleKey = sw::Key::kF3;

}  // namespace

void FPSDisplay::OnUpdate() {
  // Closes a tenth of the gap each frame: from 16 ms, a single 26 ms frame moves the average only
  // to 17 ms.
  deltaTime += (Time().UnscaledDeltaTime() - deltaTime) * kSmoothing;
  sw::Text* text = Object().GetComponent<sw::Text>();
  if (!text) return;
  if (GetEngine().GetInput().KeyPressed(kToggleKey)) text->SetEnabled(!text->Enabled());
  // The average stays 0 until some time has passed, and its reciprocal is taken below.
  if (deltaTime <= 0.0f) return;
  char shown[48];
  std::snprintf(shown, sizeof shown, "%.1f ms (%.0f fps)", deltaTime * 1000.0f, 1.0f / deltaTime);
  text->SetString(shown);
}

}  // namespace game
