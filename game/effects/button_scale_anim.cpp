/*
 * Hands one endless scale tween to the tween system at start and does nothing afterwards, so later
 * changes to the fields have no effect; the default 0.1 makes the target scale 1.1.
 */
#include "game/effects/button_scale_anim.h"

#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/tween/tween_system.h"

namespace game {

void ButtonScaleAnim::OnStart() {
  GetEngine().Tweens().ScaleTo(Object(), sw::Vec3(1.0f + newChangeValue),
                               {.duration_s = timeForAnim,
                                .ease = sw::EaseType::kLinear,
                                .loop = sw::LoopType::kPingPong,
                                .loop_count = sw::kLoopForever});
}

}  // namespace game
