/*
 * Maps a graphics preset to render options and a scenery share. The options go to the platform at
 * once, while the share is a value for the level builder to read.
 */
#include "game/settings/graphics_quality.h"

#include "platform/engine/engine.h"
#include "platform/services/services.h"

namespace game {

sw::RenderOptions RenderOptionsOf(GraphicsQuality quality) {
  switch (quality) {
    case GraphicsQuality::kLow:
      return {.resolution_scale = 0.5f, .point_lights = false};
    case GraphicsQuality::kMedium:
      return {.resolution_scale = 0.75f, .point_lights = true};
    case GraphicsQuality::kHigh:
      break;
  }
  // High takes the defaults of RenderOptions itself, so changing those defaults changes this
  // preset.
  return {};
}

float SceneryShareOf(GraphicsQuality quality) {
  switch (quality) {
    case GraphicsQuality::kLow:
      return 0.3f;
    case GraphicsQuality::kMedium:
      return 0.6f;
    case GraphicsQuality::kHigh:
      break;
  }
  return 1.0f;
}

float SavedSceneryShare(sw::Engine& engine) {
  // With no valid saved preset, Load falls back to high and the share is 1.
  return SceneryShareOf(GameSettings::Load(engine.Store()).quality);
}

void ApplyGraphicsQuality(sw::Engine& engine, GraphicsQuality quality) {
  engine.Platform().SetRenderOptions(RenderOptionsOf(quality));
}

}  // namespace game
