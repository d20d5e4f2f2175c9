#pragma once
// The process clock. Game time runs at the time scale; unscaled time is real (or, headless,
// fixed-step) time. Physics time counts whole steps of kPhysicsStep_s.

#include <cstdint>

namespace sw {

class Clock {
 public:
  static constexpr float kPhysicsStep_s = 0.02f;
  // A slow frame runs at most this many steps, so the simulation cannot spiral behind.
  static constexpr int kMaxStepsPerFrame = 8;

  float DeltaTime() const { return delta_s_; }  // scaled; 0 while the time scale is 0
  float UnscaledDeltaTime() const { return unscaled_delta_s_; }
  double GameTime() const { return game_time_s_; }
  double UnscaledTime() const { return unscaled_time_s_; }
  float TimeScale() const { return time_scale_; }
  void SetTimeScale(float scale) { time_scale_ = scale < 0.0f ? 0.0f : scale; }
  // While held (an ad covers the game), game time stands as at scale 0, whatever scale the
  // game sets meanwhile; the scale it set applies again once released.
  void SetHeld(bool held) { held_ = held; }
  bool IsHeld() const { return held_; }
  uint64_t Frame() const { return frame_; }
  uint64_t PhysicsSteps() const { return physics_steps_; }
  double PhysicsTime() const { return static_cast<double>(physics_steps_) * kPhysicsStep_s; }
  // Inside a step hook, the step length; elsewhere the frame delta, as frame code expects.
  float StepOrFrameDelta() const { return in_step_ ? kPhysicsStep_s : delta_s_; }

  // Engine side: starts a frame of the given real length; returns how many physics steps are
  // due in it.
  int BeginFrame(float unscaled_delta_s);
  void BeginStep() { in_step_ = true; }
  void EndStep() {
    in_step_ = false;
    ++physics_steps_;
  }

 private:
  float delta_s_ = 0.0f;
  float unscaled_delta_s_ = 0.0f;
  double game_time_s_ = 0.0;
  double unscaled_time_s_ = 0.0;
  float time_scale_ = 1.0f;
  uint64_t frame_ = 0;
  uint64_t physics_steps_ = 0;
  double step_debt_s_ = 0.0;  // game time not yet covered by whole steps
  bool in_step_ = false;
  bool held_ = false;
};

}  // namespace sw
