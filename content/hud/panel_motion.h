#pragma once
// The ways screens' elements come and go, as a scene sets them on MoveUIBase: the same few
// motions on every screen, so the game's panels move alike. The panel's ButtonAnims plays them.

namespace sw {

class SceneObject;

// Pops up from a smaller scale, overshooting a little.
void PopIn(SceneObject& element, float delay_s = 0.0f);
// Fades the element's picture (or, with `text`, its text) in to `alpha` and out again.
void FadeInAndOut(SceneObject& element, float alpha, bool text = false, float delay_s = 0.0f);
}  // namespace sw
