/*
 * Runs tweens from creation to recycling. The factory methods fill a waiting slot through Make;
 * Advance counts down delays, lets Begin read the starting value and replace conflicting tweens,
 * then sends running ones through Step, Wrap and Move, which applies the value and calls back.
 * Discard ends a tween at once but leaves its data in the slot, and Compact recycles the slot at
 * the end of Advance. Callbacks may therefore make or kill tweens at almost any point, and the
 * code checks state and target again after them. Handles name a slot and a generation, so an old
 * handle finds nothing once its tween has ended.
 */
#include "platform/tween/tween_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace sw {

// Selects the property group in Make, the starting value in Begin and the setter in Apply; a new
// kind needs a case in all three.
enum class TweenSystem::Kind : uint8_t {
  kPosition,
  kLocalPosition,
  kRotation,
  kLocalRotation,
  kRotateBy,
  kScale,
  kColor,
  kAlpha,
  kValue,
  kPath,
};

namespace {

// Properties a tween drives; two tweens of one object (and graphic) that share one conflict.
enum Group : uint8_t {
  // Bits, so one tween can hold several: a path that also turns its object has 1 | 2 = 3 and
  // conflicts with a rotation tween, as 3 & 2 is not 0.
  kGroupPosition = 1,
  kGroupRotation = 2,
  kGroupScale = 4,
  kGroupColor = 8,
};

Quat Slerp(Quat from, Quat to, float fraction) {
  // Ease returns exactly 0 and 1 at the ends, so these comparisons hit there and the object lands
  // on the given rotation without rounding error.
  if (fraction == 0.0f) return from;
  if (fraction == 1.0f) return to;
  return glm::slerp(from, to, fraction);  // the shorter way; extrapolates for overshoots
}

// Takes the locked axes from `kept` and the others from `value`; ApplyPath uses it for positions,
// directions and Euler angles alike.
Vec3 Locked(Vec3 value, Vec3 kept, const AxisLock& lock) {
  if (lock.x) value.x = kept.x;
  if (lock.y) value.y = kept.y;
  if (lock.z) value.z = kept.z;
  return value;
}

uint64_t ObjectKey(SlotId id) {
  // Index in the high half, generation in the low: index 3, generation 2 gives 3 * 2^32 + 2. An
  // object that reuses an index thus gets a list of its own.
  return static_cast<uint64_t>(id.index) << 32 | id.generation;
}

TweenColorTarget* ColorTarget(Component* component) {
  // A cast across to a sibling base, which needs the run-time type; null if the component is gone
  // or has no colour.
  return dynamic_cast<TweenColorTarget*>(component);
}

}  // namespace

// One slot's contents. Slots are allocated singly, so a reference stays good when a callback makes
// tweens and the slot list grows.
struct TweenSystem::Tween {
  // A slot goes from free to waiting to running to dead and back to free; a tween killed during
  // its delay skips running. Dead slots keep their data until Compact.
  enum class State : uint8_t { kFree, kWaiting, kRunning, kDead };

  bool Live() const { return state == State::kWaiting || state == State::kRunning; }

  uint32_t slot = 0;
  // Raised when a tween ends, which makes its handles stale. It starts at 1 and skips 0 when it
  // wraps.
  uint32_t generation = 1;
  State state = State::kFree;
  Kind kind = Kind::kValue;
  uint8_t groups = 0;
  bool paused = false;
  bool backward = false;  // in a backward ping-pong leg
  bool fresh = false;     // started in this frame's advance and not yet moved
  Ref<SceneObject> object;
  Ref<Component> graphic;
  TweenOptions options;
  TweenCallback on_value;
  float delay_left_s = 0.0f;
  float elapsed_s = 0.0f;  // within the current play
  // Counts finished plays of a looping tween, excluding the current one.
  int64_t plays_done = 0;
  // Positions, scales, colours, rotation amounts, values (in x), a path's starting position.
  Vec4 from{0.0f};
  Vec4 to{0.0f};
  Quat rotation_from{1.0f, 0.0f, 0.0f, 0.0f};
  Quat rotation_to{1.0f, 0.0f, 0.0f, 0.0f};
  TweenPath path;
  PathOptions path_options;
  // Arc lengths along the path; the end is smaller than the start when a part is followed
  // backwards.
  float path_from_m = 0.0f;
  float path_to_m = 0.0f;
  // The object's angles when a path tween began, which locked rotation axes keep.
  Vec3 start_euler_deg{0.0f};
};

