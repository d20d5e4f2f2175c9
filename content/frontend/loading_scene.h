#pragma once
// "LoadingScene", through which the heavy scenes change: a dark backdrop (the scene's sky), a
// spinner of dots facing an orthographic camera, the "Loading." caption and a card with the tip
// of the visit, which fades in with the caption's first dot. LoadingPage hands over to the
// target; loadRotater turns the spinner and animates the caption and the card.

namespace sw {

class Scene;

void BuildLoadingScene(Scene& scene);

}  // namespace sw
