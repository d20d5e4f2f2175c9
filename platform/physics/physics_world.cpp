/*
 * Keeps a proxy for each registered collider and runs the step: it files what is new, works out
 * kinematic velocities, advances the consists, moves and separates the free bodies, then compares
 * touching pairs with the last step's and dispatches the resulting events. Static and sleeping
 * colliders sit in a grid by their filed bounds, while awake ones are kept in a list and swept
 * against each other. Proxies are addressed by index, which stays put while a collider is
 * registered and is reused afterwards, so pairs carry keys as well. Registering only marks a proxy
 * as pending; Sync does the filing at the next step or raycast.
 */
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

// The generation fills the high half: generation 2 with index 5 gives 0x0000000200000005. Ids that
// share an index but not a generation therefore get different keys.
uint64_t KeyOf(SlotId id) {
  return (static_cast<uint64_t>(id.generation) << 32) | id.index;
}

// Destroyed colliders stay registered until the end of the frame; they count as gone at once.
bool Live(const Collider* collider) {
  return collider && collider->IsActiveAndEnabled() && !collider->Object().IsDestroyed();
}

// Handles that have gone empty are swept out along with the target.
template <class T>
void EraseRef(std::vector<Ref<T>>& list, const T* target) {
  std::erase_if(list, [&](const Ref<T>& r) { return r.Get() == target || !r; });
}

}  // namespace

// The clock is kept by pointer and has to outlive the world.
PhysicsWorld::PhysicsWorld(const Clock& clock) : clock_(&clock) {}

PhysicsWorld::~PhysicsWorld() = default;

// --- Registration -------------------------------------------------------------------------

void PhysicsWorld::AddBody(Body& body) {
  // world_index mirrors the body's place in bodies_ and doubles as the sign of being registered;
  // below zero means it is not.
  body.run_.world_index = static_cast<int>(bodies_.size());
  bodies_.emplace_back(&body);
  // Forces added while it was not registered are spent in its first step.
  if (!body.run_.forced) {
    body.run_.forced = true;
    forced_.emplace_back(&body);
  }
  GroupsChanged();
  // Colliders at or below this object may now belong to this body instead of to one further up or
  // to none.
  ResolveBodiesUnder(body.Object());
}

void PhysicsWorld::RemoveBody(Body& body) {
  const int index = body.run_.world_index;
  if (index < 0) return;
  // The last body fills the gap: removing index 1 of 4 moves the one at 3 to 1. The removed body's
  // own index is cleared after this, which also comes out right when it was the last one itself.
  bodies_[static_cast<size_t>(index)] = bodies_.back();
  if (Body* moved = bodies_[static_cast<size_t>(index)].Get()) moved->run_.world_index = index;
  bodies_.pop_back();
  body.run_.world_index = -1;
  GroupsChanged();
  // With its index below zero BodyOf passes this body over, so its colliders go to a registered
  // body further up or become static.
  ResolveBodiesUnder(body.Object());
}

// Climbs from the collider's own object, so the nearest registered body wins.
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
    // Colliders that keep their body are left filed. The others are filed again without ending
    // their pairs, so that FindPairs decides whether they still touch.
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
  // Filing waits for Sync; until then the proxy is in neither the grid nor the moving list and
  // meets nothing.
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
  // Both calls read the proxy, its key for the pairs and its bounds and flags for the lists, so
  // they have to come before it is wiped. The index may stay behind in pending_, where Sync passes
  // it over.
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
  // Keeps a collider that is refiled several times before the next Sync to one entry.
  if (!proxy.pending) {
    proxy.pending = true;
    pending_.push_back(index);
  }
}

void PhysicsWorld::ForgetCollider(Collider& collider) {
  // Scene teardown unregisters everything first, so then nobody is left to tell.
  events_.FlushInvolving(collider, [](const Collider& other) { return other.proxy_ >= 0; });
}

void PhysicsWorld::NoteForce(Body& body) {
  forced_.emplace_back(&body);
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
    // An index can be stale, or listed twice when its slot was freed and taken again; the flags
    // let it through once.
    if (!proxy.used || !proxy.pending) continue;
    proxy.pending = false;
    File(index);
  }
  pending_.clear();
}

