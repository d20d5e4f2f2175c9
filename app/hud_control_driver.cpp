/*
 * Turns requests on named controls into touch events for the engine's input. Press, MoveTo and
 * Release go through Queue, which notes where the touch is going and appends the event; FeedNext
 * then hands over at most one event per touch and frame. The `down` and `position` of a touch
 * therefore run ahead of what the input has seen, and Arrived and OurTouchDown ask the input
 * itself. Whatever does not go out at once stays queued until Pump runs in a later frame.
 */
#include "app/hud_control_driver.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"

namespace app {
namespace {

// Clear of the mouse (0) and the fingers (1, 2, ...), shared by every driver in the process.
constexpr int kFirstTouchId = 1000;
// Grows by one for each new name a driver works: the first gets 1000, the next 1001, whichever
// driver asks.
int next_touch_id = kFirstTouchId;

bool Ended(const sw::Touch& touch) {
  return touch.phase == sw::TouchPhase::kEnded || touch.phase == sw::TouchPhase::kCancelled;
}

}  // namespace

// The entry stays in the map after a release, so a control worked again keeps its id. Map nodes do
// not move, so the reference stays valid while other names are added.
HudControlDriver::DriverTouch& HudControlDriver::TouchFor(std::string_view name) {
  const auto it = touches_.find(name);
  if (it != touches_.end()) return it->second;
  DriverTouch& touch = touches_[std::string(name)];
  touch.id = next_touch_id++;
  return touch;
}

// Goes by the requested state: a touch whose press is still queued counts as held, one whose lift
// is queued does not.
HudControlDriver::DriverTouch* HudControlDriver::Held(std::string_view name) {
  const auto it = touches_.find(name);
  return it != touches_.end() && it->second.down ? &it->second : nullptr;
}

const HudControlDriver::DriverTouch* HudControlDriver::Held(std::string_view name) const {
  const auto it = touches_.find(name);
  return it != touches_.end() && it->second.down ? &it->second : nullptr;
}

bool HudControlDriver::Holds(std::string_view name) const {
  return Held(name) != nullptr;
}

bool HudControlDriver::Press(std::string_view name, std::optional<sw::Vec2> point, Share share) {
  if (Holds(name)) return false;
  const auto element = engine_->Ui().FindTopmost(name);
  if (!element || !element->visible) return false;
  if (share == Share::kGiveWay && HeldByAnotherTouch(name)) return false;
  const sw::Rect& rect = element->screen_rect;
  // The point is pulled inside the rect: with an x range of 100 to 200, a point at 250 presses at
  // 199.
  return PressAt(name,
                 point ? glm::clamp(*point, rect.min + 1.0f, rect.max - 1.0f) : rect.Center());
}

bool HudControlDriver::PressAt(std::string_view key, sw::Vec2 point) {
  if (Holds(key)) return false;
  DriverTouch& touch = TouchFor(key);
  touch.down = true;
  Queue(touch, sw::TouchPhase::kBegan, point);
  return true;
}

bool HudControlDriver::MoveTo(std::string_view name, sw::Vec2 point) {
  DriverTouch* touch = Held(name);
  if (!touch) return false;
  // A move to the same place still succeeds but queues nothing, so it costs no frame.
  if (point != touch->position) Queue(*touch, sw::TouchPhase::kMoved, point);
  return true;
}

bool HudControlDriver::Slide(std::string_view name, float value, Share share) {
  sw::Slider* slider = SliderNamed(name);
  if (!slider) return false;
  // Press may pull this point a pixel inwards at the slider's ends; the MoveTo below then drags to
  // the exact pixel, and queues nothing when the two agree.
  const sw::Vec2 target = slider->ScreenPointForValue(value);
  if (!Holds(name) && !Press(name, target, share)) return false;
  return MoveTo(name, target);
}

bool HudControlDriver::Release(std::string_view name, std::optional<sw::Vec2> point) {
  DriverTouch* touch = Held(name);
  if (!touch) return false;
  touch->down = false;
  // Without a point the lift lands on the last requested position, even if the move there is still
  // waiting.
  Queue(*touch, sw::TouchPhase::kEnded, point.value_or(touch->position));
  return true;
}

// Press fails on a control this driver already holds, so a tap never lifts a running hold.
bool HudControlDriver::Tap(std::string_view name, Share share) {
  return Press(name, std::nullopt, share) && Release(name);
}

void HudControlDriver::SwipeTo(std::string_view name, int direction, Share share) {
  if (direction == 0) {
    Release(name);
    return;
  }
  sw::Slider* slider = SliderNamed(name);
  if (!slider) return;
  if (!Holds(name) && !Press(name, slider->ScreenPointForValue(slider->Value()), share)) return;
  // A touch already held is dragged across to the other end without a lift in between.
  MoveTo(name,
         slider->ScreenPointForValue(direction > 0 ? slider->MaxValue() : slider->MinValue()));
}

// The press is tested first, so a key that went down and up within one frame still presses; the
// next call, with `pressed` false, lifts it.
void HudControlDriver::HoldWhile(std::string_view name, bool pressed, bool held, Share share) {
  if (pressed && !Holds(name)) {
    Press(name, std::nullopt, share);
  } else if (!held) {
    Release(name);
  }
}

// Release changes entries but adds or removes none, so the loop may call it. Lifts that cannot go
// out in this frame still need Pump.
void HudControlDriver::ReleaseAll() {
  for (auto& [name, touch] : touches_) {
    if (touch.down) Release(name);
  }
}

void HudControlDriver::Pump() {
  for (auto& [name, touch] : touches_)
    FeedNext(touch);
}

void HudControlDriver::Queue(DriverTouch& touch, sw::TouchPhase phase, sw::Vec2 point) {
  touch.position = point;
  // Only the last waiting event is merged, so a move never passes a press or a lift. With a press
  // waiting, moves to A and then B leave the press and one move to B.
  if (phase == sw::TouchPhase::kMoved && !touch.to_feed.empty() &&
      touch.to_feed.back().first == sw::TouchPhase::kMoved) {
    touch.to_feed.back().second = point;  // moves not yet fed add up
  } else {
    touch.to_feed.emplace_back(phase, point);
  }
  FeedNext(touch);
}

void HudControlDriver::FeedNext(DriverTouch& touch) {
  const uint64_t frame = engine_->Time().Frame();
  // The frame check makes a second Pump in the same frame harmless.
  if (touch.to_feed.empty() || touch.fed_in_frame == frame) return;
  // This copies the pair; a reference would dangle after pop_front.
  const auto [phase, point] = touch.to_feed.front();
  touch.to_feed.pop_front();
  touch.fed_in_frame = frame;
  engine_->GetInput().FeedTouch(touch.id, phase, point);
}

bool HudControlDriver::Arrived(std::string_view name) const {
  const DriverTouch* held = Held(name);
  if (!held || !held->to_feed.empty()) return false;
  const sw::Touch* touch = engine_->GetInput().FindTouch(held->id);
  return touch && !Ended(*touch) && touch->position == held->position;
}

// Asks the input rather than `down`, so it stays true after Release until the lift has been read.
bool HudControlDriver::OurTouchDown(std::string_view name) const {
  const auto it = touches_.find(name);
  if (it == touches_.end()) return false;
  const sw::Touch* touch = engine_->GetInput().FindTouch(it->second.id);
  return touch && !Ended(*touch);
}

bool HudControlDriver::HeldByAnotherTouch(std::string_view name) const {
  // A slider our own touch still holds (its lift not read yet) is ours to press again.
  if (const sw::Slider* slider = SliderNamed(name);
      slider && slider->IsPressed() && !OurTouchDown(name))
    return true;
  const auto element = engine_->Ui().FindTopmost(name);
  if (!element) return false;
  const auto ours = touches_.find(name);
  // -1 stands for no touch of ours yet, so none is left out of the search below.
  const int own_id = ours == touches_.end() ? -1 : ours->second.id;
  const auto& touches = engine_->GetInput().Touches();
  return std::any_of(touches.begin(), touches.end(), [&](const sw::Touch& touch) {
    // Where the touch began decides: a finger that slid off the control still holds it, one that
    // wandered in does not.
    return touch.id != own_id && !Ended(touch) &&
           element->screen_rect.Contains(touch.start_position);
  });
}

sw::Slider* HudControlDriver::SliderNamed(std::string_view name) const {
  const sw::SceneObject* object = engine_->Find(name);
  return object ? object->GetComponent<sw::Slider>() : nullptr;
}

}  // namespace app
