/*
 * Answers canvas and visibility questions by searching the parents on each call, so re-parenting
 * leaves no stale result.
 */
#include "platform/ui/graphic.h"

#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"

namespace sw {

Canvas* Graphic::GetCanvas() const {
  return Object().GetComponentInParent<Canvas>();
}

bool Graphic::IsVisible() const {
  if (!IsActiveAndEnabled()) return false;
  const Canvas* canvas = GetCanvas();
  return canvas && canvas->IsActiveAndEnabled();
}

}  // namespace sw