// Handles.

TweenSystem* TweenHandle::System() const {
  // Looked up by id at each use, so a handle may outlive the system and then merely counts as
  // inactive.
  return static_cast<TweenSystem*>(Tracked::Resolve(system_));
}

TweenSystem::Tween* TweenHandle::Resolve() const {
  TweenSystem* system = System();
  return system ? system->Find(*this) : nullptr;
}

bool TweenHandle::IsActive() const {
  return Resolve();
}

bool TweenHandle::IsPaused() const {
  const TweenSystem::Tween* tween = Resolve();
  return tween && tween->paused;
}

void TweenHandle::Pause() const {
  // Also stops the countdown of a delay, since Advance passes over paused tweens that are still
  // waiting.
  if (TweenSystem::Tween* tween = Resolve()) tween->paused = true;
}

void TweenHandle::Play() const {
  if (TweenSystem::Tween* tween = Resolve()) tween->paused = false;
}

void TweenHandle::Kill(bool complete) const {
  TweenSystem::Tween* tween = Resolve();
  if (!tween) return;
  if (complete) {
    // System() cannot be null here, because the tween was just found through it.
    System()->Complete(*tween);
  } else {
    System()->Discard(*tween);
  }
}

void TweenHandle::SetTimeScale(float scale) const {
  // Negative scales become 0, so a tween can be held still but its time never runs backwards.
  if (TweenSystem::Tween* tween = Resolve()) tween->options.time_scale = std::max(scale, 0.0f);
}

WaitFor WaitTween(TweenHandle tween) {
  // Ends on completion and on a kill alike, and also when the system itself is gone. The handle is
  // copied into the condition, so the caller need not keep it.
  return WaitUntil([tween] { return !tween.IsActive(); });
}

// Making tweens.

TweenSystem::TweenSystem() = default;
// Defined here because destroying the slots needs the complete Tween type.
TweenSystem::~TweenSystem() = default;

// Claims a slot and registers the tween as waiting; nothing moves and no start value is read
// before it begins. Returns null for a destroyed object, so callers test the result before filling
// in the target, and HandleOf turns null into an inactive handle.
TweenSystem::Tween* TweenSystem::Make(SceneObject& object, Kind kind, TweenOptions options) {
  if (object.IsDestroyed()) return nullptr;
  options.on_start.Check(object, "on_start");
  options.on_update.Check(object, "on_update");
  options.on_complete.Check(object, "on_complete");
  uint32_t slot;
  // Slots on the free list were reset by Compact and kept their generation, so handles to earlier
  // tweens in them stay stale.
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.push_back(std::make_unique<Tween>());
    slots_.back()->slot = slot;
  }
  Tween& t = *slots_[slot];
  t.state = Tween::State::kWaiting;
  t.kind = kind;
  switch (kind) {
    case Kind::kPosition:
    case Kind::kLocalPosition:
    case Kind::kPath:
      t.groups = kGroupPosition;
      break;
    case Kind::kRotation:
    case Kind::kLocalRotation:
    case Kind::kRotateBy:
      t.groups = kGroupRotation;
      break;
    case Kind::kScale:
      t.groups = kGroupScale;
      break;
    case Kind::kColor:
    case Kind::kAlpha:
      t.groups = kGroupColor;
      break;
    case Kind::kValue:
      t.groups = 0;
      break;
  }
  t.object = &object;
  // Negative settings are raised to 0. A duration of 0 means the tween jumps to its end on its
  // first step.
  options.duration_s = std::max(options.duration_s, 0.0f);
  options.loop_count = std::max(options.loop_count, 0);
  options.time_scale = std::max(options.time_scale, 0.0f);
  t.delay_left_s = std::max(options.delay_s, 0.0f);
  t.options = std::move(options);
  // Kept in order of creation, which is also the order in which tweens start and move within a
  // frame.
  order_.push_back(slot);
  // Discard later looks for this entry under the id held by the tween's Ref, so both must name the
  // same object.
  by_object_[ObjectKey(object.Id())].push_back(slot);
  ++waiting_;
  return &t;
}