// Copies what the pair tests need from the collider, then files it by role: with a body it joins
// the moving list and starts awake, without one it goes into the grid. The version noted here
// tells Refresh later whether the object has moved since.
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
  // A track collider goes into neither the grid nor the moving list, so it forms no pairs.
  if (proxy.track) return;
  if (Body* body = proxy.body.Get()) {
    proxy.dynamic = true;
    dynamic_.push_back(index);
    body->run_.proxies.push_back(index);
    Wake(index);
    WatchOrForget(*collider, true);
  } else {
    grid_.Insert(index, proxy.bounds);
    proxy.in_grid = true;
  }
}

// The flag keeps an index from being listed twice; FindPairs clears flag and list together.
void PhysicsWorld::MarkMoved(int index) {
  Proxy& proxy = proxies_[static_cast<size_t>(index)];
  if (proxy.moved) return;
  proxy.moved = true;
  moved_.push_back(index);
}

void PhysicsWorld::Wake(int index) {
  Proxy& proxy = proxies_[static_cast<size_t>(index)];
  // The grid is given the bounds the proxy was inserted with, so callers must wake a proxy before
  // they overwrite them.
  if (proxy.in_grid) grid_.Remove(index, proxy.bounds);
  proxy.in_grid = false;
  if (proxy.awake) return;
  proxy.awake = true;
  awake_.push_back(index);
}

void PhysicsWorld::Moved(SceneObject& object) {
  // Only noted here: the object may move inside a walk over the grid.
  for (const auto& component : object.Components()) {
    const auto* collider = dynamic_cast<const Collider*>(component.get());
    if (!collider || collider->proxy_ < 0) continue;
    Proxy& proxy = proxies_[static_cast<size_t>(collider->proxy_)];
    // An awake collider needs no note, as UpdateDynamicBoxes compares its version every step
    // anyway.
    if (!proxy.dynamic || proxy.awake || proxy.woken) continue;
    proxy.woken = true;
    woken_.push_back(collider->proxy_);
  }
}

void PhysicsWorld::TakeWoken() {
  for (int index : woken_) {
    Proxy& proxy = proxies_[static_cast<size_t>(index)];
    // Unfile clears the flag but leaves the index in the list, so a cleared flag means there is
    // nothing left to wake.
    if (!proxy.woken) continue;
    proxy.woken = false;
    if (proxy.dynamic) Wake(index);
  }
  woken_.clear();
}

// An object stays watched while any of its colliders moves with a body.
void PhysicsWorld::WatchOrForget(const Collider& collider, bool watch) {
  SceneObject& object = collider.Object();
  if (watch) {
    object.WatchMoves(this);
    return;
  }
  for (const auto& component : object.Components()) {
    const auto* other = dynamic_cast<const Collider*>(component.get());
    // Unfile calls this while the collider itself still counts as dynamic, which is why it is left
    // out of the search.
    if (other && other != &collider && other->proxy_ >= 0 &&
        proxies_[static_cast<size_t>(other->proxy_)].dynamic) {
      return;
    }
  }
  object.StopWatchingMoves(this);
}

void PhysicsWorld::Unfile(int index) {
  Proxy& proxy = proxies_[static_cast<size_t>(index)];
  // The removals go by the flags and the filed bounds, so the flags are cleared only at the end.
  // The moved flag stays set, since the index is still listed in moved_.
  if (proxy.in_grid) grid_.Remove(index, proxy.bounds);
  if (proxy.dynamic) {
    std::erase(dynamic_, index);
    if (Body* body = proxy.body.Get()) std::erase(body->run_.proxies, index);
    if (const Collider* collider = proxy.collider.Get()) WatchOrForget(*collider, false);
  }
  if (proxy.awake) std::erase(awake_, index);
  if (proxy.in_sweep) std::erase(sweep_, index);
  proxy.in_grid = false;
  proxy.dynamic = false;
  proxy.awake = false;
  proxy.woken = false;
  proxy.in_sweep = false;
}

// --- The step -----------------------------------------------------------------------------

