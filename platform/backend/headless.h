#pragma once
// The headless backend: no window, no sound device, frames of a fixed length, so every run is
// repeatable. Scripted input goes through Engine::GetInput().

#include "platform/engine/engine.h"

namespace sw {

class HeadlessBackend {
 public:
  static constexpr float kDefaultFrame_s = 1.0f / 60.0f;

  explicit HeadlessBackend(Engine& engine, float frame_s = kDefaultFrame_s)
      : engine_(&engine), frame_s_(frame_s) {}

  float FrameLength() const { return frame_s_; }
  void SetFrameLength(float frame_s) { frame_s_ = frame_s; }
  void RunFrames(int count);
  // Frames until at least `seconds` of unscaled time have passed.
  void RunFor(double seconds);

 private:
  Engine* engine_;
  float frame_s_;
};

}  // namespace sw
