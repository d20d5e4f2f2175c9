#pragma once
// Gamepad play through the HUD's controls, as the keyboard plays (keyboard_driver.h), through a
// HUD control driver of its own:
//
//   right trigger or left stick up   the throttle slider "Accelerometer" at that fraction of its
//                                    range, let go when back in the dead zone
//   A                                holds "Break"          X  holds "Horn"
//   Y                                taps "Reverse"         Back  taps "CameraButton"
//   left stick click                 taps "Light"
//   Start                            taps "PauseButton", or "Resume" while the pause pop-up shows
//   shoulders, d-pad left / right    swipe "DirectionChangeSlider" to its left / right end
//   B                                the back key (the backend feeds it)
//
// Away from driving (no "Break" on the screen: the menus, a pop-up) the d-pad moves a focus
// between the visible buttons, to the nearest one that way, and A taps the focused one. The
// focused button is tinted so it shows.

#include <optional>
#include <string>

#include "app/hud_control_driver.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/input/input.h"

namespace sw {
class Graphic;
}

namespace app {

class GamepadDriver : public sw::Behaviour<GamepadDriver> {
 public:
  static constexpr float kDeadZone = 0.15f;
  static constexpr float kThrottleResolution = 0.02f;  // of the slider's range
  static constexpr sw::Vec4 kFocusTint{1.0f, 0.8f, 0.2f, 1.0f};

  void OnCreate() override;
  void OnUpdate() override;

  // The button the d-pad focus is on, or empty.
  const std::string& Focused() const { return focused_; }

 private:
  bool Idle(const sw::Input& input) const;
  void Drive(const sw::Input& input);
  void DriveThrottle(const sw::Input& input);
  void SwipeJunction(const sw::Input& input);
  void HoldButton(const sw::Input& input, sw::Key key, const char* name);
  void Navigate(const sw::Input& input);
  void MoveFocus(sw::Vec2 direction);
  void Focus(const std::string& name);

  std::optional<HudControlDriver> controls_;
  float throttle_value_ = -1.0f;  // below 0: not held
  int swipe_direction_ = 0;
  std::string focused_;
  sw::Ref<sw::Graphic> tinted_;
  sw::Vec4 tint_was_{1.0f};
};

}  // namespace app
