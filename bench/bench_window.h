#pragma once
// The window the drawing benchmarks open: 1280x720, no vsync, no sound, fixed 1/60 s frames, so
// a frame's time is the work of that frame alone.

#include "platform/backend/desktop.h"

namespace bench {

inline constexpr float kWindowFrame_s = 1.0f / 60.0f;

inline sw::WindowOptions BenchWindow(const char* title) {
  sw::WindowOptions options;
  options.title = title;
  options.size_px = {1280, 720};
  options.vsync = false;
  options.resizable = false;
  options.audio = false;
  options.fixed_frame_s = kWindowFrame_s;
  options.font_path = STEELWAY_ASSETS_DIR "/fonts/DejaVuSans.ttf";
  return options;
}

}  // namespace bench