TweenHandle TweenSystem::HandleOf(const Tween* tween) const {
  TweenHandle handle;
  if (!tween) return handle;
  handle.system_ = Id();
  handle.slot_ = tween->slot;
  handle.generation_ = tween->generation;
  return handle;
}

TweenSystem::Tween* TweenSystem::Find(const TweenHandle& handle) const {
  if (handle.slot_ >= slots_.size()) return nullptr;
  Tween& tween = *slots_[handle.slot_];
  // The generation rules out a later tween in the same slot, and Live a slot that holds none.
  return tween.generation == handle.generation_ && tween.Live() ? &tween : nullptr;
}

TweenHandle TweenSystem::MoveTo(SceneObject& object, Vec3 position, TweenOptions options) {
  Tween* t = Make(object, Kind::kPosition, std::move(options));
  if (t) t->to = Vec4(position, 0.0f);
  return HandleOf(t);
}

TweenHandle TweenSystem::MoveToLocal(SceneObject& object, Vec3 position, TweenOptions options) {
  Tween* t = Make(object, Kind::kLocalPosition, std::move(options));
  if (t) t->to = Vec4(position, 0.0f);
  return HandleOf(t);
}

TweenHandle TweenSystem::RotateTo(SceneObject& object, Vec3 euler_deg, TweenOptions options) {
  return RotateTo(object, EulerDegrees(euler_deg), std::move(options));
}

TweenHandle TweenSystem::RotateTo(SceneObject& object, Quat rotation, TweenOptions options) {
  Tween* t = Make(object, Kind::kRotation, std::move(options));
  // Interpolation expects unit quaternions, so the target is normalised once here.
  if (t) t->rotation_to = glm::normalize(rotation);
  return HandleOf(t);
}

TweenHandle TweenSystem::RotateToLocal(SceneObject& object, Vec3 euler_deg, TweenOptions options) {
  return RotateToLocal(object, EulerDegrees(euler_deg), std::move(options));
}

TweenHandle TweenSystem::RotateToLocal(SceneObject& object, Quat rotation, TweenOptions options) {
  Tween* t = Make(object, Kind::kLocalRotation, std::move(options));
  if (t) t->rotation_to = glm::normalize(rotation);
  return HandleOf(t);
}

TweenHandle TweenSystem::RotateBy(SceneObject& object, Vec3 amount_deg, TweenOptions options) {
  Tween* t = Make(object, Kind::kRotateBy, std::move(options));
  // Kept as angles rather than a quaternion, so that amounts beyond half a turn survive.
  if (t) t->to = Vec4(amount_deg, 0.0f);
  return HandleOf(t);
}

TweenHandle TweenSystem::ScaleTo(SceneObject& object, Vec3 scale, TweenOptions options) {
  Tween* t = Make(object, Kind::kScale, std::move(options));
  if (t) t->to = Vec4(scale, 0.0f);
  return HandleOf(t);
}

TweenSystem::Tween* TweenSystem::MakeColor(TweenColorTarget& graphic, Kind kind, Vec4 to,
                                           TweenOptions options) {
  // The colour interface knows nothing of objects, so the component behind it supplies the one
  // that owns the tween.
  auto* component = dynamic_cast<Component*>(&graphic);
  if (!component) {
    ReportProgrammingError("TweenSystem: a colour tween's graphic is not a component");
    return nullptr;
  }
  Tween* t = Make(component->Object(), kind, std::move(options));
  if (t) {
    t->graphic = component;
    t->to = to;
  }
  return t;
}

TweenHandle TweenSystem::ColorTo(TweenColorTarget& graphic, Vec4 color, TweenOptions options) {
  return HandleOf(MakeColor(graphic, Kind::kColor, color, std::move(options)));
}

