#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/clock.h"
#include "platform/core/scene_object.h"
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

PhysicsWorld::PhysicsWorld(const Clock& clock) : clock_(&clock) {}

PhysicsWorld::~PhysicsWorld() = default;

// --- Registration -------------------------------------------------------------------------

void PhysicsWorld::AddBody(Body& body) {
  body.run_.world_index = static_cast<int>(bodies_.size());
  bodies_.emplace_back(&body);
  GroupsChanged();
  ResolveBodiesUnder(body.Object());
}

void PhysicsWorld::RemoveBody(Body& body) {
  const int index = body.run_.world_index;
  if (index < 0) return;
  bodies_[static_cast<size_t>(index)] = bodies_.back();
  if (Body* moved = bodies_[static_cast<size_t>(index)].Get()) moved->run_.world_index = index;
  bodies_.pop_back();
  body.run_.world_index = -1;
  GroupsChanged();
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
  GroupsChanged();
}

void PhysicsWorld::RemoveConsist(RailConsist& consist) {
  EraseRef(consists_, &consist);
  GroupsChanged();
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
  proxy.version = collider->Object().WorldVersion();
  MarkMoved(index);
  if (proxy.track) return;
  if (proxy.body) {
    proxy.dynamic = true;
    dynamic_.push_back(index);
    sweep_stale_ = true;
  } else {
    grid_.Insert(index, proxy.bounds);
    proxy.in_grid = true;
  }
}

void PhysicsWorld::MarkMoved(int index) {
  Proxy& proxy = proxies_[static_cast<size_t>(index)];
  if (proxy.moved) return;
  proxy.moved = true;
  moved_.push_back(index);
}

void PhysicsWorld::Unfile(int index) {
  Proxy& proxy = proxies_[static_cast<size_t>(index)];
  if (proxy.in_grid) grid_.Remove(index, proxy.bounds);
  if (proxy.dynamic) {
    std::erase(dynamic_, index);
    sweep_stale_ = true;
  }
  proxy.in_grid = false;
  proxy.dynamic = false;
}

// --- The step -----------------------------------------------------------------------------

void PhysicsWorld::Step(float step_s) {
  Sync();
  const double now_s = clock_->GameTime();
  for (const Ref<Body>& ref : bodies_) {
    if (Body* body = ref.Get(); body && body->IsKinematic()) DeriveKinematic(*body, now_s, step_s);
  }
  for (const Ref<RailConsist>& consist : consists_) {
    if (RailConsist* c = consist.Get()) c->Advance(step_s, *this);
  }
  StepBodies(step_s);
  CollideFreeBodies();
  FindPairs();
  events_.Dispatch();
}

void PhysicsWorld::DeriveKinematic(Body& body, double now_s, float step_s) {
  Body::RunState& run = body.run_;
  const SceneObject& object = body.Object();
  const uint64_t version = object.WorldVersion();
  if (run.sampled && version == run.last_version && now_s > run.last_sample_s) {
    // Not moved since the last sample, a frame or more ago: at rest, without working it out.
    body.velocity_ = Vec3(0.0f);
    body.angular_velocity_ = Vec3(0.0f);
    run.last_sample_s = now_s;
    run.impact_velocity = body.velocity_;
    return;
  }
  run.last_version = version;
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
  any_free_ = false;
  for (const Ref<Body>& ref : bodies_) {
    if (Body* body = ref.Get()) {
      StepBody(*body, step_s);
      // Spent: the consists drove with it and the free bodies have moved. Nothing after this in
      // the step reads it, so one pass over the bodies serves both.
      body->ClearForces();
    }
  }
}

void PhysicsWorld::StepBody(Body& body, float step_s) {
  if (body.IsKinematic() || body.run_.consist) return;
  if (const Body* carrier = body.run_.carrier.Get()) {
    body.velocity_ = carrier->Velocity();
    body.angular_velocity_ = carrier->AngularVelocity();
    body.run_.impact_velocity = carrier->run_.impact_velocity;
    return;
  }
  const std::vector<OrientedBox> boxes = BoxesOf(body);
  Body::RunState& run = body.run_;
  if (!run.free_ready) {
    if (!run.has_ground) {
      const auto track = tracks_.Nearest(body.Object().Position(), settings_.track_ground_radius_m);
      run.ground_height_m = track ? track->position.y : settings_.ground_height_m;
      run.has_ground = true;
    }
    FreeMotion::Prepare(body, boxes);
  }
  FreeMotion::Step(body, boxes, settings_, step_s);
  any_free_ = true;
}

