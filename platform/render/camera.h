#pragma once
// A camera: how the scene is projected onto the screen. Data only; the renderer draws through
// the enabled cameras in depth order. The camera looks along its object's Forward() (+z) with
// Up() (+y) towards the top of the screen and Right() (+x) to the right. Screen points are pixels
// with the origin at the bottom left. Enabled cameras are registered in their engine's
// RenderWorld, which finds the main one.

#include <array>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sw {

enum class Projection { kPerspective, kOrthographic };

class Camera : public Behaviour<Camera> {
 public:
  static constexpr int kLayerCount = 32;
  using LayerDistances = std::array<float, kLayerCount>;

  Projection GetProjection() const { return projection_; }
  void SetProjection(Projection projection) { projection_ = projection; }
  // Vertical field of view in degrees (perspective). Default 60.
  float FieldOfView() const { return field_of_view_deg_; }
  void SetFieldOfView(float degrees) { field_of_view_deg_ = degrees; }
  // Half the view's height in world units (orthographic). Default 5.
  float OrthographicSize() const { return orthographic_size_; }
  void SetOrthographicSize(float size) { orthographic_size_ = size; }
  // Clip planes in metres from the camera. Defaults 0.3 and 1000.
  float NearClip() const { return near_m_; }
  void SetNearClip(float near_m) { near_m_ = near_m; }
  float FarClip() const { return far_m_; }
  void SetFarClip(float far_m) { far_m_ = far_m; }
  // Per-layer cull distances in metres; 0 means the far plane.
  const LayerDistances& LayerCullDistances() const { return layer_cull_distances_m_; }
  void SetLayerCullDistances(const LayerDistances& distances_m) {
    layer_cull_distances_m_ = distances_m;
  }
  // The distance beyond which objects of `layer` are not drawn.
  float CullDistance(int layer) const;
  // Draw order among cameras: lower depth draws first. Default 0.
  float Depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }

  // World to GL view space (x right, y up, looking down -z). Our world is left-handed in GL's
  // terms (Right x Up = Forward), so the matrix mirrors and the renderer flips its front faces.
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix(float aspect) const;

  // The ray from the near plane through `pixel`; direction unit length.
  Ray ScreenPointToRay(Vec2 pixel, Vec2 screen_size) const;
  // Pixel x, y and the depth in metres along Forward(); a depth <= 0 is behind the camera and
  // its x, y mean nothing.
  Vec3 WorldToScreenPoint(Vec3 world, Vec2 screen_size) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  Projection projection_ = Projection::kPerspective;
  float field_of_view_deg_ = 60.0f;
  float orthographic_size_ = 5.0f;
  float near_m_ = 0.3f;
  float far_m_ = 1000.0f;
  LayerDistances layer_cull_distances_m_{};
  float depth_ = 0.0f;
};

}  // namespace sw
