#pragma once
// The overlays the start-up scene hands to GameConfigs to keep for the whole run: the
// interstitial card, which covers the game while an ad shows until its close button is tapped,
// and the toast that names an achievement the first time it is reached.

namespace game {
class GameConfigs;
}

namespace sw {

class Scene;

void AddServiceOverlays(Scene& scene, game::GameConfigs& configs);

}  // namespace sw
