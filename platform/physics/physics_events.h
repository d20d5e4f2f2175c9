#pragma once
// Trigger and contact events, collected during a step and delivered after it. Delivery goes to
// every active and enabled component of each side's receivers (the collider's object and its
// body's object), checking every handle first: a receiver may destroy objects or switch
// colliders off while events are being delivered, and what that queues is delivered after the
// events already waiting.

#include <deque>
#include <functional>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace sw {

class Collider;
class SceneObject;

enum class PhysicsEventKind { kTriggerEnter, kTriggerExit, kContact };

struct PhysicsEvent {
  PhysicsEventKind kind = PhysicsEventKind::kTriggerEnter;
  Ref<Collider> a;
  Ref<Collider> b;
  Ref<SceneObject> receivers_a[2];
  Ref<SceneObject> receivers_b[2];
  // Contacts only.
  std::vector<Vec3> points;
  Vec3 normal{0.0f};             // from a towards b
  Vec3 relative_velocity{0.0f};  // a's velocity minus b's
};

class EventQueue {
 public:
  void Push(PhysicsEvent event) { queue_.push_back(std::move(event)); }
  // Delivers everything queued, in order, until the queue is empty.
  void Dispatch();
  // Takes out the events naming `collider`, which is about to be freed: tells the other side
  // of each when that side passes `keep_other`, and drops the rest. The dying side is not told.
  void FlushInvolving(const Collider& collider,
                      const std::function<bool(const Collider&)>& keep_other);

 private:
  static void Deliver(const PhysicsEvent& event, bool tell_a, bool tell_b);

  std::deque<PhysicsEvent> queue_;
  bool dispatching_ = false;
};

}  // namespace sw
