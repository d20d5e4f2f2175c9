#pragma once
// Keyboard driving: each key works a HUD control with a touch of its own, where a finger would
// touch it, so the game's rules stay those of the touch screen.
//
//   W, Up / S, Down   throttle slider "Accelerometer" up / down a step per press; held, a step
//                     every kRepeatInterval_s after kRepeatDelay_s (both held: nothing)
//   Space             holds "Break"
//   R                 taps "Reverse"
//   H                 holds "Horn"
//   A, Left / D, Right  swipes the junction slider "DirectionChangeSlider" to its left / right
//                     end, pressed at its current value; let go when the key is
//   C                 taps "CameraButton"
//   L                 taps "Light"
//   P                 taps "PauseButton", or "Resume" while the pause pop-up shows it
//   Left / Right      in the showroom, also taps "Prev" / "Next"
//   Enter             taps "Play", or "Buy" where Play does not show
//   (the window losing the focus while driving taps "PauseButton", unless switched off: a
//   scripted run keeps to its steps whichever window has the focus)
//
// A key presses its control only when the key goes down: a hidden control, or one another touch
// already holds (a finger, the mouse, the autopilot), is left alone, and that touch is never
// moved or ended. The touches are a HUD control driver's (hud_control_driver.h).

#include <optional>

#include "app/hud_control_driver.h"
#include "platform/core/component.h"
#include "platform/input/input.h"

namespace app {

class KeyboardDriver : public sw::Behaviour<KeyboardDriver> {
 public:
  static constexpr float kThrottleStep = 0.1f;  // of the slider's range
  static constexpr float kRepeatDelay_s = 0.35f;
  static constexpr float kRepeatInterval_s = 0.08f;

  void SetPausesOnFocusLoss(bool pauses) { pauses_on_focus_loss_ = pauses; }

  void OnCreate() override;
  void OnUpdate() override;

 private:
  void DriveThrottle(const sw::Input& input);
  void StepThrottle(int direction);
  void SwipeJunction(const sw::Input& input);
  void HoldButton(const sw::Input& input, sw::Key key, const char* name);
  void Tap(const char* name);

  std::optional<HudControlDriver> controls_;
  int throttle_direction_ = 0;
  float throttle_value_ = 0.0f;  // the last value asked for
  float repeat_in_s_ = 0.0f;
  int swipe_direction_ = 0;
  bool pauses_on_focus_loss_ = true;
};

}  // namespace app
