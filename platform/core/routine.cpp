/*
 * Runs coroutines that pause on a WaitState. The free functions build these states, Start runs a
 * new routine to its first wait, and ResumeFrame and ResumeStep resume the entries that are due,
 * judged by the values last given to SetClocks. Resume lends the promise a place for the next wait
 * and stores the result in the entry. Entries are erased only by Compact, and only while no
 * routine is running, so an index stays valid across a resume.
 */
#include "platform/core/routine.h"

#include <algorithm>
#include <utility>

namespace sw {

WaitFor Wait(float seconds) {
  WaitState s;
  s.kind = WaitKind::kGameTime;
  // Still a duration here; Resume adds the current time once the routine pauses. Wait(2) reached
  // at game time 10 is due at 12.
  s.until_s = seconds;
  return WaitFor(std::move(s));
}

WaitFor WaitUnscaled(float seconds) {
  WaitState s;
  s.kind = WaitKind::kUnscaledTime;
  s.until_s = seconds;
  return WaitFor(std::move(s));
}

WaitFor NextFrame() {
  WaitState s;
  s.kind = WaitKind::kFrame;
  return WaitFor(std::move(s));
}

WaitFor NextStep() {
  WaitState s;
  s.kind = WaitKind::kStep;
  return WaitFor(std::move(s));
}

WaitFor WaitRoutine(RoutineHandle routine) {
  WaitState s;
  s.kind = WaitKind::kRoutine;
  s.routine = routine;
  return WaitFor(std::move(s));
}

WaitFor WaitUntil(std::function<bool()> predicate) {
  WaitState s;
  s.kind = WaitKind::kPredicate;
  s.predicate = std::move(predicate);
  return WaitFor(std::move(s));
}

RoutineScheduler::~RoutineScheduler() {
  for (Entry& entry : entries_) {
    if (entry.coroutine) entry.coroutine.destroy();
  }
}

void RoutineScheduler::SetClocks(double game_time_s, double unscaled_time_s, uint64_t frame) {
  game_time_s_ = game_time_s;
  unscaled_time_s_ = unscaled_time_s;
  frame_ = frame;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  Entry entry;
  entry.handle = RoutineHandle{next_id_++};
  entry.owner = owner;
  entry.coroutine = routine.Release();
  // An empty Routine adds no entry and yields a default handle.
  if (!entry.coroutine) return {};
  entries_.push_back(std::move(entry));
  // Taken before the resume, because the routine may start others, after which back() would be a
  // different entry.
  const RoutineHandle handle = entries_.back().handle;
  Resume(entries_.size() - 1);
  return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  for (Entry& entry : entries_) {
    if (entry.handle == handle) entry.stop_requested = true;
  }
  // A routine may stop itself or another from inside its body: Compact then returns at once, the
  // flag keeps the entry from being resumed, and its frame is destroyed by a later Compact.
  Compact();
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (Entry& entry : entries_) {
    if (entry.owner == owner) entry.stop_requested = true;
  }
  Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
    return entry.handle == handle && entry.coroutine && !entry.stop_requested;
  });
}

size_t RoutineScheduler::Count() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
    return e.coroutine && !e.stop_requested;
  }));
}

bool RoutineScheduler::IsDue(const Entry& entry, bool step) const {
  if (entry.running || entry.stop_requested || !entry.coroutine) return false;
  const WaitState& wait = entry.wait;
  // Step waits ignore after_frame, so one routine can resume in several physics steps of the same
  // frame.
  if (step) return wait.kind == WaitKind::kStep;
  // A routine that paused in frame 7 is eligible from frame 8, so even Wait(0) lasts until the
  // next frame.
  if (frame_ <= wait.after_frame) return false;
  switch (wait.kind) {
    case WaitKind::kNone:
    case WaitKind::kFrame:
      return true;
    case WaitKind::kGameTime:
      return game_time_s_ >= wait.until_s;
    case WaitKind::kUnscaledTime:
      return unscaled_time_s_ >= wait.until_s;
    case WaitKind::kStep:
      return false;
    case WaitKind::kRoutine:
      // A finished, stopped or unknown routine counts as not running, which ends the wait.
      return !IsRunning(wait.routine);
    case WaitKind::kPredicate:
      // Calling an empty std::function would throw, so an empty predicate counts as fulfilled.
      return !wait.predicate || wait.predicate();
  }
  return false;
}

void RoutineScheduler::ResumeFrame() {
  // Routines started during the pass land beyond this count; Start has already given them their
  // first run.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count && i < entries_.size(); ++i) {
    if (IsDue(entries_[i], false)) Resume(i);
  }
  Compact();
}

void RoutineScheduler::ResumeStep() {
  const size_t count = entries_.size();
  for (size_t i = 0; i < count && i < entries_.size(); ++i) {
    if (IsDue(entries_[i], true)) Resume(i);
  }
  Compact();
}

void RoutineScheduler::Resume(size_t index) {
  // The vector may grow while the routine runs (it can start others): never hold a reference
  // across the resume.
  auto coroutine = entries_[index].coroutine;
  WaitState next;
  coroutine.promise().wait = &next;
  entries_[index].running = true;
  ++depth_;
  // The bookkeeping sits in a destructor so that depth_ and the entry are also updated when
  // resume() throws.
  struct Guard {
    RoutineScheduler* self;
    size_t index;
    std::coroutine_handle<Routine::promise_type> coroutine;
    WaitState* next;
    ~Guard() {
      --self->depth_;
      // Looked up again by index, since new routines may have moved the entries during the resume.
      Entry& entry = self->entries_[index];
      entry.running = false;
      coroutine.promise().wait = nullptr;
      if (coroutine.done()) {
        self->Finish(entry);
        return;
      }
      entry.wait = std::move(*next);
      entry.wait.after_frame = self->frame_;
      if (entry.wait.kind == WaitKind::kGameTime) entry.wait.until_s += self->game_time_s_;
      if (entry.wait.kind == WaitKind::kUnscaledTime) entry.wait.until_s += self->unscaled_time_s_;
    }
  } guard{this, index, coroutine, &next};
  coroutine.resume();
}

void RoutineScheduler::Finish(Entry& entry) {
  // Clear first: the destructors run by destroy() may start routines and move the entries.
  std::exchange(entry.coroutine, {}).destroy();
}

void RoutineScheduler::Compact() {
  // Erasing now would shift the index Resume is holding, and a stopped routine may be the one
  // still executing.
  if (depth_ > 0) return;
  // Destroying a frame runs its locals' destructors, which may stop further routines: repeat
  // until none is left to destroy, and erase only then.
  ++depth_;
  // With depth_ raised, a Stop called by one of those destructors only sets flags, and the next
  // round of this loop picks them up.
  for (bool again = true; again;) {
    again = false;
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].stop_requested && entries_[i].coroutine) {
        Finish(entries_[i]);
        again = true;
      }
    }
  }
  --depth_;
  entries_.erase(
      std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.coroutine; }),
      entries_.end());
}

}  // namespace sw
