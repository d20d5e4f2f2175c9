/*
 * Connects a component to its object's scene and to the timed calls and routines of the scene
 * context. Hook changes and Destroy only set flags on the component and the scene, while
 * SetEnabled calls the scene directly if the object is active and no batch is open. Timed calls
 * and routines go through Context(), so they need object_ to be set.
 */
#include "platform/core/component.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/core/clock.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/timed_calls.h"

namespace sw {

// Only the enabled flag is carried over. A clone starts with no object, not created or started,
// and with its hook bits clear.
Component::Component(const Component& other) : Tracked(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Engine& Component::GetEngine() const {
  return object_->GetEngine();
}

const SceneContext& Component::Context() const {
  return object_->Context();
}

const Clock& Component::Time() const {
  return Context().Time();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!object_ || destroy_pending_) return;
  Scene& scene = object_->GetScene();
  // Under an inactive object or during a batch only the flag changes; neither scene call is made
  // from here.
  if (!object_->IsActiveInHierarchy() || scene.InBatch()) return;
  if (enabled) {
    scene.ActivateComponent(*this);
  } else {
    scene.DeactivateComponent(*this);
  }
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroy_pending_ && object_ && object_->IsActiveInHierarchy() &&
         !object_->IsDestroyed();
}

// Called by the base OnStep, OnUpdate and OnLateUpdate, so one call of a hook that is not
// overridden makes UsesHook false for it.
void Component::MarkHookUnused(RepeatingHook hook) {
  unused_hooks_ |= hook;
  if (object_) object_->GetScene().hook_lists_dirty_ = true;
}

void Component::SleepHook(RepeatingHook hook) {
  if ((sleeping_hooks_ & hook) != 0) return;
  sleeping_hooks_ |= hook;
  if (object_) object_->GetScene().hook_sleepers_ = true;
}

void Component::WakeHook(RepeatingHook hook) {
  if ((sleeping_hooks_ & hook) == 0) return;
  // Clears just this bit: with update and late update asleep (2 | 4 = 6), waking update leaves 4.
  sleeping_hooks_ &= static_cast<uint8_t>(~hook);
  if (object_) object_->GetScene().hook_lists_dirty_ = true;
}

void Component::Destroy() {
  if (destroy_pending_ || !object_) return;
  // IsActiveAndEnabled is false from here on, and SetEnabled no longer reaches the scene, although
  // the object still exists.
  destroy_pending_ = true;
  SceneObject::MarkTreeChanged();
  object_->GetScene().removals_pending_ = true;
}

namespace {

bool CheckMethod(Component& component, std::string_view method, std::string_view what) {
  // Probe the table without calling: an empty name never binds.
  if (component.HasMethod(method)) return true;
  ReportProgrammingError(std::string(component.ClassName()) + "::" + std::string(what) +
                         ": no method \"" + std::string(method) + "\"");
  // Reached only with strict mode off; otherwise the report above throws out of CallLater or
  // CallRepeating.
  return false;
}

}  // namespace

void Component::CallLater(std::string_view method, float delay_s) {
  if (!CheckMethod(*this, method, "CallLater")) return;
  Context().Calls().Add(*this, method, Time().GameTime() + std::max(0.0f, delay_s), 0.0f);
}

void Component::CallRepeating(std::string_view method, float delay_s, float interval_s) {
  if (!CheckMethod(*this, method, "CallRepeating")) return;
  // The floor of 0.0001 s keeps the interval above the 0 that CallLater passes for a single call.
  Context().Calls().Add(*this, method, Time().GameTime() + std::max(0.0f, delay_s),
                        std::max(interval_s, 1e-4f));
}

void Component::CancelCall(std::string_view method) {
  Context().Calls().Cancel(*this, method);
}

void Component::CancelAllCalls() {
  Context().Calls().CancelAll(*this);
}

bool Component::IsCallPending(std::string_view method) const {
  return Context().Calls().IsPending(*this, method);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!IsActiveAndEnabled()) {
    LogWarning(std::string(ClassName()) + ": routine not started on an inactive component of \"" +
               object_->Name() + "\"");
    return {};
  }
  // The routine runs up to its first wait inside this call, so its early effects are visible to
  // the caller on return.
  return Context().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
  Context().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
  Context().Routines().StopAll(this);
}

std::string DemangledName(const char* mangled) {
  int status = 0;
  char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  // On failure the mangled name is used as it is. A demangled name is allocated with malloc, hence
  // the free below, which accepts null.
  std::string out = status == 0 && name ? name : mangled;
  std::free(name);
  return out;
}

}  // namespace sw
