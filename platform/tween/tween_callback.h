#pragma once
// What a tween calls when it starts, updates or completes: a function, or a method by name.
// A method is sent to every component of an object that binds it (the tween's own object unless
// another is given), as SceneObject::SendMessage does, or called on one given component. The
// method gets `arg` when one is given, else the tween's value as a float: a value tween's
// current value, any other tween's eased progress (0 at its start, 1 at its end). A receiver
// that has been destroyed is skipped.

#include <concepts>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/message.h"
#include "platform/core/ref.h"

namespace sw {

class Component;
class SceneObject;

class TweenCallback {
 public:
  TweenCallback() = default;
  // Takes `void()` or `void(float value)`.
  template <class F>
  requires std::invocable<F&> || std::invocable<F&, float> TweenCallback(F function) {
    if constexpr (std::is_same_v<F, std::function<void()>> ||
                  std::is_same_v<F, std::function<void(float)>>) {
      if (!function) return;
    }
    if constexpr (std::invocable<F&, float>) {
      function_ = std::move(function);
    } else {
      function_ = [f = std::move(function)](float) mutable { f(); };
    }
  }
  TweenCallback(const char* method) : TweenCallback(std::string(method)) {}
  TweenCallback(std::string method) : method_(std::move(method)) {}
  TweenCallback(std::string method, SceneObject& receiver, MessageArg arg = {});
  TweenCallback(std::string method, Component& receiver, MessageArg arg = {});

  bool IsSet() const { return function_ || !method_.empty(); }

  // `target` is the tween's object; `value` as above.
  void Call(SceneObject& target, float value) const;
  // Checks the method name against the receiver when the tween is made, so a misspelt name is
  // found where it was written: a component that lacks it is a programming error; an object
  // none of whose components binds it gets a warning (a receiver may be added later).
  void Check(SceneObject& target, std::string_view role) const;

 private:
  enum class Receiver { kTarget, kObject, kComponent };

  std::function<void(float)> function_;
  std::string method_;
  Receiver receiver_ = Receiver::kTarget;
  Ref<SceneObject> object_;
  Ref<Component> component_;
  MessageArg arg_;
};

}  // namespace sw
