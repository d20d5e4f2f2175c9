/*
 * Moves each assigned button off to the right and tweens it back to its placed position, skipping
 * empty references.
 */
#include "game/frontend/menu_anims.h"

#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/tween/tween_system.h"

namespace game {

void MenuAnims::OnStart() {
  for (const auto& [button, delay_s] :
       {std::pair{PlayBtn, kPlayDelay_s}, {SoundBtn, kSoundDelay_s}, {MoreBtn, kMoreDelay_s}}) {
    sw::SceneObject* object = button.Get();
    if (!object) continue;
    // Read before the jump, as this is where the slide must end.
    const sw::Vec3 placed = object->Position();
    object->SetPosition({kStartX_px, placed.y, placed.z});
    GetEngine().Tweens().MoveTo(
        *object, placed,
        {.duration_s = kSlide_s, .delay_s = delay_s, .ease = sw::EaseType::kOutBounce});
  }
}

}  // namespace game
