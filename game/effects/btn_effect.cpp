/*
 * Runs an endless ping-pong tween on the button's own object, started by a method call or at
 * start.
 */
#include "game/effects/btn_effect.h"

#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/tween/tween_system.h"

namespace game {

void BtnEffect::BindMethods(sw::MethodTable<BtnEffect>& table) {
  table.Add("BtnEffectOn", &BtnEffect::BtnEffectOn);
  table.Add("BtnEffectOff", &BtnEffect::BtnEffectOff);
}

void BtnEffect::OnStart() {
  if (mb_IsStartOnAwake) BtnEffectOn();
}

void BtnEffect::BtnEffectOn() {
  // One set of options serves both effects, so timing and easing stay alike whichever is chosen.
  const sw::TweenOptions swing{.duration_s = mf_SpeedOfAnimation,
                               .delay_s = mf_delay,
                               .ease = sw::EaseType::kInOutSine,
                               .loop = sw::LoopType::kPingPong,
                               .loop_count = sw::kLoopForever};
  sw::TweenSystem& tweens = GetEngine().Tweens();
  if (mb_colorEffect) {
    tweens.ColorTo(Object(), _color, swing);
  } else {
    // mf_size is the absolute scale to reach, not a factor; z is passed back unchanged so that
    // only x and y swing.
    tweens.ScaleTo(Object(), {mf_size, mf_size, Object().LocalScale().z}, swing);
  }
}

void BtnEffect::BtnEffectOff() {
  GetEngine().Tweens().KillTweens(Object());
}

}  // namespace game
