#pragma once
// A box collider: a box of `Size` centred at `Center` in its object's frame (scale included),
// solid or trigger, on while the component is active and enabled.
// It belongs to the nearest active body on its object or its parents, found when either is
// enabled. A collider with no body is static: the world files it where it was when enabled
// (or when its centre, size or kind last changed); to move one, give it a kinematic body.
// Trigger enter/exit and contact events go to the components of the collider's object and of
// its body's object; see PhysicsWorld for when.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/box_geometry.h"

namespace sw {

class Body;

class Collider : public Behaviour<Collider> {
 public:
  Collider() = default;
  explicit Collider(Vec3 size_m, Vec3 center_m = Vec3(0.0f), bool is_trigger = false)
      : center_(center_m), size_(size_m), trigger_(is_trigger) {}
  Collider(const Collider& other);

  Vec3 Center() const { return center_; }
  void SetCenter(Vec3 center_m);
  Vec3 Size() const { return size_; }
  void SetSize(Vec3 size_m);
  bool IsTrigger() const { return trigger_; }
  void SetTrigger(bool is_trigger);
  // The body this collider moves with, or nullptr when it is static.
  Body* AttachedBody() const;
  // The box in world space, from the object's current pose.
  OrientedBox WorldBox() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend class TrackSegment;

  Vec3 center_{0.0f};
  Vec3 size_{1.0f};
  bool trigger_ = false;
  bool track_ = false;  // a track segment's solidity flag: takes part in no query
  int proxy_ = -1;      // the world's record of this collider while registered
};

}  // namespace sw
