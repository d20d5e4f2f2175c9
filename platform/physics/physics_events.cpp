/*
 * Hands events to the hooks on both colliders' objects, in queue order through Dispatch or ahead
 * of their turn through FlushInvolving. Both lead to Deliver, which picks the hook by kind and has
 * Notify walk the components of each receiver. Events leave the queue before their hooks run, so a
 * hook may push more or dispatch again.
 */
#include "platform/physics/physics_events.h"

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"

namespace sw {
namespace {

// An empty receiver is skipped, and so is a second one equal to the first, so that no component
// hears the same event twice.
template <class Hook>
void Notify(const Ref<SceneObject> (&receivers)[2], Hook hook) {
  for (int r = 0; r < 2; ++r) {
    SceneObject* object = receivers[r].Get();
    if (!object || (r == 1 && object == receivers[0].Get())) continue;
    // A hook may add components: index, and check the object again after each call.
    for (size_t k = 0; k < object->Components().size(); ++k) {
      if (object->IsDestroyed() || !object->IsActiveInHierarchy()) break;
      Component& component = *object->Components()[k];
      if (component.IsActiveAndEnabled()) hook(component);
    }
  }
}

}  // namespace

void EventQueue::Dispatch() {
  if (dispatching_) return;  // the outer loop delivers what is queued now
  dispatching_ = true;
  while (!queue_.empty()) {
    const PhysicsEvent event = std::move(queue_.front());
    queue_.pop_front();
    Deliver(event, true, true);
  }
  dispatching_ = false;
}

void EventQueue::FlushInvolving(const Collider& collider,
                                const std::function<bool(const Collider&)>& keep_other) {
  // Collected before delivering, because a hook may change the queue and leave the iterator above
  // dangling.
  std::vector<PhysicsEvent> mine;
  for (auto it = queue_.begin(); it != queue_.end();) {
    if (it->a.Get() == &collider || it->b.Get() == &collider) {
      mine.push_back(std::move(*it));
      it = queue_.erase(it);
    } else {
      ++it;
    }
  }
  for (const PhysicsEvent& event : mine) {
    // Also picks the side to tell: if a is dying then tell_a is false and tell_b true.
    const bool dying_a = event.a.Get() == &collider;
    const Collider* other = dying_a ? event.b.Get() : event.a.Get();
    if (other && keep_other(*other)) Deliver(event, !dying_a, dying_a);
  }
}

void EventQueue::Deliver(const PhysicsEvent& event, bool tell_a, bool tell_b) {
  // Checked again between the sides: the first side's hooks may destroy anything.
  auto both = [&] { return event.a.Get() && event.b.Get(); };
  if (!both()) return;
  Collider& a = *event.a.Get();
  Collider& b = *event.b.Get();
  switch (event.kind) {
    case PhysicsEventKind::kTriggerEnter:
      if (tell_a) Notify(event.receivers_a, [&](Component& c) { c.OnTriggerEnter(b); });
      if (tell_b && both()) Notify(event.receivers_b, [&](Component& c) { c.OnTriggerEnter(a); });
      break;
    case PhysicsEventKind::kTriggerExit:
      if (tell_a) Notify(event.receivers_a, [&](Component& c) { c.OnTriggerExit(b); });
      if (tell_b && both()) Notify(event.receivers_b, [&](Component& c) { c.OnTriggerExit(a); });
      break;
    case PhysicsEventKind::kContact:
      if (tell_a) {
        // The event's normal runs from a to b, while a receiver expects it to run towards itself:
        // a gets it reversed, and b gets the velocity reversed instead.
        const Contact contact{&a, &b, event.points, -event.normal, event.relative_velocity};
        Notify(event.receivers_a, [&](Component& c) { c.OnContact(contact); });
      }
      if (tell_b && both()) {
        const Contact contact{&b, &a, event.points, event.normal, -event.relative_velocity};
        Notify(event.receivers_b, [&](Component& c) { c.OnContact(contact); });
      }
      break;
  }
}

}  // namespace sw