TweenHandle TweenSystem::FadeTo(TweenColorTarget& graphic, float alpha, TweenOptions options) {
  // Alpha fills all four parts, but Apply uses only the fourth.
  return HandleOf(MakeColor(graphic, Kind::kAlpha, Vec4(alpha), std::move(options)));
}

TweenHandle TweenSystem::ColorTo(SceneObject& object, Vec4 color, TweenOptions options) {
  TweenColorTarget* graphic = GraphicOf(object);
  return graphic ? ColorTo(*graphic, color, std::move(options)) : TweenHandle();
}

TweenHandle TweenSystem::FadeTo(SceneObject& object, float alpha, TweenOptions options) {
  TweenColorTarget* graphic = GraphicOf(object);
  return graphic ? FadeTo(*graphic, alpha, std::move(options)) : TweenHandle();
}

TweenColorTarget* TweenSystem::GraphicOf(SceneObject& object) {
  TweenColorTarget* graphic = object.GetComponent<TweenColorTarget>();
  if (!graphic) {
    LogWarning("TweenSystem: \"" + object.Name() + "\" has no graphic with a colour to tween");
  }
  return graphic;
}

TweenHandle TweenSystem::ValueTo(SceneObject& owner, float from, float to, TweenCallback on_value,
                                 TweenOptions options) {
  // The value callback is not part of the options, so Make does not check it.
  on_value.Check(owner, "on_value");
  Tween* t = Make(owner, Kind::kValue, std::move(options));
  if (t) {
    t->on_value = std::move(on_value);
    t->from = Vec4(from);
    t->to = Vec4(to);
  }
  return HandleOf(t);
}

TweenHandle TweenSystem::MoveAlongPath(SceneObject& object, TweenPath path,
                                       PathOptions path_options, TweenOptions options) {
  // The path and its range are checked before Make, so a refused call takes no slot and disturbs
  // no other tween.
  const size_t count = path.PointCount();
  if (count < 2) {
    LogError("TweenSystem::MoveAlongPath: a path needs two points or more; \"" + object.Name() +
             "\" stays where it is");
    return {};
  }
  // A closed path has one more place to stop: with 4 points, index 4 is the first point again
  // after a full loop, whereas an open path ends at index 3.
  const long last = static_cast<long>(path.Closed() ? count : count - 1);
  const long from = path_options.from_point;
  // A negative end point stands for the end of the path.
  const long to = path_options.to_point < 0 ? last : path_options.to_point;
  if (from < 0 || from > last || to > last) {
    LogError("TweenSystem::MoveAlongPath: part " + std::to_string(from) + " to " +
             std::to_string(path_options.to_point) + " lies outside the path of " +
             std::to_string(count) + " points; \"" + object.Name() + "\" stays where it is");
    return {};
  }
  const float from_m = path.DistanceAtPoint(static_cast<size_t>(from));
  const float to_m = path.DistanceAtPoint(static_cast<size_t>(to));
  // A speed overrides both duration and ease: 10 m at 2.5 m/s takes 4 s, and linear easing keeps
  // the pace even.
  if (path_options.speed_mps > 0.0f) {
    options.duration_s = std::abs(to_m - from_m) / path_options.speed_mps;
    options.ease = EaseType::kLinear;
  }
  Tween* t = Make(object, Kind::kPath, std::move(options));
  if (!t) return {};
  // Turning the object claims its rotation too, so this tween and a rotation tween replace one
  // another.
  if (path_options.orient_to_path) t->groups |= kGroupRotation;
  t->path = std::move(path);
  t->path_options = path_options;
  t->path_from_m = from_m;
  t->path_to_m = to_m;
  return HandleOf(t);
}

// Per object.

