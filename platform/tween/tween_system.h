#pragma once
// Placeholder until tweens land: the engine's entry point for advancing them once a frame.

namespace sw {

class TweenSystem {
 public:
  void Advance(float delta_s, float unscaled_delta_s);
};

}  // namespace sw
