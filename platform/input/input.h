#pragma once
// Placeholder until input lands: the engine's entry point at the start of a frame.

namespace sw {

class Input {
 public:
  void BeginFrame() {}
};

}  // namespace sw
