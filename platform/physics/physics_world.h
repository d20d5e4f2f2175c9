#pragma once
// Placeholder until the rail physics lands: the engine's entry point for one physics step.

namespace sw {

class Engine;

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine) : engine_(&engine) {}
  // Integrates one step of `step_s` seconds and reports trigger and contact events.
  void Step(float step_s);

 private:
  Engine* engine_;
};

}  // namespace sw
