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
//
// A key presses its control only when the key goes down: a hidden control, or one another touch
// already holds (a finger, the mouse, the autopilot), is left alone, and that touch is never
// moved or ended. Each touch gets at most one event a frame (a press, a move, a lift), so a
// quick tap still shows the UI its press, its drag and its release.

#include <deque>
#include <optional>
#include <utility>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/input/input.h"
#include "platform/ui/rect.h"

namespace sw {
class Slider;
}

namespace app {

class KeyboardDriver : public sw::Behaviour<KeyboardDriver> {
 public:
  static constexpr float kThrottleStep = 0.1f;  // of the slider's range
  static constexpr float kRepeatDelay_s = 0.35f;
  static constexpr float kRepeatInterval_s = 0.08f;

  void OnUpdate() override;

 private:
  // One of the driver's touches, and the events it has yet to feed.
  struct Touch {
    explicit Touch(int touch_id) : id(touch_id) {}
    int id;
    sw::Vec2 position{0.0f};  // where it is, or will be once its events are fed
    bool down = false;        // down, or going down
    std::deque<std::pair<sw::TouchPhase, sw::Vec2>> to_feed;
  };

  void DriveThrottle(const sw::Input& input);
  void StepThrottle(int direction);
  void SwipeJunction(const sw::Input& input);
  void HoldButton(const sw::Input& input, sw::Key key, Touch& touch, const char* name);
  void Tap(Touch& touch, const char* name);
  // Puts `touch` down on the control `name` at `point` (kept a pixel inside its rect; none: its
  // centre) unless the control is hidden or another touch holds it.
  bool Press(Touch& touch, const char* name, std::optional<sw::Vec2> point = std::nullopt);
  void Move(Touch& touch, sw::Vec2 point);
  void Lift(Touch& touch);
  void Queue(Touch& touch, sw::TouchPhase phase, sw::Vec2 point);
  void FeedNext(Touch& touch);
  bool HeldByAnotherTouch(const char* name, const sw::Rect& rect, const Touch& own) const;
  sw::Slider* SliderNamed(const char* name) const;

  // Ids well clear of the mouse's (0), the fingers' (1, 2, ...) and the autopilot's.
  Touch throttle_{901};
  Touch brake_{902};
  Touch horn_{903};
  Touch junction_{904};
  Touch reverse_{905};
  Touch camera_{906};
  Touch pause_{907};
  Touch light_{908};
  Touch browse_{909};
  Touch choose_{910};
  int throttle_direction_ = 0;
  float throttle_value_ = 0.0f;  // the last value asked for
  float repeat_in_s_ = 0.0f;
  int swipe_direction_ = 0;
};

}  // namespace app
