/*
 * Turns anchors, pivot, size delta and anchored position into an object's local position, and
 * reads a position set from elsewhere back into an anchored one. Frames are worked out from the
 * canvas down: each gives the size and pivot that the next element needs for its own size and
 * reference point. Sync then reconciles the result with the transform, while changes that affect
 * children mark the layout dirty.
 */
#include "platform/ui/rect_transform.h"

#include <limits>
#include <vector>

#include "platform/core/scene_context.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace sw {

void RectTransform::SetAnchorMin(Vec2 anchor) {
  SetAnchors(anchor, anchor_max_);
}

void RectTransform::SetAnchorMax(Vec2 anchor) {
  SetAnchors(anchor_min_, anchor);
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  // Adopts any outside move while the old anchors still define the reference point; measured
  // against the new ones it would give a different anchored position.
  SyncChain();
  anchor_min_ = min;
  anchor_max_ = max;
  SyncSelf();
  LayoutChanged();
}

void RectTransform::SetPivot(Vec2 pivot) {
  SyncChain();
  pivot_ = pivot;
  SyncSelf();
  LayoutChanged();
}

Vec2 RectTransform::AnchoredPosition() {
  SyncChain();
  return anchored_position_;
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
  SyncChain();
  anchored_position_ = position;
  SyncSelf();
}

// The size enters neither the reference point nor the local position, so this element needs no
// sync.
void RectTransform::SetSizeDelta(Vec2 size) {
  size_delta_ = size;
  LayoutChanged();
}

Vec2 RectTransform::Size() const {
  return FrameIn(ParentFrame()).size;
}

Rect RectTransform::ScreenRect() {
  return ScreenRectOf(Object(), SyncChain());
}

Canvas* RectTransform::GetCanvas() const {
  return Object().GetComponentInParent<Canvas>();
}

// In an 800-wide parent, anchors 0 and 1 with a delta of -20 give a width of 780. Without a parent
// frame the delta alone is the size.
LayoutFrame RectTransform::FrameIn(const std::optional<LayoutFrame>& parent) const {
  const Vec2 parent_size = parent ? parent->size : Vec2(0.0f);
  return {parent_size * (anchor_max_ - anchor_min_) + size_delta_, pivot_};
}

Rect RectTransform::ScreenRectOf(const SceneObject& object, const LayoutFrame& frame) {
  const Vec2 low = -frame.pivot * frame.size;
  const Vec2 high = low + frame.size;
  const Mat4& world = object.WorldMatrix();
  // Starts inverted so that the first corner replaces both bounds. A rotated frame can have its
  // extremes at any corner, so all four are tried.
  Rect rect{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
  for (const Vec2 corner : {low, high, Vec2(low.x, high.y), Vec2(high.x, low.y)}) {
    const Vec2 p(world * Vec4(corner, 0.0f, 1.0f));
    rect.min = glm::min(rect.min, p);
    rect.max = glm::max(rect.max, p);
  }
  return rect;
}

std::optional<LayoutFrame> RectTransform::ParentFrame() const {
  const SceneObject* parent = Object().Parent();
  if (!parent) return std::nullopt;
  if (const auto* canvas = parent->GetComponent<Canvas>()) return canvas->Frame();
  if (const auto* rect = parent->GetComponent<RectTransform>()) {
    return rect->FrameIn(rect->ParentFrame());
  }
  return std::nullopt;
}

// For a parent 800 wide with pivot 0.5, anchors 0.25 and 0.75 and own pivot 0, this gives -400 +
// 800 * 0.25 = -200.
Vec2 RectTransform::AnchorReference(const std::optional<LayoutFrame>& parent) const {
  if (!parent) return Vec2(0.0f);
  const Vec2 parent_min = -parent->pivot * parent->size;
  return parent_min + parent->size * (anchor_min_ + (anchor_max_ - anchor_min_) * pivot_);
}

void RectTransform::Sync(const std::optional<LayoutFrame>& parent) {
  SceneObject& object = Object();
  const Vec3 local = object.LocalPosition();
  const Vec2 reference = AnchorReference(parent);
  // Moved by someone else since we last placed it (a tween, a re-parent): adopt that position.
  if (!written_local_ || Vec2(local) != *written_local_) {
    anchored_position_ = Vec2(local) - reference;
  }
  // With reference 100 and anchored position 20 the object sits at 120. A tween to 150 makes the
  // anchored position 50; if the reference then becomes 200, the object goes to 250.
  const Vec2 wanted = reference + anchored_position_;
  if (Vec2(local) != wanted) object.SetLocalPosition(Vec3(wanted, local.z));
  written_local_ = wanted;
}

LayoutFrame RectTransform::SyncChain() {
  // This object and its parents up to the canvas, then laid out from the top.
  std::vector<SceneObject*> chain;
  Canvas* canvas = nullptr;
  for (SceneObject* o = &Object(); o; o = o->Parent()) {
    if ((canvas = o->GetComponent<Canvas>())) break;
    chain.push_back(o);
  }
  std::optional<LayoutFrame> frame;
  if (canvas) {
    canvas->Sync();
    frame = canvas->Frame();
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    RectTransform* rect = (*it)->GetComponent<RectTransform>();
    if (!rect) {
      // Elements below a plain object must not inherit the frame from above it.
      frame.reset();
      continue;
    }
    rect->Sync(frame);
    frame = rect->FrameIn(frame);
  }
  return *frame;  // the last link is this element
}

void RectTransform::SyncSelf() {
  // On a canvas object the canvas places the object.
  if (!Object().GetComponent<Canvas>()) Sync(ParentFrame());
}

void RectTransform::OnCreate() {
  LayoutChanged();
}

void RectTransform::LayoutChanged() {
  Context().Ui().MarkLayoutDirty();
}

}  // namespace sw
