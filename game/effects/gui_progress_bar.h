#pragma once
// A bar that shows a percentage by its picture's width: SetBasicRect remembers the picture's
// full rect (at start, or again when called), and every frame in which mf_Percentage differs
// from the shown value the picture takes the full width × percentage / 100, clamped between 0
// and the full width, from its left edge (the picture's pivot is put there). Rects are in the
// element's own layout units: reference units on a canvas.

#include "platform/core/component.h"
#include "platform/ui/rect.h"

namespace game {

class GUIProgressBar : public sw::Behaviour<GUIProgressBar> {
 public:
  sw::Rect _TextureCompleteRect;
  sw::Rect _TextureCurrentRect;
  float mf_Percentage = 0.0f;
  float f_PercentageVisible = 1.0f;

  static void BindMethods(sw::MethodTable<GUIProgressBar>& table);

  void OnStart() override;
  void OnUpdate() override;

  void SetBasicRect();
};

}  // namespace game
