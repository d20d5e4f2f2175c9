#pragma once
// Tweens. Each animates one property of one object over a duration, after a delay, with an
// easing curve and a loop style: world or local position, rotation, scale, a graphic's colour or
// opacity, a float handed to a callback, or a walk along a path.
//
//   engine.Tweens().MoveTo(door, {0, 2, 0}, {.duration_s = 0.5f, .ease = EaseType::kInOutSine,
//                                            .on_complete = "DoorOpened"});
//
// - A tween reads its starting value when it starts, after its delay. Starting, it replaces
//   (kills, without completing) the running tweens of the same property of the same object;
//   value tweens never replace one another.
// - Game-time tweens stand still while the time scale is 0; ignore-time-scale ones run on
//   unscaled time. A tween's own time scale multiplies either.
// - Tweens hold weak handles: one whose object (or graphic) is destroyed ends silently.
// - Advance runs once a frame, after the routines, over the tweens in the order they were made:
//   first the tweens whose delay runs out start, then every running tween moves. Callbacks may
//   make and kill tweens, the running one included; a tween made during the advance starts in
//   the next frame. Tweens run whether or not their object is active.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/core/tracked.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_callback.h"
#include "platform/tween/tween_color_target.h"
#include "platform/tween/tween_path.h"

namespace sw {

enum class LoopType {
  kNone,
  kRestart,   // each play starts again from the starting value
  kPingPong,  // plays alternate forwards and backwards
};

inline constexpr int kLoopForever = 0;

struct TweenOptions {
  float duration_s = 1.0f;
  float delay_s = 0.0f;                // once, before the first play
  EaseType ease = EaseType::kOutExpo;  // the common tween libraries' default
  LoopType loop = LoopType::kNone;
  int loop_count = kLoopForever;  // plays in all when looping; a ping-pong leg is one play
  bool ignore_time_scale = false;
  float time_scale = 1.0f;         // this tween's own rate, on top of the clock's
  TweenCallback on_start = {};     // after the delay, once the starting value is read
  TweenCallback on_update = {};    // every frame the tween moves, after it has moved
  TweenCallback on_complete = {};  // after the last play, or when killed with completion
};

// Axes a path tween leaves alone: position axes of the path's space, or rotation axes as Euler
// angles (so locking x and z keeps only the yaw).
struct AxisLock {
  bool x = false;
  bool y = false;
  bool z = false;
};

struct PathOptions {
  bool local = false;  // points are in the parent's space and drive the local position
  bool orient_to_path = false;
  float look_ahead = 0.05f;     // how far ahead to face, as a fraction of the path's length
  AxisLock lock_rotation = {};  // kept at their values when the tween started
  AxisLock lock_position = {};  // kept at their values when the tween started
  // Above 0: moves at this constant speed along the path; duration and ease are then unused.
  float speed_mps = 0.0f;
  // Plays only from point `from_point` to point `to_point` (backwards when it is lower).
  // -1: the last point, or on a closed path the first one again, after the whole loop.
  int from_point = 0;
  int to_point = -1;
};

class TweenHandle;

class TweenSystem : public Tracked {
 public:
  TweenSystem();
  TweenSystem(const TweenSystem&) = delete;
  ~TweenSystem() override;

