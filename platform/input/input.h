#pragma once
// This frame's input: touches, keys, the platform back key and the screen size. Backends only
// feed raw device events (FeedTouch, FeedKey, FeedBack, SetScreenSize) at any time; the engine
// calls BeginFrame at the start of each frame, which turns the queued events into the state read
// during that frame, so "pressed this frame" is decided here once for every backend.
//
// Touches: screen pixels, origin at the bottom left. The mouse is fed as a touch (the first one
// on desktop). A touch reads `kBegan` in its first frame, `kMoved` or `kStationary` while held,
// `kEnded`/`kCancelled` for one frame, and is gone in the frame after. A touch changes phase at
// most once a frame: events that follow a begin or an end in the same frame wait for the next
// frame, so a tap shorter than a frame still shows as a press and then a release.
// Keys: the same rule; a key pressed and released within one frame is held for that frame.
// Keys have names for scripts ("A", "7", "Space", "Left", "F11"; see KeyName). A gamepad's
// buttons are keys too ("PadA", "PadLeftShoulder"); its sticks and triggers are axes whose last
// value fed holds until the next.

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/math.h"

namespace sw {

// The left stick (x to the right, y up, each -1..1) and the triggers (0..1).
enum class PadAxis : uint8_t { kLeftX, kLeftY, kLeftTrigger, kRightTrigger, kCount };

enum class TouchPhase { kBegan, kMoved, kStationary, kEnded, kCancelled };

struct Touch {
  int id = 0;
  TouchPhase phase = TouchPhase::kBegan;
  Vec2 position{0.0f};        // pixels
  Vec2 delta{0.0f};           // pixels moved since the previous frame
  Vec2 start_position{0.0f};  // where it began
};

// Our own key codes; backends translate device codes into these.
// clang-format off
enum class Key : uint8_t {
  kUnknown,
  kA, kB, kC, kD, kE, kF, kG, kH, kI, kJ, kK, kL, kM,
  kN, kO, kP, kQ, kR, kS, kT, kU, kV, kW, kX, kY, kZ,
  k0, k1, k2, k3, k4, k5, k6, k7, k8, k9,
  kLeft, kRight, kUp, kDown,
  kSpace, kEnter, kEscape, kBackspace, kTab,
  kLeftShift, kRightShift, kLeftControl, kRightControl, kLeftAlt, kRightAlt,
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
  // A gamepad's buttons in the standard layout (A at the bottom of the four, B on the right).
  kPadA, kPadB, kPadX, kPadY, kPadBack, kPadStart, kPadLeftStick, kPadRightStick,
  kPadLeftShoulder, kPadRightShoulder, kPadUp, kPadDown, kPadLeft, kPadRight,
  kCount
};
// clang-format on

// The key's name: the letter or digit itself ("A", "7"), else its name without the k ("Space",
// "LeftShift", "F11"); "Unknown" for kUnknown.
std::string_view KeyName(Key key);
// The key with this exact name, or none.
std::optional<Key> KeyNamed(std::string_view name);

class Input {
 public:
  static constexpr Vec2 kDefaultScreenSize{1280.0f, 720.0f};

  // Backend side: queue raw events for the next BeginFrame.
  // A move or end for an unknown id is dropped; a begin for a held id counts as a move.
  void FeedTouch(int id, TouchPhase phase, Vec2 position_px);
  // Key repeats (down while held) are ignored.
  void FeedKey(Key key, bool down);
  // The platform back key (Escape on desktop, the back key on phones); one press per frame.
  void FeedBack();
  // Mouse wheel notches, positive away from the user (SDL's sign); summed until the next frame.
  void FeedWheel(float notches);
  // The window lost the focus (the player switched away); read as FocusLost for one frame.
  void FeedFocusLost() { queued_focus_lost_ = true; }
  // Clamped to the axis's range; takes effect at once.
  void FeedPadAxis(PadAxis axis, float value);
  // Takes effect at once (window resizes arrive between frames).
  void SetScreenSize(Vec2 size_px);

  // Engine side, at the start of each frame.
  void BeginFrame();

  // This frame's state.
  // In the order they began; Touches().front() is the first (primary) touch.
  const std::vector<Touch>& Touches() const { return touches_; }
  size_t TouchCount() const { return touches_.size(); }
  // The touch with this id, or nullptr.
  const Touch* FindTouch(int id) const;
  // The first touch still present (the mouse on desktop), or nullptr.
  const Touch* Primary() const { return touches_.empty() ? nullptr : &touches_.front(); }

  bool KeyHeld(Key key) const { return held_[Index(key)]; }
  bool KeyPressed(Key key) const { return pressed_[Index(key)]; }
  bool KeyReleased(Key key) const { return released_[Index(key)]; }
  bool BackPressed() const { return back_pressed_; }
  bool FocusLost() const { return focus_lost_; }
  // The wheel's notches this frame, positive away from the user.
  float WheelDelta() const { return wheel_delta_; }
  float PadAxisValue(PadAxis axis) const { return pad_axes_[static_cast<size_t>(axis)]; }

  Vec2 ScreenSize() const { return screen_size_; }

 private:
  struct TouchEvent {
    int id;
    TouchPhase phase;
    Vec2 position;
  };
  using KeyBits = std::bitset<static_cast<size_t>(Key::kCount)>;

  static size_t Index(Key key) { return static_cast<size_t>(key); }
  Touch* FindTouchMutable(int id);
  // False when the event has to wait for the next frame.
  bool ApplyTouch(const TouchEvent& event);
  bool ApplyKey(Key key, bool down);

  std::vector<TouchEvent> queued_touches_;
  std::vector<std::pair<Key, bool>> queued_keys_;
  int queued_back_ = 0;
  float queued_wheel_ = 0.0f;

  std::vector<Touch> touches_;
  KeyBits held_;
  KeyBits pressed_;
  KeyBits released_;
  bool back_pressed_ = false;
  float wheel_delta_ = 0.0f;
  bool queued_focus_lost_ = false;
  bool focus_lost_ = false;
  std::array<float, static_cast<size_t>(PadAxis::kCount)> pad_axes_{};
  Vec2 screen_size_ = kDefaultScreenSize;
};

}  // namespace sw