bool PhysicsWorld::IsFree(const Body* body) const {
  return body && !body->IsKinematic() && !body->run_.consist && !body->run_.carrier &&
         body->run_.free_ready;
}

void PhysicsWorld::CollideFreeBodies() {
  // Each overlap once a pass: a free collider against the static ones near it and against
  // every moving one that is not free, or free and later in the list. A pile-up pushes one
  // body into the next, so a few passes settle it. Most steps have no free body at all.
  free_.clear();
  if (!any_free_) return;
  for (size_t i = 0; i < dynamic_.size(); ++i) {
    const Proxy& proxy = proxies_[static_cast<size_t>(dynamic_[i])];
    if (!proxy.trigger && IsFree(proxy.body.Get())) free_.push_back(i);
  }
  if (free_.empty()) return;
  constexpr int kPasses = 3;
  for (int pass = 0; pass < kPasses; ++pass)
    CollideFreeBodiesOnce();
}

void PhysicsWorld::CollideFreeBodiesOnce() {
  for (const size_t i : free_) {
    const Proxy& proxy = proxies_[static_cast<size_t>(dynamic_[i])];
    Body* body = proxy.body.Get();
    const Collider* collider = proxy.collider.Get();
    if (!IsFree(body) || !Live(collider)) continue;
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

void PhysicsWorld::UpdateDynamicBoxes() {
  // While no body joined or left a consist or carrier, a collider that has not moved keeps its
  // box and its group, and is passed over without looking its body up.
  const bool regroup = groups_version_ != grouped_version_;
  grouped_version_ = groups_version_;
  for (int index : dynamic_) {
    Proxy& proxy = proxies_[static_cast<size_t>(index)];
    const Collider* collider = proxy.collider.Get();
    if (!collider) continue;
    const uint64_t version = collider->Object().WorldVersion();
    if (version == proxy.version && !regroup) continue;
    const Body* body = proxy.body.Get();
    if (!body) continue;
    const uint64_t group = GroupOf(*body);
    if (version == proxy.version && group == proxy.group) continue;
    proxy.box = collider->WorldBox();
    proxy.bounds = proxy.box.Bounds();
    proxy.group = group;
    proxy.version = version;
    MarkMoved(index);
  }
}

// Sort and sweep: after sorting by the low end along one axis, a box can only overlap the
// boxes after it whose low end lies before its high end. Static colliders filed in this step
// join the sweep to meet the sleeping ones (moving ones met them through the grid).
void PhysicsWorld::SweepDynamic() {
  bool filed_static = false;
  for (int index : moved_)
    filed_static = filed_static || proxies_[static_cast<size_t>(index)].in_grid;
  Vec3 low(std::numeric_limits<float>::max());
  Vec3 high(std::numeric_limits<float>::lowest());
  for (int index : dynamic_) {
    const Aabb& bounds = proxies_[static_cast<size_t>(index)].bounds;
    low = glm::min(low, bounds.min);
    high = glm::max(high, bounds.max);
  }
  const int axis = high.z - low.z > high.x - low.x ? 2 : 0;
  auto lower = [&](int p, int q) {
    return proxies_[static_cast<size_t>(p)].bounds.min[axis] <
           proxies_[static_cast<size_t>(q)].bounds.min[axis];
  };
  if (filed_static || sweep_stale_ || axis != sweep_axis_) {
    sweep_ = dynamic_;
    for (int index : moved_) {
      if (proxies_[static_cast<size_t>(index)].in_grid) sweep_.push_back(index);
    }
    std::sort(sweep_.begin(), sweep_.end(), lower);
    // The static ones leave the order again next step.
    sweep_stale_ = filed_static;
    sweep_axis_ = axis;
  } else {
    // Last step's order, with only the few that moved out of place: an insertion sort is a
    // pass over the list.
    for (size_t i = 1; i < sweep_.size(); ++i) {
      const int index = sweep_[i];
      size_t j = i;
      for (; j > 0 && lower(index, sweep_[j - 1]); --j)
        sweep_[j] = sweep_[j - 1];
      sweep_[j] = index;
    }
  }
  for (size_t i = 0; i < sweep_.size(); ++i) {
    const Proxy& a = proxies_[static_cast<size_t>(sweep_[i])];
    for (size_t j = i + 1; j < sweep_.size(); ++j) {
      const Proxy& b = proxies_[static_cast<size_t>(sweep_[j])];
      if (b.bounds.min[axis] > a.bounds.max[axis]) break;
      if (ShouldSweepTest(a, b)) TestPair(sweep_[i], sweep_[j]);
    }
  }
}

bool PhysicsWorld::ShouldSweepTest(const Proxy& a, const Proxy& b) {
  if (a.dynamic && b.dynamic) return a.moved || b.moved;
  if (!a.dynamic && !b.dynamic) return false;
  // A static box filed now and a sleeping body: a moving body met it in the grid.
  const Proxy& body_side = a.dynamic ? a : b;
  return !body_side.moved;
}

// Pairs where neither side moved since the last step still touch as they did.
void PhysicsWorld::KeepRestingPairs() {
  for (const Pair& pair : pairs_) {
    const Collider* a = pair.a.Get();
    const Collider* b = pair.b.Get();
    if (!a || !b || a->proxy_ < 0 || b->proxy_ < 0) continue;
    const Proxy& pa = proxies_[static_cast<size_t>(a->proxy_)];
    const Proxy& pb = proxies_[static_cast<size_t>(b->proxy_)];
    if (pa.moved || pb.moved || pa.pending || pb.pending || !Live(a) || !Live(b)) continue;
    touches_.push_back({pair.first, pair.second, a->proxy_, b->proxy_, pair.trigger});
  }
}

void PhysicsWorld::FindPairs() {
  touches_.clear();
  UpdateDynamicBoxes();
  for (int d : dynamic_) {
    if (proxies_[static_cast<size_t>(d)].moved) {
      grid_.Query(proxies_[static_cast<size_t>(d)].bounds, [&](int s) { TestPair(d, s); });
    }
  }
  SweepDynamic();
  KeepRestingPairs();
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
  for (int index : moved_)
    proxies_[static_cast<size_t>(index)].moved = false;
  moved_.clear();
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
  const uint64_t own_group = KeyOf(consist.Id());
  struct Swept {
    OrientedBox box;
    Aabb bounds;  // a mover's over the whole move
  };
  std::vector<Swept> moving;
  std::vector<Swept> others;  // solid moving boxes of other groups, as they are now
  std::vector<int>& near = sweep_candidates_;
  near.clear();
  Aabb reach_all{Vec3(std::numeric_limits<float>::max()),
                 Vec3(std::numeric_limits<float>::lowest())};
  // One pass sorts the moving colliders into the movers' own and the others'. While every
  // proxy's group is current, one of another group is neither, and is looked at further only
  // if it lies in the way.
  const bool groups_current = groups_version_ == grouped_version_;
  for (int index : dynamic_) {
    const Proxy& proxy = proxies_[static_cast<size_t>(index)];
    if (proxy.trigger) continue;
    if (groups_current && proxy.group != own_group) {
      near.push_back(index);
      continue;
    }
    const Collider* collider = proxy.collider.Get();
    const Body* body = proxy.body.Get();
    if (!body || !Live(collider)) continue;
    if (std::find(movers.begin(), movers.end(), body) != movers.end()) {
      const OrientedBox box = collider->WorldBox();
      const Aabb swept = box.Bounds().Merged(box.Moved(direction * distance_m).Bounds());
      moving.push_back({box, swept});
      reach_all = reach_all.Merged(swept);
    } else {
      near.push_back(index);
    }
  }
  if (moving.empty()) return std::nullopt;
  for (int index : near) {
    const Proxy& proxy = proxies_[static_cast<size_t>(index)];
    const Collider* collider = proxy.collider.Get();
    if (!collider) continue;
    // A resting box is read from its filing; one that moved since the last step, afresh.
    Swept other{proxy.box, proxy.bounds};
    if (collider->Object().WorldVersion() != proxy.version) {
      other.box = collider->WorldBox();
      other.bounds = other.box.Bounds();
    }
    if (!reach_all.Overlaps(other.bounds)) continue;
    const Body* body = proxy.body.Get();
    if (body && Live(collider) && GroupOf(*body) != own_group) others.push_back(other);
  }
  std::optional<float> nearest;
  for (const Swept& mover : moving) {
    auto test = [&](const OrientedBox& other_box) {
      const float reach = nearest ? *nearest : distance_m;
      if (const auto s = SweepBox(mover.box, direction, reach, other_box, kSweepTolerance_m)) {
        nearest = *s;
      }
    };
    grid_.Query(mover.bounds, [&](int other_index) {
      const Proxy& other = proxies_[static_cast<size_t>(other_index)];
      if (!other.trigger && !other.track && Live(other.collider.Get())) test(other.box);
    });
    for (const Swept& other : others) {
      if (mover.bounds.Overlaps(other.bounds)) test(other.box);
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
