#pragma once
// The physics of one engine: bodies, colliders, track and rail consists register here from
// their enable hooks. Step runs once per physics step, after the components' step hooks:
//   1. colliders enabled or changed since the last step are filed into the broadphase;
//   2. kinematic bodies get the velocity of their movement since the last step;
//   3. each rail consist drives, stops at buffers and track ends, and places its cars;
//   4. free bodies move under gravity, land on the ground and are kept out of the solid
//      colliders they hit (other free bodies give way by their mass, the rest do not);
//   5. accumulated forces and torques are cleared;
//   6. overlaps are found and compared with the last step's: trigger enter and exit (a
//      collider with a body against a trigger) and contact enter (two solid colliders, at least
//      one with a body; touching within kContactSkin_m counts);
//   7. the events are delivered, first those queued since the last step (a collider switched
//      off while inside a trigger gets its exit here; one destroyed gets it as it is removed).
// Colliders of one body, or of bodies of one consist, never meet. Track colliders take part in
// nothing but the track's solidity. Static colliders sit in a grid. A moving collider whose
// object did not move in a step goes to sleep in that grid too, and its object tells the world
// when it moves again; the colliders that moved are sorted and swept along the axis they spread
// over and look up the grid around them. Pairs where neither side moved are kept without a
// test, so what a step costs grows with what moves, not with the level's parked trains.
// Units: SI (m, s, kg, N, N m).

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/physics/box_geometry.h"
#include "platform/physics/physics_events.h"
#include "platform/physics/static_grid.h"
#include "platform/physics/track_index.h"

namespace sw {

class Clock;
class Body;
class Collider;
class RailConsist;
class TrackSegment;

inline constexpr uint32_t kAllLayers = 0xffffffffu;

struct PhysicsSettings {
  Vec3 gravity_mps2{0.0f, -9.81f, 0.0f};
  // Rolling resistance of a consist, as a fraction of its weight.
  float rolling_resistance = 0.001f;
  // Ground under a free body with no track within track_ground_radius_m.
  float ground_height_m = 0.0f;
  float track_ground_radius_m = 10.0f;
  float ground_friction = 0.6f;
  float ground_restitution = 0.2f;
};

struct RayHit {
  Collider* collider = nullptr;  // good until objects are removed at the end of the frame
  SceneObject* object = nullptr;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance_m = 0.0f;
};

class PhysicsWorld final : public MoveListener {
 public:
  // Boxes this close count as touching for contacts.
  static constexpr float kContactSkin_m = 0.01f;
  // A consist end that overlaps something by more than this is already past it.
  static constexpr float kSweepTolerance_m = 1e-3f;

  explicit PhysicsWorld(const Clock& clock);
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  ~PhysicsWorld();

  // Integrates one step of `step_s` seconds and reports trigger and contact events.
  void Step(float step_s);

  // The nearest enabled collider the ray enters within `max_distance_m` whose object's layer
  // is in `layer_mask`; triggers count unless `include_triggers` is false.
  std::optional<RayHit> Raycast(const Ray& ray, float max_distance_m,
                                uint32_t layer_mask = kAllLayers, bool include_triggers = true);

  PhysicsSettings& Settings() { return settings_; }
  const PhysicsSettings& Settings() const { return settings_; }
  // The nearest track point within `radius_m`.
  std::optional<TrackLocation> NearestTrack(Vec3 position, float radius_m);

  // The registered body a collider moves with: the first on its object or its parents.
  Body* BodyOf(const Collider& collider) const;

  // Component side: registration from enable and disable hooks, and changes.
  void AddBody(Body& body);
  void RemoveBody(Body& body);
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  // The collider's box or kind changed; `ends_pairs`: its current pairs end now.
  void RefileCollider(Collider& collider, bool ends_pairs);
  // The collider is about to be freed: deliver or drop the events still naming it.
  void ForgetCollider(Collider& collider);
  void AddConsist(RailConsist& consist);
  void RemoveConsist(RailConsist& consist);
  void AddTrack(TrackSegment& segment);
  void RemoveTrack(TrackSegment& segment);
  void TrackChanged() { tracks_.MarkChanged(); }
  // A body joined or left a consist or a carrier, or turned kinematic or back, so what
  // colliders move with, and which bodies move on their own, may differ.
  void GroupsChanged() { ++groups_version_; }
  // A force or torque was added to `body`: it is spent and cleared in the next step.
  void NoteForce(Body& body);
  // A watched collider's object moved: its colliders leave the sleeping ones.
  void Moved(SceneObject& object) override;
  // Changes with every GroupsChanged, and when a body is registered or unregistered.
  uint64_t GroupsVersion() const { return groups_version_; }

