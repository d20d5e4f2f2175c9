/*
 * Reads the keys each frame and turns them into requests on one HudControlDriver, which is created
 * in OnCreate and must exist before OnUpdate runs. The throttle and junction keep their last
 * direction, so they act on changes, and the throttle also repeats on a timer. All presses give
 * way to other touches, and the Pump at the end of the update sends on what earlier frames left
 * waiting.
 */
#include "app/keyboard_driver.h"

#include <algorithm>

#include "game/core/global_variables.h"
#include "platform/engine/engine.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"

namespace app {
namespace {

using namespace hud_controls;

using sw::Key;

constexpr char kPrev[] = "Prev";
constexpr char kNext[] = "Next";
constexpr char kPlay[] = "Play";
constexpr char kBuy[] = "Buy";

constexpr auto kGiveWay = HudControlDriver::Share::kGiveWay;

// Two keys for one side count once: W with Up gives 1, W with S gives 0.
int Axis(const sw::Input& input, Key plus, Key plus_too, Key minus, Key minus_too) {
  return (input.KeyHeld(plus) || input.KeyHeld(plus_too) ? 1 : 0) -
         (input.KeyHeld(minus) || input.KeyHeld(minus_too) ? 1 : 0);
}

}  // namespace

void KeyboardDriver::OnCreate() {
  controls_.emplace(GetEngine());
}

void KeyboardDriver::OnUpdate() {
  const sw::Input& input = GetEngine().GetInput();
  DriveThrottle(input);
  SwipeJunction(input);
  HoldButton(input, Key::kSpace, kBrake);
  HoldButton(input, Key::kH, kHorn);
  if (input.KeyPressed(Key::kR)) Tap(kReverse);
  if (input.KeyPressed(Key::kC)) Tap(kCamera);
  if (input.KeyPressed(Key::kL)) Tap(kLight);
  if (input.KeyPressed(Key::kP)) {
    const auto resume = GetEngine().Ui().FindTopmost(kResume);
    Tap(resume && resume->visible ? kResume : kPause);
  }
  if (input.KeyPressed(Key::kLeft)) Tap(kPrev);
  if (input.KeyPressed(Key::kRight)) Tap(kNext);
  if (input.KeyPressed(Key::kEnter)) {
    const auto play = GetEngine().Ui().FindTopmost(kPlay);
    // Where neither button shows, the tap on Buy is refused and nothing happens.
    Tap(play && play->visible ? kPlay : kBuy);
  }
  // A window left while driving pauses, as a phone's game does when it goes to the background.
  if (pauses_on_focus_loss_ && input.FocusLost() &&
      game::GlobalVariables::mGameState == game::eGAME_STATE::GamePlay)
    Tap(kPause);
  controls_->Pump();
}

void KeyboardDriver::DriveThrottle(const sw::Input& input) {
  const int direction = Axis(input, Key::kW, Key::kUp, Key::kS, Key::kDown);
  if (direction != throttle_direction_) {
    // A new direction is a step at once; from one to the other the touch stays down.
    throttle_direction_ = direction;
    // The first repeat waits the longer delay, also after a direct change from up to down.
    repeat_in_s_ = kRepeatDelay_s;
    if (direction == 0) {
      controls_->Release(kThrottle);
    } else {
      StepThrottle(direction);
    }
    return;
  }
  // If the press was refused, holding the key does not try again; the direction has to change
  // first.
  if (direction == 0 || !controls_->Holds(kThrottle)) return;
  // Unscaled time keeps the repeat rate independent of the game's time scale.
  repeat_in_s_ -= GetEngine().Time().UnscaledDeltaTime();
  if (repeat_in_s_ > 0.0f) return;
  // Adding keeps the overshoot: with 0.02 s left, a 0.05 s frame ends at -0.03, and the next step
  // is due in 0.05 s. At most one step is made per frame.
  repeat_in_s_ += kRepeatInterval_s;
  StepThrottle(direction);
}

void KeyboardDriver::StepThrottle(int direction) {
  sw::Slider* slider = controls_->SliderNamed(kThrottle);
  if (!slider) return;
  // From the value the slider shows, which code may have changed (the brake zeroes it), unless
  // the last step has yet to reach it.
  const bool step_on_the_way = controls_->Holds(kThrottle) && !controls_->Arrived(kThrottle);
  const float from = step_on_the_way ? throttle_value_ : slider->Value();
  // On a slider from 0 to 5 a step is 0.5, so going up from 4.8 is clamped to 5.
  const float step = kThrottleStep * (slider->MaxValue() - slider->MinValue());
  throttle_value_ = std::clamp(from + static_cast<float>(direction) * step, slider->MinValue(),
                               slider->MaxValue());
  controls_->Slide(kThrottle, throttle_value_, kGiveWay);
}

void KeyboardDriver::SwipeJunction(const sw::Input& input) {
  const int direction = Axis(input, Key::kD, Key::kRight, Key::kA, Key::kLeft);
  if (direction == swipe_direction_) return;
  // Stored before the swipe is tried, so a refused swipe is not repeated while the key stays down.
  swipe_direction_ = direction;
  controls_->SwipeTo(kJunction, direction, kGiveWay);
}

void KeyboardDriver::HoldButton(const sw::Input& input, Key key, const char* name) {
  controls_->HoldWhile(name, input.KeyPressed(key), input.KeyHeld(key), kGiveWay);
}

void KeyboardDriver::Tap(const char* name) {
  controls_->Tap(name, kGiveWay);
}

}  // namespace app
