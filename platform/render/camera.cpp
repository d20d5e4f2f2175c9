/*
 * Turns the pose of the camera's object and its lens settings into drawing matrices and into
 * conversions between pixels and world space. ScreenPointToRay and WorldToScreenPoint share
 * HalfExtents, so they apply the same framing in opposite directions, working from the object's
 * axes rather than inverting a matrix. Enabling and disabling adds the camera to the context's
 * render world and removes it.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/scene_context.h"
#include "platform/core/scene_object.h"
#include "platform/render/render_world.h"

namespace sw {
namespace {

// Half extents of the view at unit distance (perspective) or in world units (orthographic).
Vec2 HalfExtents(const Camera& camera, Vec2 screen_size) {
  const float aspect = screen_size.x / screen_size.y;
  // At 60 degrees this is tan(30°) = 0.577, and a 16:9 screen then gives a half width of 1.026.
  const float half_height = camera.GetProjection() == Projection::kPerspective
                                ? std::tan(glm::radians(camera.FieldOfView()) * 0.5f)
                                : camera.OrthographicSize();
  return {half_height * aspect, half_height};
}

}  // namespace

float Camera::CullDistance(int layer) const {
  if (layer < 0 || layer >= kLayerCount) return far_m_;
  const float distance = layer_cull_distances_m_[static_cast<size_t>(layer)];
  // A layer can only shorten the view: with the far plane at 1000, 200 stays 200 and 5000 becomes
  // 1000.
  return distance > 0.0f ? std::min(distance, far_m_) : far_m_;
}

Mat4 Camera::ViewMatrix() const {
  const SceneObject& o = Object();
  const Vec3 right = o.Right();
  const Vec3 up = o.Up();
  const Vec3 back = -o.Forward();
  const Vec3 eye = o.Position();
  Mat4 view(1.0f);
  for (int c = 0; c < 3; ++c) {
    // glm indexes column first, so the axes fill the rows. That is the transpose of the object's
    // rotation, which inverts it because the axes are orthonormal.
    view[c][0] = right[c];
    view[c][1] = up[c];
    view[c][2] = back[c];
  }
  view[3] = Vec4(-glm::dot(right, eye), -glm::dot(up, eye), -glm::dot(back, eye), 1.0f);
  return view;
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  if (projection_ == Projection::kPerspective) {
    return glm::perspective(glm::radians(field_of_view_deg_), aspect, near_m_, far_m_);
  }
  const float h = orthographic_size_;
  return glm::ortho(-h * aspect, h * aspect, -h, h, near_m_, far_m_);
}

Ray Camera::ScreenPointToRay(Vec2 pixel, Vec2 screen_size) const {
  const SceneObject& o = Object();
  // Maps 0..size to -1..1: pixel 480 of 1920 becomes -0.5.
  const Vec2 ndc = pixel / screen_size * 2.0f - 1.0f;
  const Vec2 offset = ndc * HalfExtents(*this, screen_size);
  const Vec3 across = o.Right() * offset.x + o.Up() * offset.y;
  Ray ray;
  if (projection_ == Projection::kPerspective) {
    // Left unnormalised on purpose of the next line: its forward part is exactly 1, so scaling by
    // near_m_ lands on the near plane even at the screen's corners.
    const Vec3 through = o.Forward() + across;  // at unit distance
    ray.origin = o.Position() + through * near_m_;
    ray.direction = glm::normalize(through);
  } else {
    ray.origin = o.Position() + across + o.Forward() * near_m_;
    ray.direction = o.Forward();
  }
  return ray;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, Vec2 screen_size) const {
  const SceneObject& o = Object();
  const Vec3 v = world - o.Position();
  const float depth = glm::dot(v, o.Forward());
  Vec2 offset(glm::dot(v, o.Right()), glm::dot(v, o.Up()));
  // A negative depth flips both signs here, so a point behind the camera can still land inside the
  // screen; check z before using x and y.
  if (projection_ == Projection::kPerspective) offset /= depth;
  const Vec2 ndc = offset / HalfExtents(*this, screen_size);
  return Vec3((ndc + 1.0f) * 0.5f * screen_size, depth);
}

void Camera::OnEnable() {
  Context().Render().Add(*this);
}

void Camera::OnDisable() {
  Context().Render().Remove(*this);
}

}  // namespace sw
