#pragma once
// Press feedback on a button: a press shrinks it by 0.2 at once, a release springs it back over
// 0.25 s to its rest scale. The "Halt" and "Horn" buttons grow to a larger rest scale after their
// first release, so a used control stays prominent.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/pointer_handler.h"

namespace game {

class UIButtonClickAnimation : public sw::Behaviour<UIButtonClickAnimation>,
                               public sw::PointerHandler {
 public:
  sw::Vec3 mv_ButtonScale{1.0f};  // the rest scale
  sw::Vec3 mv_ButtonScaleHAlt{1.2f};
  sw::Vec3 mv_ButtonScaleHorn{1.5f};
  sw::Vec3 MainVal{1.0f};  // the scale the button started with
  bool isButtonPressed = false;

  void OnStart() override;
  void OnPointerDown(const sw::PointerEvent& event) override;
  void OnPointerUp(const sw::PointerEvent& event) override;

 private:
  sw::TweenHandle release_;
};

}  // namespace game
