#pragma once
// "StartUp", the first scene: the persistent GameConfigs (which loads the menu after a second)
// with the overlays it keeps for the run (the interstitial card, the achievement toast) and, for
// that second, a splash: the game's name on a dark backdrop.

namespace sw {

class Scene;

void BuildStartUpScene(Scene& scene);

}  // namespace sw