template <class Visit>
void TweenSystem::ForEachOf(const SceneObject& object, Visit visit) {
  const auto it = by_object_.find(ObjectKey(object.Id()));
  if (it == by_object_.end()) return;
  // A callback may make or kill tweens of this object: visit those there now that still live.
  std::vector<std::pair<uint32_t, uint32_t>> visits;
  for (const uint32_t slot : it->second)
    visits.emplace_back(slot, slots_[slot]->generation);
  for (const auto& [slot, generation] : visits) {
    Tween& tween = *slots_[slot];
    // The generation was noted before any callback ran; it differs if an earlier visit ended this
    // tween, even if the slot has been taken again.
    if (tween.generation == generation && tween.Live()) visit(tween);
  }
}

void TweenSystem::KillTweens(const SceneObject& object, bool complete) {
  ForEachOf(object, [&](Tween& tween) {
    if (complete) {
      Complete(tween);
    } else {
      Discard(tween);
    }
  });
}

void TweenSystem::PauseTweens(const SceneObject& object) {
  ForEachOf(object, [](Tween& tween) { tween.paused = true; });
}

void TweenSystem::PlayTweens(const SceneObject& object) {
  ForEachOf(object, [](Tween& tween) { tween.paused = false; });
}

size_t TweenSystem::Count() const {
  // Ended tweens stay in the order list until Compact, so they are left out of the count here.
  return static_cast<size_t>(std::count_if(order_.begin(), order_.end(),
                                           [&](uint32_t slot) { return slots_[slot]->Live(); }));
}

size_t TweenSystem::Count(const SceneObject& object) const {
  const auto it = by_object_.find(ObjectKey(object.Id()));
  // No such test is needed per object, because Discard removes a tween from this list at once.
  return it == by_object_.end() ? 0 : it->second.size();
}

// Running.

void TweenSystem::Advance(float delta_s, float unscaled_delta_s) {
  // A nested call would compact the order list while the outer loops still index into it.
  if (advancing_) {
    ReportProgrammingError("TweenSystem::Advance: called again from inside a tween callback");
    return;
  }
  advancing_ = true;
  // Clears the flag on any way out, including an exception from a callback.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{advancing_};
  auto delta = [&](const Tween& tween) {
    return (tween.options.ignore_time_scale ? unscaled_delta_s : delta_s) *
           tween.options.time_scale;
  };
  // Tweens made by callbacks in this frame are appended beyond this count and wait for the next
  // Advance. Nothing is removed before Compact, so the indices hold.
  const size_t count = order_.size();
  // Tweens whose delay runs out start first, so each reads its starting value, and replaces
  // what it replaces, before anything moves in this frame.
  for (size_t i = 0; i < count && waiting_ > 0; ++i) {
    Tween& tween = *slots_[order_[i]];
    if (tween.state != Tween::State::kWaiting || tween.paused) continue;
    SceneObject* object = Target(tween);
    if (!object) {
      Discard(tween);
      continue;
    }
    tween.delay_left_s -= delta(tween);
    if (tween.delay_left_s > 0.0f) continue;
    // With 0.1 s of delay left and a frame of 0.25 s, the play starts 0.15 s in.
    tween.elapsed_s = -tween.delay_left_s;  // the rest of the frame goes to the first play
    tween.delay_left_s = 0.0f;
    tween.fresh = true;
    Begin(tween, *object);
  }
  for (size_t i = 0; i < count; ++i) {
    Tween& tween = *slots_[order_[i]];
    // A fresh tween takes its first step even if its on_start paused it. Its share of the frame is
    // already in elapsed_s, so it gets no further time.
    if (tween.state != Tween::State::kRunning || (tween.paused && !tween.fresh)) continue;
    Step(tween, tween.fresh ? 0.0f : delta(tween));
  }
  Compact();
}

SceneObject* TweenSystem::Target(const Tween& tween) const {
  SceneObject* object = tween.object.Get();
  if (!object || object->IsDestroyed()) return nullptr;
  // A colour tween also ends when its graphic is gone, even if the object remains. Begin and Apply
  // rely on this and use the graphic without a null test.
  if ((tween.groups & kGroupColor) && !tween.graphic) return nullptr;
  return object;
}

