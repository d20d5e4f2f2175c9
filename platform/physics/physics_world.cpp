#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/physics/free_motion.h"
#include "platform/physics/rail_consist.h"
#include "platform/physics/track_segment.h"

namespace sw {
namespace {

uint64_t KeyOf(SlotId id) {
  return (static_cast<uint64_t>(id.generation) << 32) | id.index;
}

// Destroyed colliders stay registered until the end of the frame; they count as gone at once.
bool Live(const Collider* collider) {
  return collider && collider->IsActiveAndEnabled() && !collider->Object().IsDestroyed();
}

template <class T>
void EraseRef(std::vector<Ref<T>>& list, const T* target) {
  std::erase_if(list, [&](const Ref<T>& r) { return r.Get() == target || !r; });
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(&engine) {}

PhysicsWorld::~PhysicsWorld() = default;

// --- Registration -------------------------------------------------------------------------

void PhysicsWorld::AddBody(Body& body) {
  body.run_.world_index = static_cast<int>(bodies_.size());
  bodies_.emplace_back(&body);
  ResolveBodiesUnder(body.Object());
}

void PhysicsWorld::RemoveBody(Body& body) {
  const int index = body.run_.world_index;
  if (index < 0) return;
  bodies_[static_cast<size_t>(index)] = bodies_.back();
  if (Body* moved = bodies_[static_cast<size_t>(index)].Get()) moved->run_.world_index = index;
  bodies_.pop_back();
  body.run_.world_index = -1;
  ResolveBodiesUnder(body.Object());
}

Body* PhysicsWorld::BodyOf(const Collider& collider) const {
  for (const SceneObject* o = &collider.Object(); o; o = o->Parent()) {
    for (Body* body : o->GetComponents<Body>()) {
      if (body->run_.world_index >= 0) return body;
    }
  }
  return nullptr;
}

void PhysicsWorld::ResolveBodiesUnder(SceneObject& object) {
  for (Collider* collider : object.GetComponentsInChildren<Collider>()) {
    if (collider->proxy_ < 0) continue;
    if (proxies_[static_cast<size_t>(collider->proxy_)].body.Get() != BodyOf(*collider)) {
      RefileCollider(*collider, false);
    }
  }
}

void PhysicsWorld::AddCollider(Collider& collider) {
  if (collider.proxy_ >= 0) return;
  int index;
  if (!free_proxies_.empty()) {
    index = free_proxies_.back();
    free_proxies_.pop_back();
  } else {
    index = static_cast<int>(proxies_.size());
    proxies_.emplace_back();
  }
  Proxy& proxy = proxies_[static_cast<size_t>(index)];
  proxy = Proxy{};
  proxy.collider = &collider;
  proxy.key = KeyOf(collider.Id());
  proxy.used = true;
  proxy.pending = true;
  collider.proxy_ = index;
  pending_.push_back(index);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  const int index = collider.proxy_;
  if (index < 0) return;
  EndPairsOf(index);
  Unfile(index);
  Proxy& proxy = proxies_[static_cast<size_t>(index)];
  proxy = Proxy{};
  free_proxies_.push_back(index);
  collider.proxy_ = -1;
}

void PhysicsWorld::RefileCollider(Collider& collider, bool ends_pairs) {
  const int index = collider.proxy_;
  if (index < 0) return;
  if (ends_pairs) EndPairsOf(index);
  Unfile(index);
  Proxy& proxy = proxies_[static_cast<size_t>(index)];
  if (!proxy.pending) {
    proxy.pending = true;
    pending_.push_back(index);
  }
}

void PhysicsWorld::ForgetCollider(Collider& collider) {
  // Scene teardown unregisters everything first, so then nobody is left to tell.
  events_.FlushInvolving(collider, [](const Collider& other) { return other.proxy_ >= 0; });
}

void PhysicsWorld::AddConsist(RailConsist& consist) {
  consists_.emplace_back(&consist);
}

void PhysicsWorld::RemoveConsist(RailConsist& consist) {
  EraseRef(consists_, &consist);
}

void PhysicsWorld::AddTrack(TrackSegment& segment) {
  tracks_.Add(segment);
}

void PhysicsWorld::RemoveTrack(TrackSegment& segment) {
  tracks_.Remove(segment);
}

std::optional<TrackLocation> PhysicsWorld::NearestTrack(Vec3 position, float radius_m) {
  return tracks_.Nearest(position, radius_m);
}

// --- Broadphase filing --------------------------------------------------------------------

void PhysicsWorld::Sync() {
  for (int index : pending_) {
    Proxy& proxy = proxies_[static_cast<size_t>(index)];
    if (!proxy.used || !proxy.pending) continue;
    proxy.pending = false;
    File(index);
  }
  pending_.clear();
}

void PhysicsWorld::File(int index) {
  Proxy& proxy = proxies_[static_cast<size_t>(index)];
  const Collider* collider = proxy.collider.Get();
  if (!collider) return;
  proxy.track = collider->track_;
  proxy.trigger = collider->trigger_;
  proxy.body = BodyOf(*collider);
  proxy.box = collider->WorldBox();
  proxy.bounds = proxy.box.Bounds();
  proxy.group = proxy.body ? GroupOf(*proxy.body) : 0;
  if (proxy.track) return;
  if (proxy.body) {
    proxy.dynamic = true;
    dynamic_.push_back(index);
  } else {
    grid_.Insert(index, proxy.bounds);
    proxy.in_grid = true;
  }
}

void PhysicsWorld::Unfile(int index) {
  Proxy& proxy = proxies_[static_cast<size_t>(index)];
  if (proxy.in_grid) grid_.Remove(index, proxy.bounds);
  if (proxy.dynamic) std::erase(dynamic_, index);
  proxy.in_grid = false;
  proxy.dynamic = false;
}

// --- The step -----------------------------------------------------------------------------

void PhysicsWorld::Step(float step_s) {
  Sync();
  const double now_s = engine_->Time().GameTime();
  for (const Ref<Body>& ref : bodies_) {
    if (Body* body = ref.Get(); body && body->IsKinematic()) DeriveKinematic(*body, now_s, step_s);
  }
  for (const Ref<RailConsist>& consist : consists_) {
    if (RailConsist* c = consist.Get()) c->Advance(step_s, *this);
  }
  StepBodies(step_s);
  CollideFreeBodies();
  for (const Ref<Body>& ref : bodies_) {
    if (Body* body = ref.Get()) body->ClearForces();
  }
  FindPairs();
  events_.Dispatch();
}

void PhysicsWorld::DeriveKinematic(Body& body, double now_s, float step_s) {
  Body::RunState& run = body.run_;
  const SceneObject& object = body.Object();
  const Vec3 position = object.Position();
  const Quat rotation = object.Rotation();
  if (!run.sampled) {
    run.sampled = true;
    body.velocity_ = Vec3(0.0f);
    body.angular_velocity_ = Vec3(0.0f);
  } else if (now_s > run.last_sample_s || position != run.last_position) {
    // Tweens and frame code move it once a frame; step code moves it within the step.
    const float elapsed =
        now_s > run.last_sample_s ? static_cast<float>(now_s - run.last_sample_s) : step_s;
    body.velocity_ = (position - run.last_position) / elapsed;
    Quat turn = rotation * glm::inverse(run.last_rotation);
    if (turn.w < 0.0f) turn = -turn;
    const Vec3 axis(turn.x, turn.y, turn.z);
    const float sine = glm::length(axis);
    body.angular_velocity_ =
        sine > 1e-7f ? axis / sine * (2.0f * std::atan2(sine, turn.w) / elapsed) : Vec3(0.0f);
  }
  run.last_position = position;
  run.last_rotation = rotation;
  run.last_sample_s = now_s;
  run.impact_velocity = body.velocity_;
}

std::vector<OrientedBox> PhysicsWorld::BoxesOf(const Body& body) const {
  std::vector<OrientedBox> boxes;
  for (int index : dynamic_) {
    const Proxy& proxy = proxies_[static_cast<size_t>(index)];
    if (proxy.trigger || proxy.body.Get() != &body) continue;
    if (const Collider* collider = proxy.collider.Get()) boxes.push_back(collider->WorldBox());
  }
  return boxes;
}

void PhysicsWorld::StepBodies(float step_s) {
  for (const Ref<Body>& ref : bodies_) {
    Body* body = ref.Get();
    if (!body || body->IsKinematic() || body->run_.consist) continue;
    if (const Body* carrier = body->run_.carrier.Get()) {
      body->velocity_ = carrier->Velocity();
      body->angular_velocity_ = carrier->AngularVelocity();
      body->run_.impact_velocity = carrier->run_.impact_velocity;
      continue;
    }
    const std::vector<OrientedBox> boxes = BoxesOf(*body);
    Body::RunState& run = body->run_;
    if (!run.free_ready) {
      if (!run.has_ground) {
        const auto track =
            tracks_.Nearest(body->Object().Position(), settings_.track_ground_radius_m);
        run.ground_height_m = track ? track->position.y : settings_.ground_height_m;
        run.has_ground = true;
      }
      FreeMotion::Prepare(*body, boxes);
    }
    FreeMotion::Step(*body, boxes, settings_, step_s);
  }
}

bool PhysicsWorld::IsFree(const Body* body) const {
  return body && !body->IsKinematic() && !body->run_.consist && !body->run_.carrier &&
         body->run_.free_ready;
}

void PhysicsWorld::CollideFreeBodies() {
  // Each overlap once a pass: a free collider against the static ones near it and against
  // every moving one that is not free, or free and later in the list. A pile-up pushes one
  // body into the next, so a few passes settle it.
  constexpr int kPasses = 3;
  for (int pass = 0; pass < kPasses; ++pass)
    CollideFreeBodiesOnce();
}

void PhysicsWorld::CollideFreeBodiesOnce() {
  for (size_t i = 0; i < dynamic_.size(); ++i) {
    const Proxy& proxy = proxies_[static_cast<size_t>(dynamic_[i])];
    Body* body = proxy.body.Get();
    const Collider* collider = proxy.collider.Get();
    if (proxy.trigger || !IsFree(body) || !Live(collider)) continue;
    const uint64_t group = GroupOf(*body);
    auto collide = [&](const Proxy& other, Body* other_free) {
      if (other.trigger || other.track || !Live(other.collider.Get())) return;
      const OrientedBox box = collider->WorldBox();
      const OrientedBox other_box = other.dynamic ? other.collider->WorldBox() : other.box;
      BoxManifold manifold;
      if (!BoxesTouch(box, other_box, 0.0f, &manifold) || manifold.separation_m >= 0.0f) return;
      FreeMotion::Collide(body, other_free, manifold, settings_);
    };
    grid_.Query(collider->WorldBox().Bounds(),
                [&](int s) { collide(proxies_[static_cast<size_t>(s)], nullptr); });
    for (size_t j = 0; j < dynamic_.size(); ++j) {
      const Proxy& other = proxies_[static_cast<size_t>(dynamic_[j])];
      Body* other_body = other.body.Get();
      if (j == i || !other_body || GroupOf(*other_body) == group) continue;
      const bool other_free = IsFree(other_body);
      if (other_free && j < i) continue;
      collide(other, other_free ? other_body : nullptr);
    }
  }
}

// --- Pairs and events ---------------------------------------------------------------------

uint64_t PhysicsWorld::GroupOf(const Body& body) const {
  if (const RailConsist* consist = body.run_.consist.Get()) return KeyOf(consist->Id());
  if (const Body* carrier = body.run_.carrier.Get()) return KeyOf(carrier->Id());
  return KeyOf(body.Id());
}

void PhysicsWorld::TestPair(int p, int q) {
  const Proxy& a = proxies_[static_cast<size_t>(p)];
  const Proxy& b = proxies_[static_cast<size_t>(q)];
  if (a.group == b.group || !a.bounds.Overlaps(b.bounds)) return;
  const bool trigger = a.trigger || b.trigger;
  const bool touching =
      trigger ? BoxesOverlap(a.box, b.box) : BoxesTouch(a.box, b.box, kContactSkin_m, nullptr);
  if (!touching) return;
  if (!Live(a.collider.Get()) || !Live(b.collider.Get())) return;
  const bool ordered = a.key < b.key;
  touches_.push_back({ordered ? a.key : b.key, ordered ? b.key : a.key, ordered ? p : q,
                      ordered ? q : p, trigger});
}

void PhysicsWorld::FindPairs() {
  touches_.clear();
  for (int index : dynamic_) {
    Proxy& proxy = proxies_[static_cast<size_t>(index)];
    const Collider* collider = proxy.collider.Get();
    const Body* body = proxy.body.Get();
    if (!collider || !body) continue;
    proxy.box = collider->WorldBox();
    proxy.bounds = proxy.box.Bounds();
    proxy.group = GroupOf(*body);
  }
  for (int d : dynamic_) {
    grid_.Query(proxies_[static_cast<size_t>(d)].bounds, [&](int s) { TestPair(d, s); });
  }
  // Moving colliders against each other, skipping pairs within one group (one train).
  by_group_ = dynamic_;
  std::sort(by_group_.begin(), by_group_.end(), [&](int p, int q) {
    return proxies_[static_cast<size_t>(p)].group < proxies_[static_cast<size_t>(q)].group;
  });
  for (size_t group_end = 0, i = 0; i < by_group_.size(); ++i) {
    const uint64_t group = proxies_[static_cast<size_t>(by_group_[i])].group;
    group_end = std::max(group_end, i + 1);
    while (group_end < by_group_.size() &&
           proxies_[static_cast<size_t>(by_group_[group_end])].group == group) {
      ++group_end;
    }
    for (size_t j = group_end; j < by_group_.size(); ++j)
      TestPair(by_group_[i], by_group_[j]);
  }
  std::sort(touches_.begin(), touches_.end());

  // What began and what ended since the last step.
  next_pairs_.clear();
  auto old = pairs_.begin();
  auto same = [](const Pair& pair, const Touch& touch) {
    return pair.first == touch.first && pair.second == touch.second;
  };
  auto before = [](const Pair& pair, const Touch& touch) {
    return pair.first != touch.first ? pair.first < touch.first : pair.second < touch.second;
  };
  for (const Touch& touch : touches_) {
    for (; old != pairs_.end() && before(*old, touch); ++old) {
      if (old->trigger) events_.Push(EventOf(PhysicsEventKind::kTriggerExit, *old));
    }
    if (old != pairs_.end() && same(*old, touch)) {
      next_pairs_.push_back(std::move(*old));
      ++old;
      continue;
    }
    const Proxy& a = proxies_[static_cast<size_t>(touch.proxy_a)];
    const Proxy& b = proxies_[static_cast<size_t>(touch.proxy_b)];
    Pair& pair = next_pairs_.emplace_back();
    pair.first = touch.first;
    pair.second = touch.second;
    pair.trigger = touch.trigger;
    pair.a = a.collider;
    pair.b = b.collider;
    AddReceivers(a, pair.receivers_a);
    AddReceivers(b, pair.receivers_b);
    PhysicsEvent event =
        EventOf(pair.trigger ? PhysicsEventKind::kTriggerEnter : PhysicsEventKind::kContact, pair);
    if (!pair.trigger) {
      BoxManifold manifold;
      BoxesTouch(a.box, b.box, kContactSkin_m, &manifold);
      event.points = std::move(manifold.points);
      event.normal = manifold.normal;
      event.relative_velocity = ImpactVelocity(a) - ImpactVelocity(b);
    }
    events_.Push(std::move(event));
  }
  for (; old != pairs_.end(); ++old) {
    if (old->trigger) events_.Push(EventOf(PhysicsEventKind::kTriggerExit, *old));
  }
  pairs_.swap(next_pairs_);
}

void PhysicsWorld::EndPairsOf(int index) {
  const uint64_t key = proxies_[static_cast<size_t>(index)].key;
  std::erase_if(pairs_, [&](const Pair& pair) {
    if (pair.first != key && pair.second != key) return false;
    if (pair.trigger) events_.Push(EventOf(PhysicsEventKind::kTriggerExit, pair));
    return true;
  });
}

PhysicsEvent PhysicsWorld::EventOf(PhysicsEventKind kind, const Pair& pair) {
  PhysicsEvent event;
  event.kind = kind;
  event.a = pair.a;
  event.b = pair.b;
  for (int r = 0; r < 2; ++r) {
    event.receivers_a[r] = pair.receivers_a[r];
    event.receivers_b[r] = pair.receivers_b[r];
  }
  return event;
}

void PhysicsWorld::AddReceivers(const Proxy& proxy, Ref<SceneObject> (&receivers)[2]) const {
  const Collider* collider = proxy.collider.Get();
  receivers[0] = collider ? &collider->Object() : nullptr;
  const Body* body = proxy.body.Get();
  receivers[1] = body && receivers[0].Get() != &body->Object() ? &body->Object() : nullptr;
}

Vec3 PhysicsWorld::ImpactVelocity(const Proxy& proxy) {
  const Body* body = proxy.body.Get();
  return body ? body->run_.impact_velocity : Vec3(0.0f);
}

// --- Queries ------------------------------------------------------------------------------

std::optional<float> PhysicsWorld::SweepBodies(const std::vector<Body*>& movers, Vec3 direction,
                                               float distance_m, const RailConsist& consist) {
  std::optional<float> nearest;
  const uint64_t own_group = KeyOf(consist.Id());
  for (int index : dynamic_) {
    const Proxy& mover = proxies_[static_cast<size_t>(index)];
    const Collider* collider = mover.collider.Get();
    if (mover.trigger || !Live(collider)) continue;
    if (std::find(movers.begin(), movers.end(), mover.body.Get()) == movers.end()) continue;
    const OrientedBox box = collider->WorldBox();
    const Aabb swept = box.Bounds().Merged(box.Moved(direction * distance_m).Bounds());
    auto test = [&](int other_index) {
      const Proxy& other = proxies_[static_cast<size_t>(other_index)];
      if (other.trigger || other.track) return;
      const Collider* other_collider = other.collider.Get();
      OrientedBox other_box = other.box;
      if (other.dynamic) {
        const Body* other_body = other.body.Get();
        if (!other_body || GroupOf(*other_body) == own_group || !Live(other_collider)) return;
        other_box = other_collider->WorldBox();  // it may have moved since the last step
        if (!swept.Overlaps(other_box.Bounds())) return;
      } else if (!Live(other_collider)) {
        return;
      }
      const float reach = nearest ? *nearest : distance_m;
      if (const auto s = SweepBox(box, direction, reach, other_box, kSweepTolerance_m)) {
        nearest = *s;
      }
    };
    grid_.Query(swept, test);
    for (int other_index : dynamic_) {
      if (other_index != index) test(other_index);
    }
  }
  return nearest;
}

std::optional<RayHit> PhysicsWorld::Raycast(const Ray& ray, float max_distance_m,
                                            uint32_t layer_mask, bool include_triggers) {
  Sync();
  Ray unit = ray;
  const float length = glm::length(ray.direction);
  if (length <= 0.0f) return std::nullopt;
  unit.direction /= length;
  std::optional<RayHit> best;
  for (const Proxy& proxy : proxies_) {
    if (!proxy.used || proxy.track || (proxy.trigger && !include_triggers)) continue;
    Collider* collider = proxy.collider.Get();
    if (!Live(collider)) continue;
    if ((layer_mask & (1u << collider->Object().Layer())) == 0) continue;
    const OrientedBox box = proxy.dynamic ? collider->WorldBox() : proxy.box;
    const auto hit = RayBox(unit, box, best ? best->distance_m : max_distance_m);
    if (!hit || (best && hit->distance_m >= best->distance_m)) continue;
    best = RayHit{collider, &collider->Object(), unit.origin + unit.direction * hit->distance_m,
                  hit->normal, hit->distance_m};
  }
  return best;
}

}  // namespace sw
