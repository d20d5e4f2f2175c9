/*
 * Builds UI elements in layers. AddElement creates the object and sets its rectangle, AddImage and
 * AddText put a graphic on that, and AddButton and AddSlider start from AddImage. The caller gets
 * back a reference to the topmost component and reaches the others through its object.
 */
#include "content/hud/ui_elements.h"

#include "game/effects/ui_button_click_animation.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace sw {

// One point serves as both anchors and the pivot, so the same fraction of parent and element line
// up. Anchor (0.5, 0) with position (0, 12) rests the element's bottom edge 12 units above the
// parent's.
UiPlace PinnedAt(Vec2 anchor, Vec2 position, Vec2 size) {
  return {anchor, anchor, anchor, position, size};
}

// With the anchors on opposite corners, the size delta is the difference from the parent's size.
// An inset of 10 gives -20 on each axis, which the centred pivot splits into 10 per edge.
UiPlace Filling(float inset) {
  return {Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(-2.0f * inset)};
}

Canvas& AddCanvas(Scene& scene, std::string name, int sort_order) {
  Canvas& canvas = scene.CreateObject(std::move(name)).AddComponent<Canvas>();
  canvas.SetSortOrder(sort_order);
  return canvas;
}

RectTransform& AddElement(Scene& scene, std::string name, SceneObject& parent,
                          const UiPlace& place) {
  RectTransform& rect = scene.CreateObject(std::move(name), &parent).AddComponent<RectTransform>();
  rect.SetAnchors(place.anchor_min, place.anchor_max);
  rect.SetPivot(place.pivot);
  rect.SetSizeDelta(place.size);
  rect.SetAnchoredPosition(place.position);
  return rect;
}

Image& AddImage(Scene& scene, std::string name, SceneObject& parent, const UiPlace& place,
                std::string sprite, Vec4 color, bool takes_touches) {
  Image& image =
      AddElement(scene, std::move(name), parent, place).Object().AddComponent<Image>(sprite);
  image.SetColor(color);
  image.SetRaycastTarget(takes_touches);
  return image;
}

Text& AddText(Scene& scene, std::string name, SceneObject& parent, const UiPlace& place,
              std::string text, const TextStyle& style) {
  Text& label = AddElement(scene, std::move(name), parent, place)
                    .Object()
                    .AddComponent<Text>(std::move(text));
  label.SetFontSize(style.font_size);
  label.SetColor(style.color);
  label.SetAlignment(style.alignment);
  return label;
}

Button& AddButton(Scene& scene, std::string name, SceneObject& parent, const UiPlace& place,
                  std::string sprite, Vec4 color) {
  // AddImage's default for touches is kept here, so the image is the area that receives the press.
  Image& image = AddImage(scene, std::move(name), parent, place, std::move(sprite), color);
  image.Object().AddComponent<game::UIButtonClickAnimation>();
  return image.Object().AddComponent<Button>();
}

Slider& AddSlider(Scene& scene, std::string name, SceneObject& parent, const UiPlace& place,
                  SliderDirection direction, float min, float max, float value,
                  const SliderLook& look) {
  // The name is copied, not moved, because the fill and handle names are built from it further
  // down.
  Image& track = AddImage(scene, name, parent, place, look.track_sprite, look.track_color);
  SceneObject& object = track.Object();
  Slider& slider = object.AddComponent<Slider>();
  slider.SetDirection(direction);
  slider.SetRange(min, max);
  slider.SetValueWithoutNotify(value);

  const bool vertical =
      direction == SliderDirection::kBottomToTop || direction == SliderDirection::kTopToBottom;
  // The fill takes no touches, so it does not cover the track's touch area, and it is made before
  // the handle so that the handle draws over it.
  if (!look.fill_sprite.empty()) {
    // Anchors come from the slider; a zero size delta makes the fill exactly its span.
    Image& fill =
        AddImage(scene, name + "Fill", object, Filling(), look.fill_sprite, look.fill_color, false);
    slider.SetFillRect(fill.Object().GetComponent<RectTransform>());
  }
  // Across the slider the handle stretches with the track, so its delta there is twice the
  // overhang. With the default look a vertical slider gets (40, 60): 20 past the track on either
  // side and 60 along it.
  UiPlace handle_place = Filling();
  handle_place.size = vertical ? Vec2(look.handle_overhang * 2.0f, look.handle_length)
                               : Vec2(look.handle_length, look.handle_overhang * 2.0f);
  Image& handle =
      AddImage(scene, name + "Handle", object, handle_place, look.handle_sprite, look.handle_color);
  slider.SetHandleRect(handle.Object().GetComponent<RectTransform>());
  return slider;
}

}  // namespace sw
