#pragma once
// Works the HUD's named controls with touches of its own, where a finger would touch them:
// presses, holds, slides and releases them. The keyboard, the gamepad, the autopilot and the
// scenario runner each drive through one, so the game's rules stay those of the touch screen.
//
// Each control a driver works keeps one touch id, taken from a range no device and no other
// driver uses, so drivers never end or move each other's touches. A touch gets at most one event
// a frame (a press, a move, a lift), read at the start of the next frame: the first goes to the
// engine's input at once, later ones wait for Pump in a later frame, so a quick tap still shows
// the UI its press, its drag and its release.
// A control that is hidden, or missing, is left alone (the call returns false).

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/input/input.h"

namespace sw {
class Engine;
class Slider;
}  // namespace sw

namespace app {

// The driving HUD's controls, by the names its builder gives them: every driver presses these.
namespace hud_controls {
inline constexpr char kThrottle[] = "Accelerometer";
inline constexpr char kBrake[] = "Break";
inline constexpr char kHorn[] = "Horn";
inline constexpr char kReverse[] = "Reverse";
inline constexpr char kJunction[] = "DirectionChangeSlider";
inline constexpr char kCamera[] = "CameraButton";
inline constexpr char kLight[] = "Light";
inline constexpr char kPause[] = "PauseButton";
inline constexpr char kResume[] = "Resume";
}  // namespace hud_controls

class HudControlDriver {
 public:
  // Whether a press gives way to a touch that already holds the control (a finger, the mouse,
  // another driver): the keyboard and the gamepad do, the autopilot and scenarios do not.
  enum class Share { kAlongside, kGiveWay };

  explicit HudControlDriver(sw::Engine& engine) : engine_(&engine) {}

  // A touch down on the top-most visible element `name`, at `point` kept a pixel inside its
  // rect (none: its centre). False when the control is hidden, already held by this driver, or
  // (kGiveWay) held by another touch.
  bool Press(std::string_view name, std::optional<sw::Vec2> point = std::nullopt,
             Share share = Share::kAlongside);
  // A touch of its own down at a point, held under `key` (no element needed): raw touches and
  // drags.
  bool PressAt(std::string_view key, sw::Vec2 point);
  // Moves the touch held under `name` to `point`; false when none is held.
  bool MoveTo(std::string_view name, sw::Vec2 point);
  // Slides the slider `name` to `value`: pressed where that value lies if not held yet (so the
  // value jumps there rather than through the slider's centre), then dragged onto its pixel.
  bool Slide(std::string_view name, float value, Share share = Share::kAlongside);
  // Lifts the touch held under `name` (at `point`; none: where it is); false when none is held.
  bool Release(std::string_view name, std::optional<sw::Vec2> point = std::nullopt);
  // A press and, in the frame after, a release.
  bool Tap(std::string_view name, Share share = Share::kAlongside);
  // Holds the slider `name` pushed to its end in `direction` (1: its maximum, -1: its minimum),
  // pressed at its current value as a thumb swipes it; 0 lets it go.
  void SwipeTo(std::string_view name, int direction, Share share = Share::kAlongside);
  // Presses `name` when a key or button goes down (`pressed`) and lifts it once it is no longer
  // `held`.
  void HoldWhile(std::string_view name, bool pressed, bool held, Share share = Share::kAlongside);
  void ReleaseAll();
  // Feeds each touch's next waiting event, once a frame; call it every frame while driving.
  void Pump();

  bool Holds(std::string_view name) const;
  // The touch held under `name` stands where it was last sent: the control has seen it all.
  bool Arrived(std::string_view name) const;
  // Another touch than this driver's holds the control: one that began inside it and has not
  // ended, or a slider pressed by a touch not ours.
  bool HeldByAnotherTouch(std::string_view name) const;
  // The active slider named so, or nullptr.
  sw::Slider* SliderNamed(std::string_view name) const;

 private:
  struct DriverTouch {
    int id = 0;
    sw::Vec2 position{0.0f};  // where it is, or will be once its events are fed
    bool down = false;        // down, or going down
    std::deque<std::pair<sw::TouchPhase, sw::Vec2>> to_feed;
    uint64_t fed_in_frame = UINT64_MAX;
  };

  DriverTouch& TouchFor(std::string_view name);
  DriverTouch* Held(std::string_view name);
  const DriverTouch* Held(std::string_view name) const;
  bool OurTouchDown(std::string_view name) const;
  void Queue(DriverTouch& touch, sw::TouchPhase phase, sw::Vec2 point);
  void FeedNext(DriverTouch& touch);

  sw::Engine* engine_;
  std::map<std::string, DriverTouch, std::less<>> touches_;
};

}  // namespace app
