#pragma once
// A text element: a string drawn in the graphic's colour at a font size in reference units,
// aligned inside the element's rect. Texts let touches through unless made raycast targets.

#include <string>

#include "platform/ui/graphic.h"

namespace sw {

enum class TextAlignment {
  kUpperLeft,
  kUpperCenter,
  kUpperRight,
  kMiddleLeft,
  kMiddleCenter,
  kMiddleRight,
  kLowerLeft,
  kLowerCenter,
  kLowerRight,
};

class Text : public Behaviour<Text, Graphic> {
 public:
  Text() { SetRaycastTarget(false); }
  explicit Text(std::string string) : Text() { string_ = std::move(string); }

  const std::string& String() const { return string_; }
  void SetString(std::string string) { string_ = std::move(string); }
  // Reference units; default 24.
  float FontSize() const { return font_size_; }
  void SetFontSize(float size) { font_size_ = size; }
  // Default centred.
  TextAlignment Alignment() const { return alignment_; }
  void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }
  // A band of this colour around the glyphs, so the text reads over any scene; its width is a
  // share of the font size. Default transparent: none. Fades with the text's own opacity.
  Vec4 OutlineColor() const { return outline_color_; }
  void SetOutlineColor(Vec4 color) { outline_color_ = color; }

 private:
  std::string string_;
  float font_size_ = 24.0f;
  TextAlignment alignment_ = TextAlignment::kMiddleCenter;
  Vec4 outline_color_{0.0f};
};

}  // namespace sw
