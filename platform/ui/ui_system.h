#pragma once
// Placeholder until the UI toolkit lands: dispatches this frame's touches to UI elements.

namespace sw {

class Engine;

class UiSystem {
 public:
  explicit UiSystem(Engine& engine) : engine_(&engine) {}
  void ProcessInput() { (void)engine_; }

 private:
  Engine* engine_;
};

}  // namespace sw
