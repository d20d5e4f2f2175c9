#include "app/keyboard_driver.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"

namespace app {
namespace {

using sw::Key;

constexpr char kThrottle[] = "Accelerometer";
constexpr char kBrake[] = "Break";
constexpr char kReverse[] = "Reverse";
constexpr char kHorn[] = "Horn";
constexpr char kJunction[] = "DirectionChangeSlider";
constexpr char kCamera[] = "CameraButton";
constexpr char kLight[] = "Light";
constexpr char kPause[] = "PauseButton";
constexpr char kResume[] = "Resume";
constexpr char kPrev[] = "Prev";
constexpr char kNext[] = "Next";
constexpr char kPlay[] = "Play";
constexpr char kBuy[] = "Buy";

int Axis(const sw::Input& input, Key plus, Key plus_too, Key minus, Key minus_too) {
  return (input.KeyHeld(plus) || input.KeyHeld(plus_too) ? 1 : 0) -
         (input.KeyHeld(minus) || input.KeyHeld(minus_too) ? 1 : 0);
}

bool Ended(const sw::Touch& touch) {
  return touch.phase == sw::TouchPhase::kEnded || touch.phase == sw::TouchPhase::kCancelled;
}

}  // namespace

void KeyboardDriver::OnUpdate() {
  const sw::Input& input = GetEngine().GetInput();
  DriveThrottle(input);
  SwipeJunction(input);
  HoldButton(input, Key::kSpace, brake_, kBrake);
  HoldButton(input, Key::kH, horn_, kHorn);
  if (input.KeyPressed(Key::kR)) Tap(reverse_, kReverse);
  if (input.KeyPressed(Key::kC)) Tap(camera_, kCamera);
  if (input.KeyPressed(Key::kL)) Tap(light_, kLight);
  if (input.KeyPressed(Key::kP)) {
    const auto resume = GetEngine().Ui().FindTopmost(kResume);
    Tap(pause_, resume && resume->visible ? kResume : kPause);
  }
  if (input.KeyPressed(Key::kLeft)) Tap(browse_, kPrev);
  if (input.KeyPressed(Key::kRight)) Tap(browse_, kNext);
  if (input.KeyPressed(Key::kEnter)) {
    const auto play = GetEngine().Ui().FindTopmost(kPlay);
    Tap(choose_, play && play->visible ? kPlay : kBuy);
  }
  for (Touch* touch : {&throttle_, &brake_, &horn_, &junction_, &reverse_, &camera_, &pause_,
                       &light_, &browse_, &choose_})
    FeedNext(*touch);
}

void KeyboardDriver::DriveThrottle(const sw::Input& input) {
  const int direction = Axis(input, Key::kW, Key::kUp, Key::kS, Key::kDown);
  if (direction != throttle_direction_) {
    // A new direction is a step at once; from one to the other the touch stays down.
    throttle_direction_ = direction;
    repeat_in_s_ = kRepeatDelay_s;
    if (direction == 0) {
      Lift(throttle_);
    } else {
      StepThrottle(direction);
    }
    return;
  }
  if (direction == 0 || !throttle_.down) return;
  repeat_in_s_ -= GetEngine().Time().UnscaledDeltaTime();
  if (repeat_in_s_ > 0.0f) return;
  repeat_in_s_ += kRepeatInterval_s;
  StepThrottle(direction);
}

void KeyboardDriver::StepThrottle(int direction) {
  sw::Slider* slider = SliderNamed(kThrottle);
  if (!slider) return;
  // From the value the slider shows, which code may have changed (the brake zeroes it), unless
  // the last step has yet to reach it.
  const bool step_on_the_way = throttle_.down && !throttle_.to_feed.empty();
  const float from = step_on_the_way ? throttle_value_ : slider->Value();
  const float step = kThrottleStep * (slider->MaxValue() - slider->MinValue());
  throttle_value_ = std::clamp(from + static_cast<float>(direction) * step, slider->MinValue(),
                               slider->MaxValue());
  const sw::Vec2 point = slider->ScreenPointForValue(throttle_value_);
  // The press lands inside the rect; a drag then reaches the value's own pixel, which may lie
  // on the rect's far edge.
  if (!throttle_.down && !Press(throttle_, kThrottle, point)) return;
  Move(throttle_, point);
}

void KeyboardDriver::SwipeJunction(const sw::Input& input) {
  const int direction = Axis(input, Key::kD, Key::kRight, Key::kA, Key::kLeft);
  if (direction == swipe_direction_) return;
  swipe_direction_ = direction;
  if (direction == 0) {
    Lift(junction_);
    return;
  }
  sw::Slider* slider = SliderNamed(kJunction);
  if (!slider) return;
  if (!junction_.down &&
      !Press(junction_, kJunction, slider->ScreenPointForValue(slider->Value()))) {
    return;
  }
  Move(junction_,
       slider->ScreenPointForValue(direction > 0 ? slider->MaxValue() : slider->MinValue()));
}

void KeyboardDriver::HoldButton(const sw::Input& input, Key key, Touch& touch, const char* name) {
  if (input.KeyPressed(key) && !touch.down) {
    Press(touch, name);
  } else if (!input.KeyHeld(key)) {
    Lift(touch);
  }
}

void KeyboardDriver::Tap(Touch& touch, const char* name) {
  if (!touch.down && Press(touch, name)) Lift(touch);
}

bool KeyboardDriver::Press(Touch& touch, const char* name, std::optional<sw::Vec2> point) {
  const auto element = GetEngine().Ui().FindTopmost(name);
  if (!element || !element->visible) return false;
  const sw::Rect& rect = element->screen_rect;
  if (HeldByAnotherTouch(name, rect, touch)) return false;
  touch.down = true;
  Queue(touch, sw::TouchPhase::kBegan,
        point ? glm::clamp(*point, rect.min + 1.0f, rect.max - 1.0f) : rect.Center());
  return true;
}

void KeyboardDriver::Move(Touch& touch, sw::Vec2 point) {
  if (touch.down && point != touch.position) Queue(touch, sw::TouchPhase::kMoved, point);
}

void KeyboardDriver::Lift(Touch& touch) {
  if (!touch.down) return;
  touch.down = false;
  Queue(touch, sw::TouchPhase::kEnded, touch.position);
}

void KeyboardDriver::Queue(Touch& touch, sw::TouchPhase phase, sw::Vec2 point) {
  touch.position = point;
  if (phase == sw::TouchPhase::kMoved && !touch.to_feed.empty() &&
      touch.to_feed.back().first == sw::TouchPhase::kMoved) {
    touch.to_feed.back().second = point;  // moves not yet fed add up
    return;
  }
  touch.to_feed.emplace_back(phase, point);
}

void KeyboardDriver::FeedNext(Touch& touch) {
  if (touch.to_feed.empty()) return;
  const auto [phase, point] = touch.to_feed.front();
  touch.to_feed.pop_front();
  GetEngine().GetInput().FeedTouch(touch.id, phase, point);
}

bool KeyboardDriver::HeldByAnotherTouch(const char* name, const sw::Rect& rect,
                                        const Touch& own) const {
  const sw::Input& input = GetEngine().GetInput();
  // A slider our own touch still holds (its lift not fed yet) is ours to press again.
  const sw::Touch* ours = input.FindTouch(own.id);
  const bool ours_down = ours && !Ended(*ours);
  if (const sw::Slider* slider = SliderNamed(name); slider && slider->IsPressed() && !ours_down)
    return true;
  const auto& touches = input.Touches();
  return std::any_of(touches.begin(), touches.end(), [&](const sw::Touch& touch) {
    return touch.id != own.id && !Ended(touch) && rect.Contains(touch.start_position);
  });
}

sw::Slider* KeyboardDriver::SliderNamed(const char* name) const {
  const sw::SceneObject* object = GetEngine().Find(name);
  return object ? object->GetComponent<sw::Slider>() : nullptr;
}

}  // namespace app