// Reads the starting value when the delay is over, not when the tween was made, so it continues
// from wherever the object is by then. The caller must have checked the target.
void TweenSystem::Begin(Tween& tween, SceneObject& object) {
  switch (tween.kind) {
    case Kind::kPosition:
      tween.from = Vec4(object.Position(), 0.0f);
      break;
    case Kind::kLocalPosition:
    case Kind::kScale:
      tween.from =
          Vec4(tween.kind == Kind::kScale ? object.LocalScale() : object.LocalPosition(), 0.0f);
      break;
    case Kind::kRotation:
      tween.rotation_from = object.Rotation();
      break;
    case Kind::kLocalRotation:
    case Kind::kRotateBy:
      tween.rotation_from = object.LocalRotation();
      break;
    case Kind::kColor:
    case Kind::kAlpha:
      tween.from = ColorTarget(tween.graphic.Get())->TweenColor();
      // Spreads alpha over all parts, to match the target FadeTo stores.
      if (tween.kind == Kind::kAlpha) tween.from = Vec4(tween.from.a);
      break;
    case Kind::kValue:
      break;
    case Kind::kPath: {
      const bool local = tween.path_options.local;
      tween.from = Vec4(local ? object.LocalPosition() : object.Position(), 0.0f);
      tween.start_euler_deg = ToEulerDegrees(local ? object.LocalRotation() : object.Rotation());
      break;
    }
  }
  // The tween that starts last wins. Running tweens of the same object and graphic that share a
  // property are dropped without on_complete; waiting ones stay and will replace this one when
  // they start. Value tweens have no group and take no part.
  if (tween.groups != 0) {
    replaced_.clear();
    for (const uint32_t slot : by_object_[ObjectKey(tween.object.Id())]) {
      const Tween& other = *slots_[slot];
      if (&other != &tween && other.state == Tween::State::kRunning &&
          (other.groups & tween.groups) && other.graphic.Id() == tween.graphic.Id()) {
        replaced_.push_back(slot);
      }
    }
    // Done in a second pass because Discard edits the list searched above.
    for (const uint32_t slot : replaced_)
      Discard(*slots_[slot]);
  }
  // State and count change before on_start runs; otherwise a callback that kills this tween would
  // have it counted as waiting and leave the count wrong.
  tween.state = Tween::State::kRunning;
  --waiting_;
  tween.options.on_start.Call(object, ValueOf(tween, 0.0f));
}

void TweenSystem::Step(Tween& tween, float delta_s) {
  tween.fresh = false;
  SceneObject* object = Target(tween);
  // The object may have gone since the last frame, or through another tween's callback in this
  // one.
  if (!object) return Discard(tween);
  tween.elapsed_s += delta_s;
  Move(tween, *object, Wrap(tween));
}

// Moves the tween on by whole plays where its time has run past the end of one. True when the
// last play is over.
bool TweenSystem::Wrap(Tween& tween) {
  const TweenOptions& o = tween.options;
  const float duration_s = o.duration_s;
  if (duration_s > 0.0f && tween.elapsed_s < duration_s) return false;
  if (duration_s > 0.0f) {
    // More than one play can end in a long frame: 2.5 s into plays of 1 s gives 2 wraps and leaves
    // 0.5 s in the third.
    const auto wraps = static_cast<int64_t>(std::floor(tween.elapsed_s / duration_s));
    const int64_t plays = o.loop == LoopType::kNone ? 1 : o.loop_count;
    if (plays == kLoopForever || tween.plays_done + wraps < plays) {
      tween.plays_done += wraps;
      tween.elapsed_s -= static_cast<float>(wraps) * duration_s;
      // Two turns cancel out, so only an odd number of wraps changes direction.
      if (o.loop == LoopType::kPingPong && wraps % 2 == 1) tween.backward = !tween.backward;
      return false;
    }
  }
  StandAtEnd(tween);  // an endless tween of no length ends at once
  return true;
}