  TweenHandle MoveTo(SceneObject& object, Vec3 position, TweenOptions options = {});
  TweenHandle MoveToLocal(SceneObject& object, Vec3 position, TweenOptions options = {});
  // To Euler angles in degrees (EulerDegrees order) or to a rotation, the shorter way round.
  TweenHandle RotateTo(SceneObject& object, Vec3 euler_deg, TweenOptions options = {});
  TweenHandle RotateTo(SceneObject& object, Quat rotation, TweenOptions options = {});
  TweenHandle RotateToLocal(SceneObject& object, Vec3 euler_deg, TweenOptions options = {});
  TweenHandle RotateToLocal(SceneObject& object, Quat rotation, TweenOptions options = {});
  // Turns by Euler amounts in degrees about the object's own axes; 720 on y is two full turns.
  TweenHandle RotateBy(SceneObject& object, Vec3 amount_deg, TweenOptions options = {});
  TweenHandle ScaleTo(SceneObject& object, Vec3 scale, TweenOptions options = {});
  // `graphic` must be a component. The object forms drive the object's first such component
  // (none: a warning, and no tween). Colour and opacity are one property.
  TweenHandle ColorTo(TweenColorTarget& graphic, Vec4 color, TweenOptions options = {});
  TweenHandle ColorTo(SceneObject& object, Vec4 color, TweenOptions options = {});
  TweenHandle FadeTo(TweenColorTarget& graphic, float alpha, TweenOptions options = {});
  TweenHandle FadeTo(SceneObject& object, float alpha, TweenOptions options = {});
  // Hands the value, eased from `from` to `to`, to `on_value` every frame; `owner` ends it
  // when destroyed and receives `on_value` when it names a method.
  TweenHandle ValueTo(SceneObject& owner, float from, float to, TweenCallback on_value,
                      TweenOptions options = {});
  // A path with fewer than two points, or a part outside it, logs an error and makes no tween.
  TweenHandle MoveAlongPath(SceneObject& object, TweenPath path, PathOptions path_options = {},
                            TweenOptions options = {});

  // Every tween of `object` (not of its children).
  void KillTweens(const SceneObject& object, bool complete = false);
  void PauseTweens(const SceneObject& object);
  void PlayTweens(const SceneObject& object);
  size_t Count() const;  // active tweens
  size_t Count(const SceneObject& object) const;

  // Engine side: once a frame, with the clock's scaled and unscaled frame deltas.
  void Advance(float delta_s, float unscaled_delta_s);

 private:
  friend class TweenHandle;
  enum class Kind : uint8_t;
  struct Tween;

  Tween* Make(SceneObject& object, Kind kind, TweenOptions options);
  Tween* MakeColor(TweenColorTarget& graphic, Kind kind, Vec4 to, TweenOptions options);
  static TweenColorTarget* GraphicOf(SceneObject& object);
  TweenHandle HandleOf(const Tween* tween) const;
  Tween* Find(const TweenHandle& handle) const;
  template <class Visit>
  void ForEachOf(const SceneObject& object, Visit visit);
  SceneObject* Target(const Tween& tween) const;
  void Begin(Tween& tween, SceneObject& object);
  void Step(Tween& tween, float delta_s);
  bool Wrap(Tween& tween);
  void StandAtEnd(Tween& tween);
  void Complete(Tween& tween);
  void Move(Tween& tween, SceneObject& object, bool last);
  void Apply(Tween& tween, SceneObject& object, float fraction);
  void ApplyPath(const Tween& tween, SceneObject& object, float fraction);
  float ValueOf(const Tween& tween, float fraction) const;
  void Discard(Tween& tween);
  void Compact();

  std::vector<std::unique_ptr<Tween>> slots_;  // stable: a callback may run from inside one
  std::vector<uint32_t> order_;                // slots in the order their tweens were made
  std::vector<uint32_t> free_;
  // Live tweens per object (by its handle's id), in the order they were made.
  std::unordered_map<uint64_t, std::vector<uint32_t>> by_object_;
  std::vector<uint32_t> dead_;      // scratch for Compact
  std::vector<uint32_t> replaced_;  // scratch for Begin
  size_t waiting_ = 0;              // tweens in their delay
  bool advancing_ = false;
};

// Names one tween. A handle outlives its tween (and the whole engine) safely: it then reads as
// inactive and its calls do nothing.
class TweenHandle {
 public:
  TweenHandle() = default;
  // Waiting out its delay, running or paused; false once completed or killed.
  bool IsActive() const;
  bool IsPaused() const;
  void Pause() const;
  void Play() const;
  // With `complete`, jumps to the end of the last play (the current one when endless) and
  // calls on_complete; without it, stops where it is.
  void Kill(bool complete = false) const;
  void SetTimeScale(float scale) const;
  bool operator==(const TweenHandle&) const = default;

 private:
  friend class TweenSystem;
  TweenSystem* System() const;
  TweenSystem::Tween* Resolve() const;
  SlotId system_;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

// Resumes the routine once the tween has completed or been killed (checked once a frame).
WaitFor WaitTween(TweenHandle tween);

}  // namespace sw
