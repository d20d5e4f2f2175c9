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

 private:
  std::string string_;
  float font_size_ = 24.0f;
  TextAlignment alignment_ = TextAlignment::kMiddleCenter;
};

}  // namespace sw