// At the end of the last play, or of the current one when endless.
void TweenSystem::StandAtEnd(Tween& tween) {
  const TweenOptions& o = tween.options;
  const int64_t plays = o.loop == LoopType::kNone ? 1 : o.loop_count;
  const int64_t left =
      plays == kLoopForever ? 0 : std::max<int64_t>(plays - 1 - tween.plays_done, 0);
  // Skips the remaining plays but keeps their effect on direction. With 4 ping-pong plays and none
  // done, 3 are left, so a forward leg becomes backward and the tween ends at its starting value.
  if (o.loop == LoopType::kPingPong && left % 2 == 1) tween.backward = !tween.backward;
  tween.plays_done += left;
  tween.elapsed_s = o.duration_s;
}

// Jumps to the final value and runs the callbacks on the way, including on_start for a tween still
// in its delay. Pausing does not prevent it.
void TweenSystem::Complete(Tween& tween) {
  SceneObject* object = Target(tween);
  if (!object) return Discard(tween);
  if (tween.state == Tween::State::kWaiting) {
    Begin(tween, *object);
    // on_start may have killed or completed this tween, or destroyed its object, so both are
    // looked at again before moving.
    if (tween.state != Tween::State::kRunning) return;
    if (!(object = Target(tween))) return Discard(tween);
  }
  StandAtEnd(tween);
  Move(tween, *object, true);
}

// Applies the value at the tween's time and calls back; ends the tween after its `last` move.
void TweenSystem::Move(Tween& tween, SceneObject& object, bool last) {
  const float duration_s = tween.options.duration_s;
  // A tween without length stands at its end, which also avoids dividing by 0.
  const float u = duration_s > 0.0f ? std::min(tween.elapsed_s / duration_s, 1.0f) : 1.0f;
  // A backward leg runs the same curve in reverse time, so easing in becomes easing out on the way
  // back.
  const float fraction = Ease(tween.options.ease, tween.backward ? 1.0f - u : u);
  Apply(tween, object, fraction);
  const float value = ValueOf(tween, fraction);
  tween.on_value.Call(object, value);
  // A callback may have ended the tween; carrying on would call on_update or on_complete for a
  // tween already over.
  if (tween.state != Tween::State::kRunning) return;
  if (SceneObject* target = Target(tween)) tween.options.on_update.Call(*target, value);
  if (!last || tween.state != Tween::State::kRunning) return;
  // Ended before on_complete runs, so the handle is already inactive inside the callback and a new
  // tween can follow at once. The callback itself stays alive, because the slot is not cleared
  // until Compact.
  Discard(tween);
  if (SceneObject* target = Target(tween)) tween.options.on_complete.Call(*target, value);
}

void TweenSystem::Apply(Tween& tween, SceneObject& object, float fraction) {
  const Vec3 from(tween.from);
  const Vec3 to(tween.to);
  switch (tween.kind) {
    case Kind::kPosition:
      object.SetPosition(glm::mix(from, to, fraction));
      break;
    case Kind::kLocalPosition:
      object.SetLocalPosition(glm::mix(from, to, fraction));
      break;
    case Kind::kRotation:
      object.SetRotation(Slerp(tween.rotation_from, tween.rotation_to, fraction));
      break;
    case Kind::kLocalRotation:
      object.SetLocalRotation(Slerp(tween.rotation_from, tween.rotation_to, fraction));
      break;
    case Kind::kRotateBy:
      // Scales the angles before making the rotation, so full turns count: 720 degrees at fraction
      // 0.5 is one whole turn, where interpolating between two rotations would take the shorter
      // way. The product turns about the object's own starting axes.
      object.SetLocalRotation(tween.rotation_from * EulerDegrees(to * fraction));
      break;
    case Kind::kScale:
      object.SetLocalScale(glm::mix(from, to, fraction));
      break;
    case Kind::kColor:
    case Kind::kAlpha: {
      TweenColorTarget* graphic = ColorTarget(tween.graphic.Get());
      Vec4 color = glm::mix(tween.from, tween.to, fraction);
      // A fade takes the graphic's present colour each time, so changes others make to it during
      // the fade are kept.
      if (tween.kind == Kind::kAlpha) color = Vec4(Vec3(graphic->TweenColor()), color.a);
      // Back, elastic and spring curves overshoot, which would otherwise push a part outside 0..1.
      graphic->SetTweenColor(glm::clamp(color, 0.0f, 1.0f));
      break;
    }
    case Kind::kValue:
      break;
    case Kind::kPath:
      ApplyPath(tween, object, fraction);
      break;
  }
}

