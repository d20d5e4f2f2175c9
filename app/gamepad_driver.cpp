/*
 * Turns the pad's state into touches on the HUD, once a frame. While the brake button is visible
 * the pad drives the train; otherwise it moves a focus between buttons and taps the focused one.
 * Requests go through one HudControlDriver, which is pumped at the end of the update, after the
 * frame's requests. The last throttle value and swipe direction are remembered, so a control is
 * touched again only when the input changes or the throttle's touch was lost.
 */
#include "app/gamepad_driver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"

namespace app {
namespace {

using namespace hud_controls;

using sw::Key;
using sw::PadAxis;

constexpr auto kGiveWay = HudControlDriver::Share::kGiveWay;

bool Visible(sw::Engine& engine, const char* name) {
  const auto element = engine.Ui().FindTopmost(name);
  return element && element->visible;
}

}  // namespace

void GamepadDriver::OnCreate() {
  controls_.emplace(GetEngine());
}

void GamepadDriver::OnUpdate() {
  const sw::Input& input = GetEngine().GetInput();
  // No pad in use: nothing to look up (this runs every frame of every run).
  if (Idle(input)) {
    controls_->Pump();
    return;
  }
  if (Visible(GetEngine(), kBrake)) {
    // Gives the focused menu button its own colour back before A starts to mean the brake.
    Focus("");
    Drive(input);
  } else {
    Navigate(input);
  }
  controls_->Pump();
}

// A key released in this frame still counts as use, so HoldButton gets to see that it is no longer
// held. A remembered throttle or swipe counts too: without it, a stick back at rest would look
// idle and DriveThrottle would never let the slider go.
bool GamepadDriver::Idle(const sw::Input& input) const {
  for (auto key = static_cast<int>(Key::kPadA); key < static_cast<int>(Key::kCount); ++key) {
    if (input.KeyHeld(static_cast<Key>(key)) || input.KeyReleased(static_cast<Key>(key)))
      return false;
  }
  return throttle_value_ < 0.0f && swipe_direction_ == 0 &&
         input.PadAxisValue(PadAxis::kRightTrigger) < kDeadZone &&
         input.PadAxisValue(PadAxis::kLeftY) < kDeadZone;
}

void GamepadDriver::Drive(const sw::Input& input) {
  DriveThrottle(input);
  SwipeJunction(input);
  HoldButton(input, Key::kPadA, kBrake);
  HoldButton(input, Key::kPadX, kHorn);
  if (input.KeyPressed(Key::kPadY)) controls_->Tap(kReverse, kGiveWay);
  if (input.KeyPressed(Key::kPadBack)) controls_->Tap(kCamera, kGiveWay);
  if (input.KeyPressed(Key::kPadLeftStick)) controls_->Tap(kLight, kGiveWay);
  if (input.KeyPressed(Key::kPadStart))
    controls_->Tap(Visible(GetEngine(), kResume) ? kResume : kPause, kGiveWay);
}

void GamepadDriver::DriveThrottle(const sw::Input& input) {
  // The stronger input wins. A stick pulled down reads below the dead zone and so asks for
  // nothing.
  const float wanted =
      std::max(input.PadAxisValue(PadAxis::kRightTrigger), input.PadAxisValue(PadAxis::kLeftY));
  if (wanted < kDeadZone) {
    if (throttle_value_ >= 0.0f) {
      controls_->Slide(kThrottle, 0.0f);
      controls_->Release(kThrottle);
      throttle_value_ = -1.0f;
    }
    return;
  }
  sw::Slider* slider = controls_->SliderNamed(kThrottle);
  if (!slider) return;
  // Whole steps of the resolution, so a stick's jitter does not move the touch every frame.
  const float fraction = std::round(wanted / kThrottleResolution) * kThrottleResolution;
  // With a range of 0 to 1, a stick at 0.437 is 21.85 steps, rounds to 22 and gives 0.44; anywhere
  // from 0.431 to 0.449 gives the same value. The cap keeps rounding from passing the slider's
  // end.
  const float value =
      slider->MinValue() + std::min(fraction, 1.0f) * (slider->MaxValue() - slider->MinValue());
  // Exact comparison works because equal steps give equal floats. The Holds test presses again
  // when the touch has been lost.
  if (value == throttle_value_ && controls_->Holds(kThrottle)) return;
  // The value is kept only on success, so a refused press is tried again in the next frame.
  if (controls_->Slide(kThrottle, value, kGiveWay)) throttle_value_ = value;
}

void GamepadDriver::SwipeJunction(const sw::Input& input) {
  const bool right = input.KeyHeld(Key::kPadRightShoulder) || input.KeyHeld(Key::kPadRight);
  const bool left = input.KeyHeld(Key::kPadLeftShoulder) || input.KeyHeld(Key::kPadLeft);
  // Both sides held cancel out to 0. Holding right, adding left, then letting right go gives 1, 0,
  // -1, and each change is passed on once, including the return to 0.
  const int direction = (right ? 1 : 0) - (left ? 1 : 0);
  if (direction == swipe_direction_) return;
  swipe_direction_ = direction;
  controls_->SwipeTo(kJunction, direction, kGiveWay);
}

void GamepadDriver::HoldButton(const sw::Input& input, Key key, const char* name) {
  controls_->HoldWhile(name, input.KeyPressed(key), input.KeyHeld(key), kGiveWay);
}

void GamepadDriver::Navigate(const sw::Input& input) {
  // Runs before the moves, so that a press after the button has gone starts afresh from the top
  // left corner.
  if (!focused_.empty() && !Visible(GetEngine(), focused_.c_str())) Focus("");
  if (input.KeyPressed(Key::kPadUp)) MoveFocus({0.0f, 1.0f});
  if (input.KeyPressed(Key::kPadDown)) MoveFocus({0.0f, -1.0f});
  if (input.KeyPressed(Key::kPadLeft)) MoveFocus({-1.0f, 0.0f});
  if (input.KeyPressed(Key::kPadRight)) MoveFocus({1.0f, 0.0f});
  if (input.KeyPressed(Key::kPadA) && !focused_.empty()) controls_->Tap(focused_, kGiveWay);
}

// To the visible button nearest that way, along it counting less than across it; with no focus
// yet, to the top-most button of the screen's top left.
void GamepadDriver::MoveFocus(sw::Vec2 direction) {
  sw::Engine& engine = GetEngine();
  const auto from = focused_.empty() ? std::nullopt : engine.Ui().FindTopmost(focused_);
  // Screen y grows upwards here, so the top left corner is at x 0 and y equal to the screen
  // height.
  const sw::Vec2 origin =
      from ? from->screen_rect.Center() : sw::Vec2(0.0f, engine.GetInput().ScreenSize().y);
  // With no visible button this stays at the lowest int, the search below finds nothing and the
  // focus does not change.
  const int top_order = [&] {
    int order = std::numeric_limits<int>::min();
    for (const sw::UiElement& e : engine.Ui().Elements()) {
      if (e.visible && e.raycast_target && e.object->GetComponent<sw::Button>())
        order = std::max(order, e.sort_order);
    }
    return order;
  }();
  std::string best;
  float best_cost = std::numeric_limits<float>::max();
  for (const sw::UiElement& e : engine.Ui().Elements()) {
    // Only the buttons of the top-most canvas that has any: a pop-up's, not those behind it.
    if (!e.visible || !e.raycast_target || e.sort_order != top_order ||
        !e.object->GetComponent<sw::Button>() || e.object->Name() == focused_)
      continue;
    const sw::Vec2 offset = e.screen_rect.Center() - origin;
    const float along = from ? glm::dot(offset, direction) : 0.0f;
    if (from && along <= 0.0f) continue;
    const float across = std::abs(glm::dot(offset, {direction.y, -direction.x}));
    // Moving right, a button offset by (100, 40) costs 100 + 2 * 40 = 180 and loses to one at
    // (150, 0), which costs 150. On a tie the earlier element wins.
    const float cost = from ? along + 2.0f * across : glm::length(offset);
    if (cost < best_cost) {
      best_cost = cost;
      best = e.object->Name();
    }
  }
  // With no button that way the focus stays put; it does not wrap round.
  if (!best.empty()) Focus(best);
}

void GamepadDriver::Focus(const std::string& name) {
  if (name == focused_) return;
  // The old colour goes back before tint_was_ is overwritten below. The graphic may have gone with
  // its scene, hence the null test.
  if (sw::Graphic* graphic = tinted_.Get()) graphic->SetColor(tint_was_);
  tinted_ = nullptr;
  focused_ = name;
  if (name.empty()) return;
  sw::SceneObject* object = GetEngine().Find(name);
  sw::Graphic* graphic = object ? object->GetComponent<sw::Graphic>() : nullptr;
  // A button without a graphic keeps the focus and can still be tapped; it just shows no tint.
  if (!graphic) return;
  tinted_ = graphic;
  tint_was_ = graphic->Color();
  graphic->SetColor(kFocusTint);
}

}  // namespace app
