/*
 * Computes the screen-to-reference scale afresh on each call, so Size and Sync follow the current
 * screen; the setters only store their value and mark the layout dirty, leaving the object's
 * transform to the next Sync.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_context.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/ui/ui_system.h"

namespace sw {

void Canvas::SetReferenceResolution(Vec2 resolution) {
  // At least 1 per axis, so ScaleFactor never divides by zero.
  reference_resolution_ = glm::max(resolution, Vec2(1.0f));
  LayoutChanged();
}

void Canvas::SetMatchWidthOrHeight(float match) {
  match_ = std::clamp(match, 0.0f, 1.0f);
  LayoutChanged();
}

void Canvas::SetShrinkToFit(bool shrink) {
  shrink_to_fit_ = shrink;
  LayoutChanged();
}

Vec2 Canvas::ScreenSize() const {
  return Context().GetInput().ScreenSize();
}

float Canvas::ScaleFactor() const {
  const Vec2 ratio = ScreenSize() / reference_resolution_;
  if (shrink_to_fit_) return std::min(ratio.x, ratio.y);
  // With ratios 2 and 1 and match 0.5, the logs 1 and 0 blend to 0.5, giving about 1.41.
  return std::exp2(std::lerp(std::log2(ratio.x), std::log2(ratio.y), match_));
}

Vec2 Canvas::Size() const {
  return ScreenSize() / ScaleFactor();
}

void Canvas::Sync() {
  SceneObject& o = Object();
  const Vec3 centre(ScreenSize() * 0.5f, 0.0f);
  const Vec3 parent_scale = o.Parent() ? o.Parent()->LossyScale() : Vec3(1.0f);
  const float factor = ScaleFactor();
  // Cancels the parent's scale: factor 3 under a parent scaled 2 gives local 1.5.
  const Vec3 scale = Vec3(factor, factor, 1.0f) / parent_scale;
  // Writes only what differs, so an unchanged screen sets nothing.
  if (o.Position() != centre) o.SetPosition(centre);
  if (o.Rotation() != Quat(1.0f, 0.0f, 0.0f, 0.0f)) o.SetRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (o.LocalScale() != scale) o.SetLocalScale(scale);
}

void Canvas::OnCreate() {
  Context().Ui().AddCanvas(*this);
  Sync();
}

void Canvas::LayoutChanged() {
  Context().Ui().MarkLayoutDirty();
}

}  // namespace sw
