#pragma once
// Placeholder until audio lands: the engine's entry point at the end of a frame.

namespace sw {

class AudioSystem {
 public:
  void Update() {}
};

}  // namespace sw
