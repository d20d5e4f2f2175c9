#pragma once
// What the objects and components of a scene reach of the engine that runs them: its clock,
// timed calls and routines, its subsystems and its persistent scene. The engine fills one in
// and hands it to every scene it makes, so a platform module reaches its own subsystem through
// this, not through the engine hub above it. A subsystem's own header gives its methods.

namespace sw {

class Clock;
class TimedCalls;
class RoutineScheduler;
class PhysicsWorld;
class UiSystem;
class Input;
class AudioSystem;
class RenderWorld;
class SaveStore;
class Scene;
class Engine;

class SceneContext {
 public:
  Clock& Time() const { return *clock_; }
  TimedCalls& Calls() const { return *calls_; }
  RoutineScheduler& Routines() const { return *routines_; }
  PhysicsWorld& Physics() const { return *physics_; }
  UiSystem& Ui() const { return *ui_; }
  Input& GetInput() const { return *input_; }
  AudioSystem& Audio() const { return *audio_; }
  RenderWorld& Render() const { return *render_; }
  SaveStore& Store() const { return *store_; }
  Scene& PersistentScene() const { return *persistent_; }
  // For game code that loads scenes and such; platform modules use the parts above.
  Engine& GetEngine() const { return *engine_; }

 private:
  friend class Engine;

  Clock* clock_ = nullptr;
  TimedCalls* calls_ = nullptr;
  RoutineScheduler* routines_ = nullptr;
  PhysicsWorld* physics_ = nullptr;
  UiSystem* ui_ = nullptr;
  Input* input_ = nullptr;
  AudioSystem* audio_ = nullptr;
  RenderWorld* render_ = nullptr;
  SaveStore* store_ = nullptr;
  Scene* persistent_ = nullptr;
  Engine* engine_ = nullptr;
};

}  // namespace sw
