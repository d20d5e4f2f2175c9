#pragma once
// What each graphics preset spends: the renderer's options (the scene's resolution scale, point
// lights) and the share of a level's scattered scenery that is built. High is the game as
// drawn in full; low is for slow machines and phones.

#include "game/settings/game_settings.h"
#include "platform/render/render_options.h"

namespace sw {
class Engine;
}

namespace game {

sw::RenderOptions RenderOptionsOf(GraphicsQuality quality);
// 1 at high: every piece; a level built after a change carries the new share.
float SceneryShareOf(GraphicsQuality quality);
// The saved preset's scenery share, read when a level is built.
float SavedSceneryShare(sw::Engine& engine);
// Hands the preset's options to the platform, whose renderer takes them from the next frame.
void ApplyGraphicsQuality(sw::Engine& engine, GraphicsQuality quality);

}  // namespace game
