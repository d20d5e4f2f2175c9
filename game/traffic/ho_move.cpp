/*
 * Runs a path as a chain of routines: StartMove checks the path and starts Move, which prepares
 * the points and tween settings; NextWaypoint then plays segment after segment and hands over to
 * ReachedEnd, which ends the run or begins another tour. wpPos holds the points in the order of
 * the current tour, while currentPoint is the index into the path's own waypoints, used for stop
 * times and messages; the two orders differ on backward and random tours. Stop breaks the chain by
 * raising run_, which routines compare after steps that may have stopped the mover.
 */
#include "game/traffic/ho_move.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "game/traffic/path_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"

namespace game {

namespace {

constexpr float kCrossfade_s = 0.2f;
constexpr size_t kMaxApproachPoints = 4;  // the current position and up to three waypoints

bool Any(const sw::AxisLock& lock) {
  return lock.x || lock.y || lock.z;
}

}  // namespace

void hoMove::BindMethods(sw::MethodTable<hoMove>& t) {
  t.Add("StartMove", &hoMove::StartMove);
  t.Add("Stop", &hoMove::Stop);
  t.Add("Reset", &hoMove::Reset);
  t.Add("Pause", &hoMove::Pause);
  t.Add("Resume", &hoMove::Resume);
  t.Add("ChangeSpeed", &hoMove::ChangeSpeed);
  t.Add("stopChildAnim", &hoMove::stopChildAnim);
  t.Add("PlayWalk", &hoMove::PlayWalk);
  t.Add("PlayIdle", &hoMove::PlayIdle);
}

void hoMove::OnCreate() {
  if (!anim) anim = Object().GetComponentInChildren<sw::Animator>(true);
  if (onStart) StartMove();
}

void hoMove::OnDisable() {
  Stop();
}

void hoMove::StartMove() {
  const std::string& name = Object().Name();
  if (!pathContainer) {
    sw::LogWarning("hoMove: \"" + name + "\" has no path to follow");
    return;
  }
  if (moving_) return;
  waypoints = pathContainer->waypoints;
  if (waypoints.size() < 2 || std::any_of(waypoints.begin(), waypoints.end(),
                                          [](const auto& waypoint) { return !waypoint; })) {
    sw::LogWarning("hoMove: the path of \"" + name +
                   "\" needs two waypoints or more, all present; it stays where it is");
    return;
  }
  // Written as a negation so that a NaN speed is refused as well.
  if (!(speed > 0.0f)) {
    sw::LogWarning("hoMove: \"" + name + "\" has no speed above 0; it stays where it is");
    return;
  }
  // The base for the whole run: ChangeSpeed expresses later speeds as a time scale relative to it.
  originSpeed = speed;
  if (StopAtPoint.size() < waypoints.size()) StopAtPoint.resize(waypoints.size(), 0.0f);
  if (!_messages.empty()) InitializeMessageOptions();
  // The index may be left over from an earlier run or a longer path.
  currentPoint = std::clamp(currentPoint, 0, static_cast<int32_t>(waypoints.size()) - 1);
  repeat = false;  // the path is rebuilt forwards
  moving_ = true;
  // If the routine does not start, the flag is taken back, or later StartMove calls would return
  // early.
  if (!StartRoutine(Move())) moving_ = false;
}

// The count is raised because the caller may be one of this mover's own routines, through a
// message or a missing waypoint; it compares the count once control returns to it.
void hoMove::Stop() {
  ++run_;
  moving_ = false;
  StopAllRoutines();
  GetEngine().Tweens().KillTweens(Object());
  tween = {};
  PlayIdle();
}

void hoMove::Reset() {
  Stop();
  currentPoint = 0;
  // Reads the container's list, as the mover's own copy may not have been filled yet.
  if (pathContainer && !pathContainer->waypoints.empty()) {
    if (const sw::SceneObject* first = pathContainer->waypoints.front().Get()) {
      Place(Raised(*first));
    }
  }
}

// The flag matters between segments, when no tween may be running: it ends a WaitDelay early and
// holds NextWaypoint before its next segment.
void hoMove::Pause() {
  waiting = true;
  GetEngine().Tweens().PauseTweens(Object());
  PlayIdle();
}

void hoMove::Resume() {
  waiting = false;
  GetEngine().Tweens().PlayTweens(Object());
  PlayWalk();
}

void hoMove::SetPath(PathManager& path) {
  // Must come before StartMove, which does nothing while moving_ is set.
  Stop();
  pathContainer = &path;
  waypoints = path.waypoints;
  currentPoint = 0;
  StartMove();
}

// Changes pace without rebuilding the path. In speed mode, going from 5 to 10 gives a scale of 10
// / 5 = 2; in time mode, going from 10 s to 5 s gives 10 / 5 = 2 as well. The scale is stored so
// that PlayPart can give it to the following segments.
void hoMove::ChangeSpeed(float value) {
  speed = value;
  if (!(originSpeed > 0.0f)) return;  // no tween built yet: the next one reads `speed`
  if (timeValue == TimeValue::speed) {
    time_scale_ = value / originSpeed;
  } else if (value > 0.0f) {
    time_scale_ = originSpeed / value;
  } else {
    return;  // no path can take no time
  }
  tween.SetTimeScale(time_scale_);
}

// The returned pointer leads into _messages, so it must not be kept across a change to that list's
// size.
MessageOptions* hoMove::GetMessageOption(int32_t waypointID, int32_t messageID) {
  if (pathContainer) waypoints = pathContainer->waypoints;
  InitializeMessageOptions();
  if (waypointID < 0 || waypointID >= static_cast<int32_t>(_messages.size())) {
    sw::ReportProgrammingError("hoMove::GetMessageOption: \"" + Object().Name() +
                               "\" has no waypoint " + std::to_string(waypointID));
    return nullptr;
  }
  MessageOptions& record = _messages[waypointID];
  while (static_cast<int32_t>(record.message.size()) <= messageID)
    AddMessageToOption(record);
  return &record;
}

void hoMove::stopChildAnim() {
  const sw::SceneObject* parent = Object().Parent();
  if (!parent) return Stop();
  // Collected as references and tested again before each call, so that a mover destroyed in the
  // meantime is skipped.
  std::vector<sw::Ref<hoMove>> movers;
  for (hoMove* mover : parent->GetComponentsInChildren<hoMove>())
    movers.emplace_back(mover);
  for (const sw::Ref<hoMove>& mover : movers) {
    if (mover) mover->Stop();
  }
}

void hoMove::PlayWalk() {
  if (walkAnim.empty() || !anim) return;
  anim->Play(walkAnim, crossfade ? kCrossfade_s : 0.0f);
}

void hoMove::PlayIdle() {
  if (idleAnim.empty() || !anim) return;
  anim->Play(idleAnim, crossfade ? kCrossfade_s : 0.0f);
}

// Routines. Each keeps the stop count it started with: a message sent to the object may stop
// the mover (and start it again) while a routine is between waits.

sw::Routine hoMove::Move() {
  const uint32_t run = run_;
  if (moveToPath) {
    co_await sw::WaitRoutine(StartRoutine(MoveToPath()));
  } else {
    InitWaypoints();
    if (run != run_) co_return;
    Place(wpPos[currentPoint]);
    if (orientToPath && currentPoint + 1 < static_cast<int32_t>(wpPos.size())) {
      const sw::Vec3 ahead = wpPos[currentPoint + 1] - wpPos[currentPoint];
      // Coinciding points give no direction, and normalizing a zero vector would yield NaN; the
      // limit is a squared length.
      if (glm::dot(ahead, ahead) > 1e-12f) {
        const sw::Quat facing = glm::quatLookAtLH(glm::normalize(ahead), sw::kUp);
        if (local) {
          Object().SetLocalRotation(facing);
        } else {
          Object().SetRotation(facing);
        }
      }
    }
  }
  // A random tour has to be shuffled before its first segment, and ReachedEnd does that.
  if (looptype == LoopType::random) {
    StartRoutine(ReachedEnd());
  } else {
    CreateTween();
    StartRoutine(NextWaypoint(currentPoint));
  }
}

sw::Routine hoMove::MoveToPath() {
  const uint32_t run = run_;
  const sw::Vec3 here = local ? Object().LocalPosition() : Object().Position();
  // Five waypoints give min(5, 4) - 1 = 3 points here, four with the current position. The later
  // ones only shape the curve, since just the part from 0 to 1 is played.
  ReadWaypoints(false, std::min(waypoints.size(), kMaxApproachPoints) - 1);
  if (run != run_) co_return;
  wpPos.insert(wpPos.begin(), here);
  CreateTween();
  PlayPart(0, 1);
  co_await sw::WaitTween(tween);
  // The approach is made once; a later StartMove begins on the path itself.
  moveToPath = false;
  tween.Kill();
  tween = {};
  InitWaypoints();
  currentPoint = 0;
}

// Here p counts points of wpPos and currentPoint follows the matching waypoint. Each pass handles
// the point the object stands on (messages, then the stop, then any pause) before playing the
// segment to the next.
sw::Routine hoMove::NextWaypoint(int32_t first_point) {
  const uint32_t run = run_;
  for (int32_t p = first_point;; ++p) {
    const bool at_end = p >= static_cast<int32_t>(wpPos.size()) - 1;
    // These tours go on from the waypoint just reached, whose messages and stop are handled by the
    // first pass of the next tour; handling them here too would do it twice.
    if (at_end && (looptype == LoopType::pingPong || looptype == LoopType::random)) {
      StartRoutine(ReachedEnd());
      co_return;
    }
    StartRoutine(SendMessages());
    // A receiver may have called Stop, or stopped and restarted the mover.
    if (run != run_) co_return;
    if (StopAt(currentPoint) > 0.0f) co_await sw::WaitRoutine(StartRoutine(WaitDelay()));
    if (at_end) {
      StartRoutine(ReachedEnd());
      co_return;
    }
    while (waiting)
      co_await sw::NextFrame();
    PlayWalk();
    PlayPart(p, p + 1);
    co_await sw::WaitTween(tween);
    if (repeat) {
      --currentPoint;
    } else if (looptype == LoopType::random) {
      ++rndIndex;
      if (rndIndex < static_cast<int32_t>(rndArray.size())) currentPoint = rndArray[rndIndex];
    } else {
      ++currentPoint;
    }
  }
}

// A pause ends this wait early; the caller then holds until Resume, and the rest of the stop is
// not made up.
sw::Routine hoMove::WaitDelay() {
  tween.Pause();
  PlayIdle();
  const double start_s = Time().GameTime();
  const double delay_s = StopAt(currentPoint);
  while (!waiting && Time().GameTime() - start_s < delay_s)
    co_await sw::NextFrame();
}

sw::Routine hoMove::SendMessages() {
  // Nothing is sent unless there is exactly one record per waypoint, which
  // InitializeMessageOptions sets up.
  if (_messages.size() != waypoints.size() || currentPoint < 0 ||
      currentPoint >= static_cast<int32_t>(_messages.size())) {
    co_return;
  }
  const MessageOptions record = _messages[currentPoint];  // a receiver may edit the list
  for (size_t i = 0; i < record.message.size(); ++i) {
    if (record.message[i].empty()) continue;
    const auto type = i < record.type.size() ? record.type[i] : MessageOptions::ValueType::None;
    // Stays at its default when the value list is too short; the message still goes out.
    sw::MessageArg arg;
    switch (type) {
      case MessageOptions::ValueType::None:
        break;
      case MessageOptions::ValueType::Object:
        if (i < record.obj.size()) arg = record.obj[i];
        break;
      case MessageOptions::ValueType::Text:
        if (i < record.text.size()) arg = record.text[i];
        break;
      case MessageOptions::ValueType::Numeric:
        if (i < record.num.size()) arg = record.num[i];
        break;
      case MessageOptions::ValueType::Vector2:
        if (i < record.vect2.size()) arg = record.vect2[i];
        break;
      case MessageOptions::ValueType::Vector3:
        if (i < record.vect3.size()) arg = record.vect3[i];
        break;
    }
    if (Object().IsDestroyed()) break;  // a receiver destroyed it: nobody is left to tell
    Object().SendMessage(record.message[i], arg);
  }
}

sw::Routine hoMove::ReachedEnd() {
  const uint32_t run = run_;
  switch (looptype) {
    case LoopType::none:
      tween.Kill();
      tween = {};
      moving_ = false;
      PlayIdle();
      // Comes last because it can stop this mover too, along with its routines.
      if (Isengine) stopChildAnim();
      co_return;
    case LoopType::loop:
      if (closePath) {
        PlayWalk();
        // Plays the closing part from the last waypoint back to the first; an open path jumps
        // there instead.
        PlayPart(currentPoint, -1);
        co_await sw::WaitTween(tween);
      } else {
        Place(wpPos.front());
      }
      currentPoint = 0;
      StartRoutine(NextWaypoint());
      co_return;
    case LoopType::pingPong:
      tween.Kill();
      repeat = !repeat;  // the backward half starts, or has just ended
      // Rebuilding the list in travel order lets NextWaypoint count upwards both ways: with four
      // waypoints, p goes from 0 to 3 on the way back while currentPoint falls from 3 to 0.
      ReadWaypoints(repeat, waypoints.size());
      if (run != run_) co_return;
      CreateTween();
      StartRoutine(NextWaypoint());
      co_return;
    case LoopType::random: {
      rndIndex = 0;
      InitWaypoints();
      if (run != run_) co_return;
      tween.Kill();
      const int32_t n = static_cast<int32_t>(wpPos.size());
      rndArray.resize(n);
      std::iota(rndArray.begin(), rndArray.end(), 0);
      // A Fisher-Yates shuffle. Both lists get the same swaps, so rndArray[i] remains the waypoint
      // index of wpPos[i].
      for (int32_t k = n - 1; k >= 1; --k) {
        const int32_t r = std::uniform_int_distribution<int32_t>(0, k)(rand);
        std::swap(wpPos[k], wpPos[r]);
        std::swap(rndArray[k], rndArray[r]);
      }
      // The waypoint the object stands on moves to the front, so the tour starts without a jump:
      // with currentPoint 2, an order of 1, 3, 2, 0 becomes 2, 3, 1, 0.
      const auto here = std::find(rndArray.begin(), rndArray.end(), currentPoint);
      if (here != rndArray.end()) {
        const auto at = here - rndArray.begin();
        std::swap(wpPos[at], wpPos[0]);
        std::swap(rndArray[at], rndArray[0]);
      }
      CreateTween();
      StartRoutine(NextWaypoint());
      co_return;
    }
  }
}

// Helpers.

void hoMove::InitWaypoints() {
  ReadWaypoints(false, waypoints.size());
}

// Brings the list to one record per waypoint: new records start with one blank message, and
// surplus ones are dropped.
void hoMove::InitializeMessageOptions() {
  while (_messages.size() < waypoints.size()) {
    AddMessageToOption(_messages.emplace_back());
  }
  _messages.resize(waypoints.size());
}

// Only prepares the path and its settings; PlayPart starts the motion.
void hoMove::CreateTween() {
  PlayWalk();
  tween.Kill();
  tween = {};
  plugPath = sw::TweenPath(wpPos, pathtype, closePath);
  tParms = {};
  sw::PathOptions& path = tParms.path;
  path.local = local;
  path.orient_to_path = orientToPath || Any(lockAxis);
  path.look_ahead = lookAhead;
  path.lock_rotation = lockAxis;
  path.lock_position = lockPosition;
  if (timeValue == TimeValue::speed) {
    path.speed_mps = originSpeed;
    tParms.tween.ease = sw::EaseType::kLinear;
  } else {
    tParms.tween.duration_s = originSpeed;
    tParms.tween.ease = easetype;
  }
  time_scale_ = 1.0f;
  // The path is built at the base speed, so a speed changed earlier in the run has to be applied
  // again as a scale.
  if (speed != originSpeed) ChangeSpeed(speed);
}

void hoMove::AddMessageToOption(MessageOptions& record) {
  record.message.emplace_back();
  record.type.push_back(MessageOptions::ValueType::None);
  record.obj.emplace_back();
  record.text.emplace_back();
  record.num.push_back(0.0f);
  record.vect2.emplace_back(0.0f);
  record.vect3.emplace_back(0.0f);
}

void hoMove::PlayPart(int32_t from, int32_t to) {
  sw::PathOptions path = tParms.path;
  path.from_point = from;
  path.to_point = to;
  sw::TweenOptions options = tParms.tween;
  options.time_scale = time_scale_;
  if (timeValue == TimeValue::time) {
    // The whole path takes originSpeed seconds; a part takes its share by length.
    const size_t count = plugPath.PointCount();
    // A closed path has one more part: with four points, the end is 4 when closed and 3 when open.
    const size_t end = to >= 0 ? static_cast<size_t>(to) : (plugPath.Closed() ? count : count - 1);
    const float length_m = plugPath.Length();
    const float part_m = std::abs(plugPath.DistanceAtPoint(end) -
                                  plugPath.DistanceAtPoint(static_cast<size_t>(from)));
    // On a 40 m path timed at 20 s, a 10 m part takes 5 s. A path without length gets 0 rather
    // than a division by zero.
    options.duration_s = length_m > 0.0f ? originSpeed * part_m / length_m : 0.0f;
  }
  tween = GetEngine().Tweens().MoveAlongPath(Object(), plugPath, path, options);
}

// The count must not exceed the number of waypoints, as the index is not checked.
bool hoMove::ReadWaypoints(bool reversed, size_t count) {
  wpPos.clear();
  for (size_t i = 0; i < count; ++i) {
    const sw::SceneObject* waypoint = waypoints[reversed ? waypoints.size() - 1 - i : i].Get();
    if (!waypoint) {
      sw::LogWarning("hoMove: a waypoint of the path of \"" + Object().Name() +
                     "\" is gone; it stops");
      // Raises run_, which is how the callers notice the failure, as they ignore the result.
      Stop();
      return false;
    }
    wpPos.push_back(Raised(*waypoint));
  }
  return true;
}

sw::Vec3 hoMove::Raised(const sw::SceneObject& waypoint) const {
  // The height is added in world space, before any conversion to the parent's space.
  const sw::Vec3 position = waypoint.Position() + sw::Vec3(0.0f, sizeToAdd, 0.0f);
  const sw::SceneObject* parent = Object().Parent();
  return local && parent ? parent->InverseTransformPoint(position) : position;
}

void hoMove::Place(sw::Vec3 position) {
  if (local) {
    Object().SetLocalPosition(position);
  } else {
    Object().SetPosition(position);
  }
}

float hoMove::StopAt(int32_t point) const {
  return point >= 0 && point < static_cast<int32_t>(StopAtPoint.size()) ? StopAtPoint[point] : 0.0f;
}

}  // namespace game
