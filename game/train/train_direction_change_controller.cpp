/*
 * Looks the slider up afresh at every pointer lift, whatever value it then holds, and logs a
 * warning each time none is found.
 */
#include "game/train/train_direction_change_controller.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/slider.h"

namespace game {

void TrainDirectionChangeController::OnPointerUp(const sw::PointerEvent& /*event*/) {
  if (sw::Slider* slider = Object().GetComponent<sw::Slider>()) {
    slider->SetValue(0.0f);
  } else {
    sw::LogWarning("TrainDirectionChangeController on \"" + Object().Name() + "\": no slider");
  }
}

}  // namespace game