void PhysicsWorld::Step(float step_s) {
  // The order matters. Boxes and bodies must be filed before anything asks for them, and kinematic
  // velocities are known before the contacts that report them. Pairs are looked for once
  // everything has moved, and hooks run last, when no list is being walked any more.
  Sync();
  const double now_s = clock_->GameTime();
  GatherLooseBodies();
  for (const Ref<Body>& ref : loose_) {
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

// Works out the velocity of a body that other code moves, from how far its pose has come since the
// last sample. The first sample has nothing to compare with and gives zero.
void PhysicsWorld::DeriveKinematic(Body& body, double now_s, float step_s) {
  Body::RunState& run = body.run_;
  const SceneObject& object = body.Object();
  const uint64_t version = object.WorldVersion();
  // The clock must have advanced as well. In a second step at the same game time an unmoved body
  // falls through both tests and keeps the velocity found in the first one, instead of appearing
  // to stop.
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
    // A move of 0.5 m since a sample 0.25 s ago gives 2 m/s. The step length is used when the
    // clock stood still, so elapsed is not zero there.
    body.velocity_ = (position - run.last_position) / elapsed;
    Quat turn = rotation * glm::inverse(run.last_rotation);
    // A quaternion and its negative are the same rotation; a positive w picks the shorter way
    // round.
    if (turn.w < 0.0f) turn = -turn;
    const Vec3 axis(turn.x, turn.y, turn.z);
    const float sine = glm::length(axis);
    // The vector's length is the sine of half the angle and w its cosine. A quarter turn has both
    // at about 0.707, so the angle is twice 45 degrees, and over 0.5 s the spin is about 3.14
    // rad/s. Near zero there is no axis to divide out.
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
  for (int index : body.run_.proxies) {
    const Proxy& proxy = proxies_[static_cast<size_t>(index)];
    if (proxy.trigger || proxy.body.Get() != &body) continue;
    // Taken from the collider and not from the filed box, which is as old as the last filing or
    // refresh.
    if (const Collider* collider = proxy.collider.Get()) boxes.push_back(collider->WorldBox());
  }
  return boxes;
}

void PhysicsWorld::GatherLooseBodies() {
  // The list is rebuilt only after something has called for new groups, so most steps reuse it.
  if (loose_version_ == groups_version_) return;
  loose_version_ = groups_version_;
  loose_.clear();
  for (const Ref<Body>& ref : bodies_) {
    const Body* body = ref.Get();
    // Kinematic bodies are kept even inside a consist, because Step has to derive their
    // velocities; StepBody passes over them.
    if (body && (body->IsKinematic() || !body->run_.consist)) loose_.push_back(ref);
  }
}

void PhysicsWorld::StepBodies(float step_s) {
  any_free_ = false;
  for (const Ref<Body>& ref : loose_) {
    if (Body* body = ref.Get(); body && body->run_.world_index >= 0) StepBody(*body, step_s);
  }
  // Spent: the consists drove with them and the free bodies have moved. Nothing after this in
  // the step reads them.
  for (const Ref<Body>& ref : forced_) {
    if (Body* body = ref.Get()) {
      // Cleared even for a body that is no longer registered. Such a body keeps its forces, and
      // AddBody lists it again because the flag is down.
      body->run_.forced = false;
      if (body->run_.world_index >= 0) body->ClearForces();
    }
  }
  forced_.clear();
}

void PhysicsWorld::StepBody(Body& body, float step_s) {
  if (body.IsKinematic() || body.run_.consist) return;
  // A carried body is not integrated; it takes over its carrier's velocities so that contacts
  // report the right speed.
  if (const Body* carrier = body.run_.carrier.Get()) {
    body.velocity_ = carrier->Velocity();
    body.angular_velocity_ = carrier->AngularVelocity();
    body.run_.impact_velocity = carrier->run_.impact_velocity;
    return;
  }
  const std::vector<OrientedBox> boxes = BoxesOf(body);
  Body::RunState& run = body.run_;
  // Done on the first free step and again only if free_ready has been cleared. The ground height
  // has a flag of its own and survives that: it is the height of the nearest track within the
  // radius, or the one from the settings.
  if (!run.free_ready) {
    if (!run.has_ground) {
      const auto track = tracks_.Nearest(body.Object().Position(), settings_.track_ground_radius_m);
      run.ground_height_m = track ? track->position.y : settings_.ground_height_m;
      run.has_ground = true;
    }
    FreeMotion::Prepare(body, boxes);
  }
  FreeMotion::Step(body, boxes, settings_, step_s);
  // Lets CollideFreeBodies return early in steps where no body was moved this way.
  any_free_ = true;
}

bool PhysicsWorld::IsFree(const Body* body) const {
  // free_ready is part of the test because FreeMotion::Collide divides by moments that only
  // Prepare fills in.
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
    // These are positions in dynamic_, not proxy indices. They hold for all passes, since moving
    // an object only notes it as woken and does not change the list.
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
    // Checked in every pass, together with the world boxes below, because an earlier collision may
    // have moved either body.
    if (!IsFree(body) || !Live(collider)) continue;
    const uint64_t group = GroupOf(*body);
    auto collide = [&](const Proxy& other, Body* other_free) {
      if (other.trigger || other.track || !Live(other.collider.Get())) return;
      const OrientedBox box = collider->WorldBox();
      // A static collider is read from its filing; a moving one may have been pushed since and is
      // asked afresh.
      const OrientedBox other_box = other.dynamic ? other.collider->WorldBox() : other.box;
      BoxManifold manifold;
      // Boxes that merely touch are left alone; only a real overlap has something to push out.
      if (!BoxesTouch(box, other_box, 0.0f, &manifold) || manifold.separation_m >= 0.0f) return;
      FreeMotion::Collide(body, other_free, manifold, settings_);
    };
    // Sleeping moving colliders are in the grid too; the walk over dynamic_ meets them.
    grid_.Query(collider->WorldBox().Bounds(), [&](int s) {
      const Proxy& other = proxies_[static_cast<size_t>(s)];
      if (!other.dynamic) collide(other, nullptr);
    });
    for (size_t j = 0; j < dynamic_.size(); ++j) {
      const Proxy& other = proxies_[static_cast<size_t>(dynamic_[j])];
      Body* other_body = other.body.Get();
      // Parts of one group may overlap by design and do not push each other.
      if (j == i || !other_body || GroupOf(*other_body) == group) continue;
      const bool other_free = IsFree(other_body);
      // With free colliders at 2 and 5 the pair is handled on the turn of 2 and skipped on the
      // turn of 5. One that is not free has no turn of its own, so it is met whatever its
      // position.
      if (other_free && j < i) continue;
      collide(other, other_free ? other_body : nullptr);
    }
  }
}

// --- Pairs and events ---------------------------------------------------------------------

uint64_t PhysicsWorld::GroupOf(const Body& body) const {
  // Colliders with the same key are not tested against each other. Membership of a consist counts
  // before being carried, and a body with neither stands for itself.
  if (const RailConsist* consist = body.run_.consist.Get()) return KeyOf(consist->Id());
  if (const Body* carrier = body.run_.carrier.Get()) return KeyOf(carrier->Id());
  return KeyOf(body.Id());
}

void PhysicsWorld::TestPair(int p, int q) {
  const Proxy& a = proxies_[static_cast<size_t>(p)];
  const Proxy& b = proxies_[static_cast<size_t>(q)];
  // The cheap tests come first. Static colliders share group 0, so two of them do not form a pair.
  if (a.group == b.group || !a.bounds.Overlaps(b.bounds)) return;
  const bool trigger = a.trigger || b.trigger;
  // Triggers need a real overlap, while solid boxes count as touching within the skin.
  const bool touching =
      trigger ? BoxesOverlap(a.box, b.box) : BoxesTouch(a.box, b.box, kContactSkin_m, nullptr);
  if (!touching) return;
  if (!Live(a.collider.Get()) || !Live(b.collider.Get())) return;
  // The smaller key goes first, so a pair looks the same whichever side found it: keys 9 and 4 are
  // stored as 4 and 9. The merge in FindPairs depends on this.
  const bool ordered = a.key < b.key;
  touches_.push_back({ordered ? a.key : b.key, ordered ? b.key : a.key, ordered ? p : q,
                      ordered ? q : p, trigger});
}

void PhysicsWorld::Refresh(int index, bool regroup) {
  Proxy& proxy = proxies_[static_cast<size_t>(index)];
  const Collider* collider = proxy.collider.Get();
  if (!collider) return;
  const uint64_t version = collider->Object().WorldVersion();
  if (version == proxy.version && !regroup) return;
  const Body* body = proxy.body.Get();
  if (!body) return;
  const uint64_t group = GroupOf(*body);
  // Even when groups changed somewhere, a collider with the same version and the same group has
  // nothing to update.
  if (version == proxy.version && group == proxy.group) return;
  Wake(index);  // out of the grid while its filed bounds still hold
  proxy.box = collider->WorldBox();
  proxy.bounds = proxy.box.Bounds();
  proxy.group = group;
  proxy.version = version;
  collider->Object().WatchMoves(this);
  MarkMoved(index);
}

void PhysicsWorld::UpdateDynamicBoxes() {
  // A sleeping collider wakes when its object tells it moved; only a change of groups, which
  // moves nothing, looks at them all.
  TakeWoken();
  // A new group can start or end contacts without any movement, so in that case the sleeping
  // colliders are compared too.
  const bool regroup = groups_version_ != grouped_version_;
  grouped_version_ = groups_version_;
  if (regroup) {
    for (int index : dynamic_)
      Refresh(index, true);
  } else {
    for (size_t i = 0; i < awake_.size(); ++i)
      Refresh(awake_[i], false);
  }
  // What did not move sleeps, watched from where it stands.
  std::erase_if(awake_, [&](int index) {
    Proxy& proxy = proxies_[static_cast<size_t>(index)];
    // Anything filed or refreshed since the last FindPairs stays awake; the rest goes into the
    // grid with bounds that are still current.
    if (proxy.moved) return false;
    proxy.awake = false;
    grid_.Insert(index, proxy.bounds);
    proxy.in_grid = true;
    if (const Collider* collider = proxy.collider.Get()) collider->Object().WatchMoves(this);
    return true;
  });
}

// Sort and sweep over the colliders that moved: after sorting by the low end along one axis, a
// box can only overlap the boxes after it whose low end lies before its high end. The order is
// last step's, less what stopped and with what started, so an insertion sort is about a pass.
void PhysicsWorld::SweepMoved() {
  // Drops what has stopped but keeps the order of the rest, which is what makes the insertion sort
  // below cheap.
  std::erase_if(sweep_, [&](int index) {
    Proxy& proxy = proxies_[static_cast<size_t>(index)];
    if (proxy.moved && proxy.dynamic) return false;
    proxy.in_sweep = false;
    return true;
  });
  for (int index : moved_) {
    Proxy& proxy = proxies_[static_cast<size_t>(index)];
    if (!proxy.dynamic || proxy.in_sweep) continue;
    proxy.in_sweep = true;
    sweep_.push_back(index);
  }
  if (sweep_.size() < 2) return;
  Vec3 low(std::numeric_limits<float>::max());
  Vec3 high(std::numeric_limits<float>::lowest());
  for (int index : sweep_) {
    const Aabb& bounds = proxies_[static_cast<size_t>(index)].bounds;
    low = glm::min(low, bounds.min);
    high = glm::max(high, bounds.max);
  }
  // Sorts along whichever level axis the colliders are spread over more widely, as fewer of them
  // overlap there by chance.
  const int axis = high.z - low.z > high.x - low.x ? 2 : 0;
  auto lower = [&](int p, int q) {
    return proxies_[static_cast<size_t>(p)].bounds.min[axis] <
           proxies_[static_cast<size_t>(q)].bounds.min[axis];
  };
  // An order along the other axis is worthless here, so a change of axis takes a full sort.
  if (axis != sweep_axis_) {
    std::sort(sweep_.begin(), sweep_.end(), lower);
    sweep_axis_ = axis;
  } else {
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
      // The low ends are in order, so everything further on starts beyond this point as well. If a
      // runs from 0 to 4 and b starts at 5, a is finished.
      if (b.bounds.min[axis] > a.bounds.max[axis]) break;
      TestPair(sweep_[i], sweep_[j]);
    }
  }
}

