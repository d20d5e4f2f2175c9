#pragma once
// Resumable routines: C++20 coroutines owned by a component and resumed by the engine.
//
//   Routine Walk(float delay_s) { co_await Wait(delay_s); ... co_await NextStep(); }
//   StartRoutine(Walk(2.0f));
//
// A routine runs at once up to its first wait. Waits on game time stand still while the time
// scale is 0; a routine never resumes into a disabled or destroyed owner. Pass values as
// parameters: a capturing lambda must not be a coroutine (its captures would dangle).

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace sw {

class Component;
class RoutineScheduler;

struct RoutineHandle {
  uint64_t id = 0;  // 0 names no routine
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind { kNone, kGameTime, kUnscaledTime, kFrame, kStep, kRoutine, kPredicate };

struct WaitState {
  WaitKind kind = WaitKind::kNone;
  double until_s = 0.0;      // game or unscaled clock value
  uint64_t after_frame = 0;  // resume only in a later frame than this
  RoutineHandle routine;     // kRoutine
  std::function<bool()> predicate;
};

class Routine {
 public:
  struct promise_type {
    WaitState* wait = nullptr;  // set by the scheduler before each resume
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { throw; }
  };

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&&) = delete;
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
  std::coroutine_handle<promise_type> handle_;
};

// The awaitable every wait returns; filled in by the functions below.
class WaitFor {
 public:
  explicit WaitFor(WaitState state) : state_(std::move(state)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> handle) {
    *handle.promise().wait = std::move(state_);
  }
  void await_resume() const noexcept {}

 private:
  WaitState state_;
};

WaitFor Wait(float seconds);          // game time
WaitFor WaitUnscaled(float seconds);  // real time, runs while the time scale is 0
WaitFor NextFrame();
WaitFor NextStep();  // after the next physics step
WaitFor WaitRoutine(RoutineHandle routine);
WaitFor WaitUntil(std::function<bool()> predicate);  // checked once per frame

// Owned by the engine. Resumes routines in the order they were started.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  // Clock values the waits measure against; set by the engine each frame.
  void SetClocks(double game_time_s, double unscaled_time_s, uint64_t frame);

  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Component* owner);
  bool IsRunning(RoutineHandle handle) const;
  size_t Count() const;

  void ResumeFrame();  // waits on time, frames, routines and predicates
  void ResumeStep();   // waits on the physics step

 private:
  struct Entry {
    RoutineHandle handle;
    const Component* owner;
    std::coroutine_handle<Routine::promise_type> coroutine;
    WaitState wait;
    bool running = false;
    bool stop_requested = false;
  };

  bool IsDue(const Entry& entry, bool step) const;
  void Resume(size_t index);
  void Finish(Entry& entry);
  void Compact();

  std::vector<Entry> entries_;
  uint64_t next_id_ = 1;
  double game_time_s_ = 0.0;
  double unscaled_time_s_ = 0.0;
  uint64_t frame_ = 0;
  int depth_ = 0;  // resumes in progress; entries are compacted only at depth 0
};

}  // namespace sw
