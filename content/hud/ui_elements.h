#pragma once
// Small builders for screen UI: a canvas, and elements placed in their parent's rect by anchors,
// pivot, anchored position and size (reference units of a 1280x720 canvas), carrying an image,
// a text, a button or a slider. Sprites are names of shapes and glyphs that the renderer draws
// ("rounded_panel", "icon_horn", "icon_star"). Elements are made in creation order, which is also
// their draw order: later siblings draw on top.

#include <string>

#include "platform/core/math.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace sw {

class Button;
class Canvas;
class Image;
class RectTransform;
class Scene;
class SceneObject;

struct UiPlace {
  Vec2 anchor_min{0.5f};
  Vec2 anchor_max{0.5f};
  Vec2 pivot{0.5f};
  Vec2 position{0.0f};  // anchored position
  Vec2 size{100.0f};    // size delta: the size itself unless the anchors stretch
};

// Pinned to one point of the parent (fractions: (0, 1) is the top left), with the element's
// pivot at the same point of itself, so `position` is the offset from that corner or edge.
UiPlace PinnedAt(Vec2 anchor, Vec2 position, Vec2 size);
// Stretched over the whole parent, `inset` inside each edge.
UiPlace Filling(float inset = 0.0f);

struct TextStyle {
  float font_size = 24.0f;
  Vec4 color{1.0f};
  TextAlignment alignment = TextAlignment::kMiddleCenter;
};

// A root object with a screen canvas on it.
Canvas& AddCanvas(Scene& scene, std::string name, int sort_order);
RectTransform& AddElement(Scene& scene, std::string name, SceneObject& parent,
                          const UiPlace& place);
// Images take touches; pass `takes_touches` false for decoration over a control.
Image& AddImage(Scene& scene, std::string name, SceneObject& parent, const UiPlace& place,
                std::string sprite, Vec4 color = Vec4(1.0f), bool takes_touches = true);
Text& AddText(Scene& scene, std::string name, SceneObject& parent, const UiPlace& place,
              std::string text, const TextStyle& style);
// An image that clicks with its object's name, and gives way under the finger.
Button& AddButton(Scene& scene, std::string name, SceneObject& parent, const UiPlace& place,
                  std::string sprite, Vec4 color = Vec4(1.0f));

struct SliderLook {
  std::string track_sprite = "slider_track";
  std::string fill_sprite;  // empty: no fill
  std::string handle_sprite = "slider_handle";
  Vec4 track_color{1.0f};
  Vec4 fill_color{1.0f};
  Vec4 handle_color{1.0f};
  // The handle's length along the slider, and how far it reaches past the track across it.
  float handle_length = 60.0f;
  float handle_overhang = 20.0f;
};

// The slider's object carries the track image (the touch area); the fill and handle are its
// children, named `name` + "Fill" and `name` + "Handle".
Slider& AddSlider(Scene& scene, std::string name, SceneObject& parent, const UiPlace& place,
                  SliderDirection direction, float min, float max, float value,
                  const SliderLook& look);

}  // namespace sw
