#pragma once
// How much the renderer spends on a frame, for slow machines and phones: the share of the
// window's pixels the 3D scene is drawn at (then scaled up to the window; the UI always draws at
// the window's own size), and whether point lights light the scene at all.

#include <algorithm>

namespace sw {

struct RenderOptions {
  static constexpr float kMinResolutionScale = 0.25f;

  float resolution_scale = 1.0f;  // of each side of the window, kMinResolutionScale..1
  bool point_lights = true;

  // The scale held in its range (a bad value draws at full size rather than at none).
  float ClampedScale() const {
    return resolution_scale > 0.0f ? std::clamp(resolution_scale, kMinResolutionScale, 1.0f) : 1.0f;
  }
  bool operator==(const RenderOptions&) const = default;
};

}  // namespace sw
