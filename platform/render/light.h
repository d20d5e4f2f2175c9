#pragma once
// A light. Data only: a scene has one sun (direction = its object's Forward()) and any number of
// point lights (position = its object's position, reaching `Range()` metres). The component's
// enabled flag and its object's activity switch it. Enabled lights are registered in their
// engine's RenderWorld, so the renderer finds them without a scene scan.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sw {

enum class LightKind { kSun, kPoint };

class Light : public Behaviour<Light> {
 public:
  Light() = default;
  explicit Light(LightKind kind) : kind_(kind) {}

  LightKind Kind() const { return kind_; }
  void SetKind(LightKind kind) { kind_ = kind; }
  // Linear RGB; default white.
  Vec3 Color() const { return color_; }
  void SetColor(Vec3 color) { color_ = color; }
  // Default 1.
  float Intensity() const { return intensity_; }
  void SetIntensity(float intensity) { intensity_ = intensity; }
  // Point lights only; metres, default 10.
  float Range() const { return range_m_; }
  void SetRange(float range_m) { range_m_ = range_m; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  LightKind kind_ = LightKind::kPoint;
  Vec3 color_{1.0f};
  float intensity_ = 1.0f;
  float range_m_ = 10.0f;
};

}  // namespace sw
