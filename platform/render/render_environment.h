#pragma once
// A scene's sky, fog and ambient light. Data only: the renderer reads the current environment
// each frame (RenderWorld::Environment, the one most recently enabled that is still enabled), or
// these defaults when there is none. Colours are linear RGB 0..1.
//
// The sky is a gradient from the horizon colour up to the top colour; below the horizon it fades
// to the fog colour. Fog is linear in distance from the camera, from FogStart to FogEnd metres;
// a FogEnd of 0 turns it off. Ambient light is added to every lit surface.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sw {

struct EnvironmentSettings {
  Vec3 sky_top{0.28f, 0.50f, 0.86f};
  Vec3 sky_horizon{0.78f, 0.86f, 0.94f};
  Vec3 fog_color{0.78f, 0.86f, 0.94f};
  float fog_start_m = 150.0f;
  float fog_end_m = 900.0f;
  Vec3 ambient{0.38f, 0.40f, 0.45f};
};

class RenderEnvironment : public Behaviour<RenderEnvironment> {
 public:
  const EnvironmentSettings& Settings() const { return settings_; }
  void SetSettings(const EnvironmentSettings& settings) { settings_ = settings; }

  Vec3 SkyTopColor() const { return settings_.sky_top; }
  void SetSkyTopColor(Vec3 color) { settings_.sky_top = color; }
  Vec3 SkyHorizonColor() const { return settings_.sky_horizon; }
  void SetSkyHorizonColor(Vec3 color) { settings_.sky_horizon = color; }
  Vec3 FogColor() const { return settings_.fog_color; }
  void SetFogColor(Vec3 color) { settings_.fog_color = color; }
  // Metres; defaults 150 and 900.
  float FogStart() const { return settings_.fog_start_m; }
  float FogEnd() const { return settings_.fog_end_m; }
  void SetFogDistances(float start_m, float end_m) {
    settings_.fog_start_m = start_m;
    settings_.fog_end_m = end_m;
  }
  Vec3 AmbientColor() const { return settings_.ambient; }
  void SetAmbientColor(Vec3 color) { settings_.ambient = color; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  EnvironmentSettings settings_;
};

}  // namespace sw