// A pair where neither side moved since the last step still touches as it did. A collider only
// stops being live by being switched off, which removes it, or destroyed, which changes the
// tree version; only then are the resting pairs' colliders looked at.
bool PhysicsWorld::Resting(const Pair& pair, bool check_live) const {
  auto still = [&](int index, uint64_t key) {
    if (index < 0) return false;
    const Proxy& proxy = proxies_[static_cast<size_t>(index)];
    // The key must match because the slot may have been given to another collider since the pair
    // began.
    return proxy.used && proxy.key == key && !proxy.moved && !proxy.pending;
  };
  if (!still(pair.proxy_a, pair.first) || !still(pair.proxy_b, pair.second)) return false;
  return !check_live || (Live(pair.a.Get()) && Live(pair.b.Get()));
}

void PhysicsWorld::FindPairs() {
  touches_.clear();
  UpdateDynamicBoxes();
  // What moved meets the static and sleeping colliders in the grid; a static one filed in this
  // step meets the sleeping ones there (the moving ones find it themselves).
  for (int index : moved_) {
    const Proxy& proxy = proxies_[static_cast<size_t>(index)];
    if (proxy.dynamic) {
      // A moved collider has been taken out of the grid, so it meets neither itself nor the other
      // moved ones here; those are left to SweepMoved.
      grid_.Query(proxy.bounds, [&](int s) { TestPair(index, s); });
    } else if (proxy.in_grid) {
      grid_.Query(proxy.bounds, [&](int s) {
        if (proxies_[static_cast<size_t>(s)].dynamic) TestPair(index, s);
      });
    }
  }
  SweepMoved();
  // Both lists run in key order, which lets a single walk compare them. With old pairs (1,2) and
  // (3,4) and touches (1,2) and (2,5), the first carries on, (2,5) begins, and (3,4) is left over
  // to be kept or ended.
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
  // An earlier pair not found again is kept if it rests, else it ended.
  const uint64_t tree_version = SceneObject::TreeVersion();
  const bool check_live = tree_version != tree_version_;
  tree_version_ = tree_version;
  auto keep_or_end = [&](Pair& pair) {
    if (Resting(pair, check_live)) {
      next_pairs_.push_back(std::move(pair));
    } else if (pair.trigger) {
      events_.Push(EventOf(PhysicsEventKind::kTriggerExit, pair));
    }
  };
  for (const Touch& touch : touches_) {
    for (; old != pairs_.end() && before(*old, touch); ++old)
      keep_or_end(*old);
    if (old != pairs_.end() && same(*old, touch)) {
      // A pair that goes on is carried over unchanged and raises no event.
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
    pair.proxy_a = touch.proxy_a;
    pair.proxy_b = touch.proxy_b;
    pair.a = a.collider;
    pair.b = b.collider;
    // The receivers are fixed when the pair begins, so the exit goes to the same objects as the
    // enter even if the collider has changed bodies since.
    AddReceivers(a, pair.receivers_a);
    AddReceivers(b, pair.receivers_b);
    PhysicsEvent event =
        EventOf(pair.trigger ? PhysicsEventKind::kTriggerEnter : PhysicsEventKind::kContact, pair);
    if (!pair.trigger) {
      BoxManifold manifold;
      // TestPair asked for no manifold, so it is worked out here, once per new contact and not in
      // every step it lasts.
      BoxesTouch(a.box, b.box, kContactSkin_m, &manifold);
      event.points = std::move(manifold.points);
      event.normal = manifold.normal;
      // Free bodies recorded these velocities before the solvers ran, so the event carries the
      // speed of the hit and not what was left after it.
      event.relative_velocity = ImpactVelocity(a) - ImpactVelocity(b);
    }
    events_.Push(std::move(event));
  }
  for (; old != pairs_.end(); ++old)
    keep_or_end(*old);
  pairs_.swap(next_pairs_);
  // Cleared only now, because Resting reads the flags during the merge above.
  for (int index : moved_)
    proxies_[static_cast<size_t>(index)].moved = false;
  moved_.clear();
}

// Matches by key, and queues the exits rather than delivering them, so no hook runs while pairs_
// is being edited.
void PhysicsWorld::EndPairsOf(int index) {
  const uint64_t key = proxies_[static_cast<size_t>(index)].key;
  std::erase_if(pairs_, [&](const Pair& pair) {
    if (pair.first != key && pair.second != key) return false;
    if (pair.trigger) events_.Push(EventOf(PhysicsEventKind::kTriggerExit, pair));
    return true;
  });
}

// Copies the handles and receivers; the contact fields keep their defaults, and FindPairs fills
// them in for solid pairs.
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
  // Left empty when the body sits on the collider's own object, which is already the first
  // receiver.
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
  // The grid then holds only resting boxes, filed where they stand.
  TakeWoken();
  struct Swept {
    OrientedBox box;
    Aabb bounds;  // a mover's over the whole move
  };
  std::vector<Swept> moving;
  std::vector<Swept> others;  // solid boxes of other groups awake now
  // Starts inside out, so that the first merge simply yields the mover's own bounds.
  Aabb reach_all{Vec3(std::numeric_limits<float>::max()),
                 Vec3(std::numeric_limits<float>::lowest())};
  for (const Body* body : movers) {
    for (int index : body->run_.proxies) {
      const Proxy& proxy = proxies_[static_cast<size_t>(index)];
      const Collider* collider = proxy.collider.Get();
      if (proxy.trigger || proxy.body.Get() != body || !Live(collider)) continue;
      const OrientedBox box = collider->WorldBox();
      // The bounds at the start and at the end joined together; as the move is straight and
      // without turning, they enclose everything in between.
      const Aabb swept = box.Bounds().Merged(box.Moved(direction * distance_m).Bounds());
      moving.push_back({box, swept});
      reach_all = reach_all.Merged(swept);
    }
  }
  if (moving.empty()) return std::nullopt;
  // A box is read from its filing while its object has not moved since; else afresh.
  auto current = [&](const Proxy& proxy, const Collider& collider) {
    Swept box{proxy.box, proxy.bounds};
    if (collider.Object().WorldVersion() != proxy.version) {
      box.box = collider.WorldBox();
      box.bounds = box.box.Bounds();
    }
    return box;
  };
  auto other_group = [&](const Proxy& proxy) {
    const Body* body = proxy.body.Get();
    return body && GroupOf(*body) != own_group;
  };
  // Awake colliders are not in the grid, so they are gathered here, once for all movers, and cut
  // down to those the whole move could reach.
  for (int index : awake_) {
    const Proxy& proxy = proxies_[static_cast<size_t>(index)];
    const Collider* collider = proxy.collider.Get();
    if (proxy.trigger || !Live(collider) || !other_group(proxy)) continue;
    const Swept other = current(proxy, *collider);
    if (reach_all.Overlaps(other.bounds)) others.push_back(other);
  }
  std::optional<float> nearest;
  for (const Swept& mover : moving) {
    auto test = [&](const OrientedBox& other_box) {
      // Each hit shortens the sweep for the tests that follow: after one at 4 m of a 10 m move,
      // later boxes are tried over 4 m only. What remains at the end is the nearest.
      const float reach = nearest ? *nearest : distance_m;
      if (const auto s = SweepBox(mover.box, direction, reach, other_box, kSweepTolerance_m)) {
        nearest = *s;
      }
    };
    grid_.Query(mover.bounds, [&](int other_index) {
      const Proxy& other = proxies_[static_cast<size_t>(other_index)];
      const Collider* collider = other.collider.Get();
      if (other.trigger || other.track || !Live(collider)) return;
      // A static box belongs to no group and is an obstacle to any consist; a sleeping one is
      // tested only if it belongs to another group.
      if (!other.dynamic) {
        test(other.box);
      } else if (other_group(other)) {
        test(current(other, *collider).box);
      }
    });
    for (const Swept& other : others) {
      if (mover.bounds.Overlaps(other.bounds)) test(other.box);
    }
  }
  return nearest;
}

