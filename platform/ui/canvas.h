#pragma once
// A screen-space canvas: the root of a tree of UI elements, drawn over the 3D view. Layout is in
// reference units (a 1280x720 screen by default); the canvas scales them to the screen by the
// screen's width, its height or a blend of both, and places its own object so that world
// positions under it are screen pixels (origin bottom left). Canvases with a higher sort order
// draw, and take touches, on top. A canvas sits on a root object or under plain unscaled ones;
// a canvas under another canvas is its own canvas, not part of the outer one.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/rect.h"

namespace sw {

class Canvas : public Behaviour<Canvas> {
 public:
  static constexpr Vec2 kReferenceResolution{1280.0f, 720.0f};

  int SortOrder() const { return sort_order_; }
  void SetSortOrder(int sort_order) { sort_order_ = sort_order; }
  Vec2 ReferenceResolution() const { return reference_resolution_; }
  void SetReferenceResolution(Vec2 resolution);
  // 0 scales by the width, 1 by the height, in between blends them logarithmically. Default 1,
  // which keeps the full reference height on every landscape screen.
  float MatchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match);
  // On, the whole reference rect fits every screen: the factor is the smaller of the width's and
  // the height's, and the match is unused. Default off.
  bool ShrinksToFit() const { return shrink_to_fit_; }
  void SetShrinkToFit(bool shrink);

  // Screen pixels per reference unit for the current screen.
  float ScaleFactor() const;
  // The canvas's size in reference units: the screen divided by the scale factor.
  Vec2 Size() const;
  Vec2 ScreenSize() const;
  // The rect the canvas lays its children out in: its size, pivot at the centre.
  LayoutFrame Frame() const { return {Size(), Vec2(0.5f)}; }

  // Places this canvas's object over the screen (the UI system calls it before layout).
  void Sync();

  void OnCreate() override;

 private:
  void LayoutChanged();

  int sort_order_ = 0;
  Vec2 reference_resolution_ = kReferenceResolution;
  float match_ = 1.0f;
  bool shrink_to_fit_ = false;
};

}  // namespace sw
