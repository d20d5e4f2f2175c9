#pragma once
// Layout of a UI element inside its parent's rect, in the parent's units (reference units under
// a canvas). The anchors are fractions of the parent's rect (min and max; apart they stretch the
// element); the pivot is the fraction of the element's own rect that the anchored position
// places, relative to the anchors' reference point; the size delta is what the element adds to
// the anchors' span. A canvas object needs no RectTransform (its rect is the screen; one there
// is ignored); the parent of an element is laid out by its RectTransform or its canvas, and a
// plain parent counts as an empty rect at its origin.
//
// The object's transform holds the element's position, as for any object: its world position is
// the pivot in screen pixels, and tweens or code may move it. A change of the parent's rect, of
// the anchors or of the pivot keeps the anchored position (the UI system carries children along
// at the start of the next frame; a call on the element itself does it at once).

#include <optional>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/rect.h"

namespace sw {

class Canvas;
class SceneObject;

class RectTransform : public Behaviour<RectTransform> {
 public:
  Vec2 AnchorMin() const { return anchor_min_; }
  Vec2 AnchorMax() const { return anchor_max_; }
  void SetAnchorMin(Vec2 anchor);
  void SetAnchorMax(Vec2 anchor);
  void SetAnchors(Vec2 min, Vec2 max);
  // Default (0.5, 0.5).
  Vec2 Pivot() const { return pivot_; }
  void SetPivot(Vec2 pivot);
  Vec2 AnchoredPosition();
  void SetAnchoredPosition(Vec2 position);
  // Default (100, 100).
  Vec2 SizeDelta() const { return size_delta_; }
  void SetSizeDelta(Vec2 size);

  // The element's size in its parent's units.
  Vec2 Size() const;
  // The element's rect in screen pixels (the bounds of its transformed corners).
  Rect ScreenRect();
  // The nearest canvas at or above this element, or nullptr.
  Canvas* GetCanvas() const;

  // UI system side, laying out a canvas tree top-down with the parent's frame at hand (nullopt
  // for a plain parent). Sync brings the transform and the anchored position in line.
  void Sync(const std::optional<LayoutFrame>& parent);
  LayoutFrame FrameIn(const std::optional<LayoutFrame>& parent) const;
  // The bounds, in pixels, of an object's frame transformed to the screen.
  static Rect ScreenRectOf(const SceneObject& object, const LayoutFrame& frame);

  void OnCreate() override;

 private:
  // The parent's frame, worked out up to the canvas.
  std::optional<LayoutFrame> ParentFrame() const;
  // Where the anchored position is measured from, in the parent's local units.
  Vec2 AnchorReference(const std::optional<LayoutFrame>& parent) const;
  // Syncs the parents top-down, then this element; returns this element's frame.
  LayoutFrame SyncChain();
  void SyncSelf();
  void LayoutChanged();

  Vec2 anchor_min_{0.5f};
  Vec2 anchor_max_{0.5f};
  Vec2 pivot_{0.5f};
  Vec2 size_delta_{100.0f};
  Vec2 anchored_position_{0.0f};
  // The local position this component last wrote; a different one was moved by someone else.
  std::optional<Vec2> written_local_;
};

}  // namespace sw
