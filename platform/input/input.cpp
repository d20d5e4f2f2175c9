/*
 * Queues touch, key, back and wheel events as they are fed and turns them into per-frame state in
 * BeginFrame. A touch or key takes at most one begin or end change per frame; events that would
 * add another stay queued, so a quick tap still shows as a press and then a release. Pad axes and
 * screen size skip the queue and change at once.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <iterator>

namespace sw {
namespace {

bool IsEnd(TouchPhase phase) {
  return phase == TouchPhase::kEnded || phase == TouchPhase::kCancelled;
}

// clang-format off
constexpr std::string_view kKeyNames[] = {
  "Unknown",
  "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
  "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
  "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
  "Left", "Right", "Up", "Down",
  "Space", "Enter", "Escape", "Backspace", "Tab",
  "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
  "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
  "PadA", "PadB", "PadX", "PadY", "PadBack", "PadStart", "PadLeftStick", "PadRightStick",
  "PadLeftShoulder", "PadRightShoulder", "PadUp", "PadDown", "PadLeft", "PadRight",
};
// clang-format on
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::kCount));

}  // namespace

std::string_view KeyName(Key key) {
  const auto i = static_cast<size_t>(key);
  return i < std::size(kKeyNames) ? kKeyNames[i] : kKeyNames[0];
}

std::optional<Key> KeyNamed(std::string_view name) {
  // Starts past "Unknown", so that name gives nullopt like any unlisted one.
  for (size_t i = 1; i < std::size(kKeyNames); ++i) {
    if (kKeyNames[i] == name) return static_cast<Key>(i);
  }
  return std::nullopt;
}

void Input::FeedTouch(int id, TouchPhase phase, Vec2 position_px) {
  queued_touches_.push_back({id, phase, position_px});
}

void Input::FeedKey(Key key, bool down) {
  if (key == Key::kUnknown || key == Key::kCount) return;
  queued_keys_.emplace_back(key, down);
}

void Input::FeedBack() {
  ++queued_back_;
}

void Input::FeedWheel(float notches) {
  queued_wheel_ += notches;
}

void Input::FeedPadAxis(PadAxis axis, float value) {
  // Triggers are clamped to 0..1, the other axes to -1..1.
  const bool trigger = axis == PadAxis::kLeftTrigger || axis == PadAxis::kRightTrigger;
  pad_axes_[static_cast<size_t>(axis)] = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

void Input::SetScreenSize(Vec2 size_px) {
  screen_size_ = glm::max(size_px, Vec2(1.0f));
}

const Touch* Input::FindTouch(int id) const {
  const auto it =
      std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; });
  // Points into touches_, so it is good only until that vector changes.
  return it == touches_.end() ? nullptr : &*it;
}

Touch* Input::FindTouchMutable(int id) {
  return const_cast<Touch*>(FindTouch(id));
}

void Input::BeginFrame() {
  // Touches that ended last frame are gone; the rest stand still until an event moves them.
  std::erase_if(touches_, [](const Touch& t) { return IsEnd(t.phase); });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::kStationary;
    t.delta = Vec2(0.0f);
  }

  // Once one event of an id waits, the later ones wait too, so their order is kept.
  std::vector<TouchEvent> touches_later;
  std::vector<int> waiting_ids;
  // With Began, Moved and Ended fed together, Began applies now, the other two wait and both apply
  // next frame, and the touch is erased the frame after.
  for (const TouchEvent& event : queued_touches_) {
    if (std::find(waiting_ids.begin(), waiting_ids.end(), event.id) != waiting_ids.end() ||
        !ApplyTouch(event)) {
      waiting_ids.push_back(event.id);
      touches_later.push_back(event);
    }
  }
  queued_touches_ = std::move(touches_later);

  pressed_.reset();
  released_.reset();
  std::vector<std::pair<Key, bool>> keys_later;
  KeyBits waiting_keys;
  // A down, up, down burst on one key spreads over three frames in the same way.
  for (const auto& [key, down] : queued_keys_) {
    if (waiting_keys[Index(key)] || !ApplyKey(key, down)) {
      waiting_keys[Index(key)] = true;
      keys_later.emplace_back(key, down);
    }
  }
  queued_keys_ = std::move(keys_later);

  back_pressed_ = queued_back_ > 0;
  // One back press is reported per frame, so three queued presses last three frames, while wheel
  // notches are handed over as one sum.
  queued_back_ = std::max(0, queued_back_ - 1);
  wheel_delta_ = queued_wheel_;
  focus_lost_ = std::exchange(queued_focus_lost_, false);
  queued_wheel_ = 0.0f;
}

bool Input::ApplyTouch(const TouchEvent& event) {
  Touch* touch = FindTouchMutable(event.id);
  if (!touch) {
    if (event.phase == TouchPhase::kBegan) {
      touches_.push_back(
          {event.id, TouchPhase::kBegan, event.position, Vec2(0.0f), event.position});
    }
    // Moves and ends for an unknown id are dropped; returning false would keep them queued for the
    // next frame.
    return true;
  }
  // Began or ended this frame: whatever follows belongs to the next frame.
  if (touch->phase == TouchPhase::kBegan || IsEnd(touch->phase)) return false;
  // Several moves in one frame add up: x going from 10 to 14 to 20 gives a delta of 10.
  touch->delta += event.position - touch->position;
  touch->position = event.position;
  if (IsEnd(event.phase)) {
    touch->phase = event.phase;
  } else if (touch->delta != Vec2(0.0f)) {
    touch->phase = TouchPhase::kMoved;
  }
  return true;
}

bool Input::ApplyKey(Key key, bool down) {
  const size_t i = Index(key);
  if (down) {
    // A repeated down of a held key is used up without counting as a new press.
    if (held_[i]) return true;
    // Released this frame, so the new press waits; pressed_ and released_ are never both set for
    // one key.
    if (released_[i]) return false;
    held_[i] = true;
    pressed_[i] = true;
  } else {
    if (!held_[i]) return true;
    if (pressed_[i]) return false;
    held_[i] = false;
    released_[i] = true;
  }
  return true;
}

}  // namespace sw