std::optional<RayHit> PhysicsWorld::Raycast(const Ray& ray, float max_distance_m,
                                            uint32_t layer_mask, bool include_triggers) {
  // Files pending colliders first, so that one added since the last step can already be hit.
  Sync();
  Ray unit = ray;
  const float length = glm::length(ray.direction);
  // A ray without direction hits nothing, and dividing by its length would spoil the numbers
  // below.
  if (length <= 0.0f) return std::nullopt;
  unit.direction /= length;
  std::optional<RayHit> best;
  for (const Proxy& proxy : proxies_) {
    if (!proxy.used || proxy.track || (proxy.trigger && !include_triggers)) continue;
    Collider* collider = proxy.collider.Get();
    if (!Live(collider)) continue;
    // The layer is the number of a bit in the mask: layer 3 is tested with 8.
    if ((layer_mask & (1u << collider->Object().Layer())) == 0) continue;
    // A moving collider may have moved since it was filed, so its box is built afresh.
    const OrientedBox box = proxy.dynamic ? collider->WorldBox() : proxy.box;
    // The best distance so far becomes the new limit. At equal distances the collider found first
    // is kept.
    const auto hit = RayBox(unit, box, best ? best->distance_m : max_distance_m);
    if (!hit || (best && hit->distance_m >= best->distance_m)) continue;
    best = RayHit{collider, &collider->Object(), unit.origin + unit.direction * hit->distance_m,
                  hit->normal, hit->distance_m};
  }
  return best;
}

}  // namespace sw
