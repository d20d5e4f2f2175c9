/*
 * Keeps a box's shape and kind, and passes changes on to the physics world. The setters refile the
 * collider only while `proxy_` shows it is registered; otherwise they just store the value.
 */
#include "platform/physics/collider.h"

#include "platform/core/scene_context.h"
#include "platform/core/scene_object.h"
#include "platform/physics/body.h"
#include "platform/physics/physics_world.h"

namespace sw {

// `proxy_` is left out so the copy starts unregistered; sharing the index would tie two colliders
// to one world record.
Collider::Collider(const Collider& other)
    : Behaviour<Collider>(other),
      center_(other.center_),
      size_(other.size_),
      trigger_(other.trigger_),
      track_(other.track_) {}

void Collider::SetCenter(Vec3 center_m) {
  center_ = center_m;
  if (proxy_ >= 0) Context().Physics().RefileCollider(*this, false);
}

void Collider::SetSize(Vec3 size_m) {
  size_ = size_m;
  if (proxy_ >= 0) Context().Physics().RefileCollider(*this, false);
}

void Collider::SetTrigger(bool is_trigger) {
  // Setting the same kind again causes no refiling.
  if (trigger_ == is_trigger) return;
  trigger_ = is_trigger;
  if (proxy_ >= 0) Context().Physics().RefileCollider(*this, true);
}

Body* Collider::AttachedBody() const {
  return Context().Physics().BodyOf(*this);
}

OrientedBox Collider::WorldBox() const {
  return BoxInFrame(Object().WorldMatrix(), center_, size_);
}

void Collider::OnEnable() {
  Context().Physics().AddCollider(*this);
}

void Collider::OnDisable() {
  Context().Physics().RemoveCollider(*this);
}

void Collider::OnDestroy() {
  Context().Physics().ForgetCollider(*this);
}

}  // namespace sw