  // Consist side: how far (m, up to distance_m) the colliders of `movers` can go along
  // `direction` before touching a solid collider that is not part of `consist`.
  std::optional<float> SweepBodies(const std::vector<Body*>& movers, Vec3 direction,
                                   float distance_m, const RailConsist& consist);

 private:
  struct Proxy {
    Ref<Collider> collider;
    Ref<Body> body;
    OrientedBox box;
    Aabb bounds;
    uint64_t key = 0;      // the collider's id, unique for its lifetime
    uint64_t group = 0;    // what it moves with (consist, carrier or body); 0 when static
    uint64_t version = 0;  // its object's world version when `box` was taken
    bool used = false;
    // Filed or moved since the last step (listed in moved_); a proxy that is not, static or
    // asleep, keeps the pairs it had with others that are not.
    bool moved = false;
    bool pending = false;
    bool in_grid = false;   // static, or dynamic and asleep
    bool dynamic = false;   // moves with a body
    bool awake = false;     // dynamic and listed in awake_
    bool woken = false;     // asleep but its object moved: listed in woken_
    bool in_sweep = false;  // listed in sweep_
    bool trigger = false;
    bool track = false;
  };
  // Two colliders found touching in this step, a before b by key.
  struct Touch {
    uint64_t first = 0;
    uint64_t second = 0;
    int proxy_a = -1;
    int proxy_b = -1;
    bool trigger = false;
    bool operator<(const Touch& other) const {
      return first != other.first ? first < other.first : second < other.second;
    }
  };
  // A pair touching since an earlier step, with the receivers told when it began.
  struct Pair {
    uint64_t first = 0;
    uint64_t second = 0;
    bool trigger = false;
    int proxy_a = -1;  // places in proxies_, good while their keys are first and second
    int proxy_b = -1;
    Ref<Collider> a;
    Ref<Collider> b;
    Ref<SceneObject> receivers_a[2];
    Ref<SceneObject> receivers_b[2];
  };

  void Sync();
  void File(int index);
  void Unfile(int index);
  void MarkMoved(int index);
  void Wake(int index);
  void TakeWoken();
  void Refresh(int index, bool regroup);
  void WatchOrForget(const Collider& collider, bool watch);
  void GatherLooseBodies();
  void ResolveBodiesUnder(SceneObject& object);
  void EndPairsOf(int index);
  void DeriveKinematic(Body& body, double now_s, float step_s);
  void StepBodies(float step_s);
  void StepBody(Body& body, float step_s);
  bool IsFree(const Body* body) const;
  void CollideFreeBodies();
  void CollideFreeBodiesOnce();
  void FindPairs();
  void UpdateDynamicBoxes();
  void SweepMoved();
  bool Resting(const Pair& pair, bool check_live) const;
  void TestPair(int p, int q);
  uint64_t GroupOf(const Body& body) const;
  static PhysicsEvent EventOf(PhysicsEventKind kind, const Pair& pair);
  void AddReceivers(const Proxy& proxy, Ref<SceneObject> (&receivers)[2]) const;
  std::vector<OrientedBox> BoxesOf(const Body& body) const;
  static Vec3 ImpactVelocity(const Proxy& proxy);

  const Clock* clock_;
  PhysicsSettings settings_;
  std::vector<Ref<Body>> bodies_;
  // Bodies not carried by a consist, and kinematic ones: what steps on its own. Taken afresh
  // when the groups change.
  std::vector<Ref<Body>> loose_;
  uint64_t loose_version_ = ~uint64_t{0};
  std::vector<Ref<Body>> forced_;  // bodies with forces to clear after the step
  std::vector<Ref<RailConsist>> consists_;
  std::vector<Proxy> proxies_;
  std::vector<int> free_proxies_;
  std::vector<int> pending_;
  std::vector<int> dynamic_;
  std::vector<int> awake_;  // dynamic proxies not asleep in the grid
  std::vector<int> woken_;  // asleep ones whose object has moved since
  std::vector<int> moved_;
  bool any_free_ = false;     // StepBodies moved a free body in this step
  std::vector<size_t> free_;  // places in dynamic_ of the free bodies' solid colliders this step
  // The dynamic proxies that moved, sorted along sweep_axis_ (x or z) at the last step.
  std::vector<int> sweep_;
  int sweep_axis_ = 0;
  uint64_t groups_version_ = 0;
  uint64_t tree_version_ = 0;     // SceneObject::TreeVersion at the last step's pairs
  uint64_t grouped_version_ = 0;  // groups_version_ when the proxies' groups were last taken
  StaticGrid grid_;
  TrackIndex tracks_;
  std::vector<Pair> pairs_;  // touching after the last step, by key
  std::vector<Pair> next_pairs_;
  std::vector<Touch> touches_;
  EventQueue events_;
};

}  // namespace sw
