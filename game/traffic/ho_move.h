#pragma once
// Drives its object along a path of waypoints with path tweens, curved or straight, on the world
// or local position, at a speed or over a time for the whole path, optionally facing along it.
// It plays one waypoint segment at a time so that it can wait at waypoints (StopAtPoint), send
// the waypoint's messages to its object and play a walk or idle clip. At the end of the path it
// stops, loops, goes back and forth, or tours the waypoints in a new random order each time.
// The engine car's mover (Isengine) stops every mover of its train when its path ends.
//
// - StartMove on a mover that is already moving does nothing; after Stop, or at the end of a
//   none-loop path, it starts again from waypoint currentPoint.
// - A path of fewer than two waypoints (or with a missing one), or a speed of 0 or less, logs a
//   warning and the object stays where it is.
// - With `local`, waypoint positions are taken in the parent's space when the path is built.
// - In time mode `speed` is the time of the whole path; each segment gets its share by length,
//   with the ease applied within the segment.
// - Disabling the component stops the movement (as Stop()).

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "game/traffic/message_options.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_path.h"
#include "platform/tween/tween_system.h"

namespace sw {
class Animator;
class SceneObject;
}  // namespace sw

namespace game {

class PathManager;

class hoMove : public sw::Behaviour<hoMove> {
 public:
  enum class TimeValue { time = 0, speed = 1 };
  enum class LoopType { none = 0, loop = 1, pingPong = 2, random = 3 };
  // What the last path tween was built with; the part played is set per segment.
  struct TweenParms {
    sw::PathOptions path;
    sw::TweenOptions tween;
  };

  sw::Ref<PathManager> pathContainer;
  sw::PathCurve pathtype = sw::PathCurve::kCatmullRom;
  bool onStart = false;
  bool moveToPath = false;
  bool closePath = false;
  bool orientToPath = false;
  bool local = false;
  float lookAhead = 0.0f;  // fraction of the path's length
  float sizeToAdd = 0.0f;
  std::vector<float> StopAtPoint;  // seconds per waypoint
  std::vector<MessageOptions> _messages;
  TimeValue timeValue = TimeValue::speed;
  float speed = 5.0f;
  sw::EaseType easetype = sw::EaseType::kLinear;
  LoopType looptype = LoopType::loop;
  float delaytime = 0.0f;
  bool Isengine = false;
  std::vector<sw::Ref<sw::SceneObject>> waypoints;
  int32_t currentPoint = 0;
  bool repeat = false;
  sw::AxisLock lockAxis;
  sw::AxisLock lockPosition;
  sw::Ref<sw::Animator> anim;
  std::string walkAnim;
  std::string idleAnim;
  bool crossfade = false;
  sw::TweenHandle tween;  // the segment playing now
  std::vector<sw::Vec3> wpPos;
  TweenParms tParms;
  sw::TweenPath plugPath;
  std::mt19937 rand{std::random_device{}()};  // seed it for a repeatable random tour
  std::vector<int32_t> rndArray;
  int32_t rndIndex = 0;
  bool waiting = false;
  float originSpeed = 0.0f;

  static void BindMethods(sw::MethodTable<hoMove>& t);
  void OnCreate() override;
  void OnDisable() override;

  void StartMove();
  void Stop();
  void Reset();
  void Pause();
  void Resume();
  void SetPath(PathManager& path);
  void ChangeSpeed(float value);
  // The message record of a waypoint, with at least messageID + 1 entries; nullptr (and a
  // programming error) for a waypoint the path does not have.
  MessageOptions* GetMessageOption(int32_t waypointID, int32_t messageID);
  void stopChildAnim();
  void PlayWalk();
  void PlayIdle();
  // Between StartMove and Stop, or the end of a none-loop path.
  bool IsMoving() const { return moving_; }

  // Steps of the movement.
  sw::Routine Move();
  sw::Routine MoveToPath();
  sw::Routine NextWaypoint(int32_t first_point = 0);
  sw::Routine WaitDelay();
  sw::Routine SendMessages();
  sw::Routine ReachedEnd();
  void InitWaypoints();
  void InitializeMessageOptions();
  void CreateTween();
  void AddMessageToOption(MessageOptions& record);

 private:
  // Plays path points `from` to `to` of the current path tween; to -1 is the end of the path.
  void PlayPart(int32_t from, int32_t to);
  // wpPos := the first `count` waypoints, raised, in order or from the last one back. A
  // waypoint that is gone stops the mover (false).
  bool ReadWaypoints(bool reversed, size_t count);
  sw::Vec3 Raised(const sw::SceneObject& waypoint) const;
  void Place(sw::Vec3 position);
  float StopAt(int32_t point) const;

  bool moving_ = false;
  uint32_t run_ = 0;         // counts stops: a routine that sees it change has been stopped
  float time_scale_ = 1.0f;  // the segments' time scale, from ChangeSpeed
};

}  // namespace game