void TweenSystem::ApplyPath(const Tween& tween, SceneObject& object, float fraction) {
  const PathOptions& o = tween.path_options;
  // An overshooting ease may go past either end; PointAt then clamps on an open path and wraps on
  // a closed one.
  const float along_m = glm::mix(tween.path_from_m, tween.path_to_m, fraction);
  const Vec3 position = Locked(tween.path.PointAt(along_m), Vec3(tween.from), o.lock_position);
  if (o.local) {
    object.SetLocalPosition(position);
  } else {
    object.SetPosition(position);
  }
  if (!o.orient_to_path) return;
  // Face the way the object travels: backwards on a backward leg or a backward part.
  const bool reverse = (tween.path_to_m < tween.path_from_m) != tween.backward;
  // The look-ahead is a share of the whole path: 0.01 of 50 m looks 0.5 m ahead. At least 1 mm is
  // used, so there is a direction even at a share of 0.
  const float ahead_m = std::max(o.look_ahead * tween.path.Length(), 1e-3f);
  // Locked position axes do not move, so the object does not look along them either.
  const Vec3 chord = Locked(tween.path.ChordAt(along_m, reverse ? -ahead_m : ahead_m), Vec3(0.0f),
                            o.lock_position);
  const float length = glm::length(chord);
  // Without a measurable direction the object keeps its present rotation, and the division below
  // never sees 0.
  if (length < 1e-6f) return;
  const Vec3 direction = chord / length;
  // Covers straight down as well, within about 0.8 degrees; the look rotation needs a direction
  // that is not parallel to up.
  if (std::abs(glm::dot(direction, kUp)) > 0.9999f) return;  // straight up: no heading
  Quat facing = glm::quatLookAtLH(direction, kUp);
  if (o.lock_rotation.x || o.lock_rotation.y || o.lock_rotation.z) {
    facing = EulerDegrees(Locked(ToEulerDegrees(facing), tween.start_euler_deg, o.lock_rotation));
  }
  if (o.local) {
    object.SetLocalRotation(facing);
  } else {
    object.SetRotation(facing);
  }
}

float TweenSystem::ValueOf(const Tween& tween, float fraction) const {
  // A value tween reports its number, such as 15 halfway from 10 to 20; the others report eased
  // progress.
  return tween.kind == Kind::kValue ? glm::mix(tween.from.x, tween.to.x, fraction) : fraction;
}

// Ends a tween without calling anything back. A second call does nothing, so callers need not know
// whether a callback got there first.
void TweenSystem::Discard(Tween& tween) {
  if (!tween.Live()) return;
  if (tween.state == Tween::State::kWaiting) --waiting_;
  const auto it = by_object_.find(ObjectKey(tween.object.Id()));
  // The entry exists for any live tween, since Make adds it and this is where it is removed.
  std::erase(it->second, tween.slot);
  if (it->second.empty()) by_object_.erase(it);
  tween.state = Tween::State::kDead;
  if (++tween.generation == 0) tween.generation = 1;
}

void TweenSystem::Compact() {
  dead_.clear();
  // Takes ended tweens out of the running order first, keeping the others in sequence, and resets
  // their slots afterwards, when the list is no longer being walked.
  std::erase_if(order_, [&](uint32_t slot) {
    if (slots_[slot]->Live()) return false;
    dead_.push_back(slot);
    return true;
  });
  // Resetting frees the callbacks, whose captures' destructors may make or kill tweens: the
  // slot joins the free list only once it is clean.
  for (const uint32_t slot : dead_) {
    Tween& tween = *slots_[slot];
    // Carried over the reset; starting again at 1 could make an old handle match a new tween.
    const uint32_t generation = tween.generation;
    tween = Tween{};
    tween.slot = slot;
    tween.generation = generation;
    free_.push_back(slot);
  }
}

}  // namespace sw
