#pragma once
// Base of every component. A component lives on one scene object and gets the hooks below; the
// engine calls each in the frame order written in Engine::RunFrame. Derive through
// Behaviour<Self>, which gives the class its copy for instantiation and its method table.

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/core/message.h"
#include "platform/core/method_table.h"
#include "platform/core/routine.h"
#include "platform/core/tracked.h"

namespace sw {

class SceneObject;
class Engine;
class SceneContext;
class Clock;
class Collider;
struct Contact;

class Component : public Tracked {
 public:
  Component() = default;
  Component(const Component& other);
  ~Component() override;

  SceneObject& Object() const { return *object_; }
  Engine& GetEngine() const;
  // The engine parts this component reaches (physics, UI, audio, render world, store, clock).
  const SceneContext& Context() const;
  const Clock& Time() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool IsStarted() const { return started_; }
  // Removes this component at the end of the frame.
  void Destroy();

  // The class name as written in code, for log lines.
  virtual std::string_view ClassName() const = 0;
  // Calls the bound method `name` with `arg`. False when this class binds no such method.
  virtual bool InvokeMethod(std::string_view name, const MessageArg& arg) = 0;
  virtual bool HasMethod(std::string_view name) const = 0;
  virtual std::unique_ptr<Component> Clone() const = 0;

  // Timed calls of this component's own methods, in game time (held while the time scale is 0).
  // An unknown name is a programming error.
  void CallLater(std::string_view method, float delay_s);
  void CallRepeating(std::string_view method, float delay_s, float interval_s);
  void CancelCall(std::string_view method);
  void CancelAllCalls();
  bool IsCallPending(std::string_view method) const;

  // Routines owned by this component: they end when it is disabled or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Hooks. Each is optional. The engine calls the per-step and per-frame hooks only on
  // components that override them: the base versions note that they are not used, so an
  // override must not call them.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnStart() {}
  virtual void OnStep() { MarkHookUnused(kStepHook); }
  virtual void OnUpdate() { MarkHookUnused(kUpdateHook); }
  virtual void OnLateUpdate() { MarkHookUnused(kLateUpdateHook); }
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnContact(const Contact& /*contact*/) {}
  virtual void OnDestroy() {}

  // The repeating hooks, as bits.
  enum RepeatingHook : uint8_t { kStepHook = 1, kUpdateHook = 2, kLateUpdateHook = 4 };
  bool UsesHook(RepeatingHook hook) const {
    return ((unused_hooks_ | sleeping_hooks_) & hook) == 0;
  }

 protected:
  // A component with nothing to do until something tells it leaves the list a repeating hook
  // walks, which costs less than being called to return, and is called again from the next pass
  // after it is woken. Waking rebuilds the scene's lists: for what wakes now and then.
  void SleepHook(RepeatingHook hook);
  void WakeHook(RepeatingHook hook);

 private:
  friend class SceneObject;
  friend class Scene;
  friend class Engine;

  void MarkHookUnused(RepeatingHook hook);

  SceneObject* object_ = nullptr;
  uint8_t unused_hooks_ = 0;
  uint8_t sleeping_hooks_ = 0;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool destroy_pending_ = false;
  bool on_enable_called_ = false;  // OnEnable ran and OnDisable has not yet
};

std::string DemangledName(const char* mangled);

// Base is Component, or another component class (itself a Behaviour, or an abstract component
// that derives from Component) whose bound methods Self inherits.
template <class Self, class Base = Component>
class Behaviour : public Base {
 public:
  using Base::Base;
  using BehaviourTag = void;

  std::string_view ClassName() const override { return Table().ClassName(); }

  bool InvokeMethod(std::string_view name, const MessageArg& arg) override {
    if (const auto* thunk = Table().Find(name)) {
      (*thunk)(static_cast<Self&>(*this), arg);
      return true;
    }
    if constexpr (requires { typename Base::BehaviourTag; }) {
      return Base::InvokeMethod(name, arg);
    } else {
      return false;
    }
  }

  bool HasMethod(std::string_view name) const override {
    if (Table().Find(name)) return true;
    if constexpr (requires { typename Base::BehaviourTag; }) {
      return Base::HasMethod(name);
    } else {
      return false;
    }
  }

  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Self>(static_cast<const Self&>(*this));
  }

  static const MethodTable<Self>& Table() {
    static const MethodTable<Self> table = [] {
      MethodTable<Self> t(DemangledName(typeid(Self).name()));
      if constexpr (requires(MethodTable<Self> & m) { Self::BindMethods(m); }) Self::BindMethods(t);
      return t;
    }();
    return table;
  }
};

}  // namespace sw
