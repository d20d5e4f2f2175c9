/*
 * Remembers the full rect once and derives every later width from it, never from the current
 * width, so repeated changes do not add up errors.
 */
#include "game/effects/gui_progress_bar.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace game {

void GUIProgressBar::BindMethods(sw::MethodTable<GUIProgressBar>& table) {
  table.Add("SetBasicRect", &GUIProgressBar::SetBasicRect);
}

void GUIProgressBar::OnStart() {
  SetBasicRect();
}

// Call this while the picture has its full size: whatever width it has now becomes the new 100
// percent.
void GUIProgressBar::SetBasicRect() {
  sw::RectTransform* rect = Object().GetComponent<sw::RectTransform>();
  if (!rect) {
    sw::LogWarning("GUIProgressBar on \"" + Object().Name() + "\": no picture rect");
    SetEnabled(false);
    return;
  }
  const sw::Vec2 at = rect->AnchoredPosition();
  _TextureCompleteRect = {at, at + rect->SizeDelta()};
  _TextureCurrentRect = _TextureCompleteRect;
}

void GUIProgressBar::OnUpdate() {
  if (mf_Percentage == f_PercentageVisible) return;
  sw::RectTransform* rect = Object().GetComponent<sw::RectTransform>();
  if (!rect) return;
  // Stores the value before clamping, so a steady 150 is applied once and not again every frame.
  f_PercentageVisible = mf_Percentage;
  const float full = _TextureCompleteRect.Size().x;
  // With a full width of 200, 25 gives 50, while 150 gives 200 and a negative value 0.
  const float width = std::clamp(full * mf_Percentage / 100.0f, 0.0f, full);
  _TextureCurrentRect.max.x = _TextureCurrentRect.min.x + width;
  rect->SetSizeDelta({width, _TextureCompleteRect.Size().y});
}

}  // namespace game
