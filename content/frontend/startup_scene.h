#pragma once
// "StartUp", the first scene: the persistent GameConfigs (which loads the menu after a second)
// and, for that second, a splash: the game's name on a dark backdrop.

namespace sw {

class Scene;

void BuildStartUpScene(Scene& scene);

}  // namespace sw
