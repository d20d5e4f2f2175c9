/*
 * Hides two coordinate systems behind one set of functions. Reading, writing and the unit all
 * choose between them through RectOnCanvas, so the three agree for a given element, and a slide is
 * built from the first two.
 */
#include "game/effects/panel_slide.h"

#include <memory>

#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace game {
namespace {

sw::RectTransform* RectOnCanvas(const sw::SceneObject& element) {
  sw::RectTransform* rect = element.GetComponent<sw::RectTransform>();
  // A rect without a canvas counts as off the canvas, since it has no size to take a unit from.
  return rect && rect->GetCanvas() ? rect : nullptr;
}

}  // namespace

float PanelCoordinate(const sw::SceneObject& element, int axis) {
  if (sw::RectTransform* rect = RectOnCanvas(element)) return rect->AnchoredPosition()[axis];
  return element.Position()[axis];
}

void SetPanelCoordinate(sw::SceneObject& element, int axis, float value) {
  if (sw::RectTransform* rect = RectOnCanvas(element)) {
    // Reads the whole position and replaces one axis, so that slides on x and y can run side by
    // side.
    sw::Vec2 position = rect->AnchoredPosition();
    position[axis] = value;
    rect->SetAnchoredPosition(position);
    return;
  }
  sw::Vec3 position = element.Position();
  position[axis] = value;
  element.SetPosition(position);
}

float PanelUnit(const sw::SceneObject& element, int axis) {
  if (sw::RectTransform* rect = RectOnCanvas(element)) return rect->GetCanvas()->Size()[axis];
  return 1.0f;
}

sw::TweenHandle SlidePanelCoordinate(sw::SceneObject& element, int axis, float target,
                                     sw::TweenOptions options) {
  // Shared by the two callbacks, which outlive this call: on_start fills it in and each step reads
  // it.
  auto from = std::make_shared<float>(0.0f);
  const sw::Ref<sw::SceneObject> self = &element;
  options.on_start = [self, axis, from] {
    if (sw::SceneObject* e = self.Get()) *from = PanelCoordinate(*e, axis);
  };
  // Tweens a progress from 0 to 1 because the real start is not yet known. From 100 to a target of
  // 500, t = 0.25 gives 200.
  return element.GetEngine().Tweens().ValueTo(
      element, 0.0f, 1.0f,
      [self, axis, from, target](float t) {
        if (sw::SceneObject* e = self.Get())
          SetPanelCoordinate(*e, axis, *from + (target - *from) * t);
      },
      options);
}

}  // namespace game
