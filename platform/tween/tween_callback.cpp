/*
 * Delivers a tween's events to a function, to the tween's own object, or to one fixed object or
 * component. Check belongs to the making of a tween and reports names that nothing binds; Call
 * runs at each event and looks the receiver up again, so one that has gone since is passed over in
 * silence.
 */
#include "platform/tween/tween_callback.h"

#include <algorithm>
#include <variant>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace sw {

TweenCallback::TweenCallback(std::string method, SceneObject& receiver, MessageArg arg)
    : method_(std::move(method)),
      receiver_(Receiver::kObject),
      object_(&receiver),
      arg_(std::move(arg)) {}

TweenCallback::TweenCallback(std::string method, Component& receiver, MessageArg arg)
    : method_(std::move(method)),
      receiver_(Receiver::kComponent),
      component_(&receiver),
      arg_(std::move(arg)) {}

void TweenCallback::Call(SceneObject& target, float value) const {
  // A function takes precedence, and a callback with neither function nor method does nothing.
  if (function_) {
    function_(value);
    return;
  }
  if (method_.empty()) return;
  // An empty variant means no argument was given, so the method receives the tween's value as a
  // float instead.
  const MessageArg arg = std::holds_alternative<std::monostate>(arg_) ? MessageArg(value) : arg_;
  switch (receiver_) {
    case Receiver::kTarget:
      target.SendMessage(method_, arg);
      break;
    case Receiver::kObject:
      if (SceneObject* object = object_.Get(); object && !object->IsDestroyed()) {
        object->SendMessage(method_, arg);
      }
      break;
    case Receiver::kComponent:
      if (Component* component = component_.Get()) component->InvokeMethod(method_, arg);
      break;
  }
}

void TweenCallback::Check(SceneObject& target, std::string_view role) const {
  // Functions leave the name empty and have nothing to look up.
  if (method_.empty()) return;
  if (receiver_ == Receiver::kComponent) {
    Component* component = component_.Get();
    if (component && !component->HasMethod(method_)) {
      ReportProgrammingError(std::string(component->ClassName()) + ": no method \"" + method_ +
                             "\" for a tween's " + std::string(role));
    }
    return;
  }
  const SceneObject* object = receiver_ == Receiver::kObject ? object_.Get() : &target;
  // A fixed receiver that no longer resolves is not reported, just as Call ignores it.
  if (!object) return;
  const auto& components = object->Components();
  const bool bound = std::any_of(components.begin(), components.end(),
                                 [&](const auto& c) { return c->HasMethod(method_); });
  if (!bound) {
    LogWarning("Tween " + std::string(role) + " \"" + method_ + "\": no component of \"" +
               object->Name() + "\" binds it");
  }
}

}  // namespace sw
