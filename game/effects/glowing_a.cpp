/*
 * Counts game time up to the interval, then shows one of two colours and flips the flag that picks
 * the next.
 */
#include "game/effects/glowing_a.h"

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/graphic.h"

namespace game {

void glowingA::OnUpdate() {
  f_timer += Time().DeltaTime();
  if (f_timer < f_Targettimer) return;
  // Drops any overshoot, so a long frame causes one switch and not several.
  f_timer = 0.0f;
  Show(second_next_ ? _color2 : _color1);
  second_next_ = !second_next_;
}

void glowingA::Show(sw::Vec4 color) {
  if (sw::Graphic* picture = Object().GetComponent<sw::Graphic>()) {
    picture->SetColor(color);
  } else if (sw::MeshRenderer* renderer = Object().GetComponent<sw::MeshRenderer>()) {
    renderer->SetColor(color);
  } else {
    sw::LogWarning("glowingA on \"" + Object().Name() + "\": nothing to colour");
    // Ends the updates, so the warning is not logged again at every interval.
    SetEnabled(false);
  }
}

}  // namespace game
