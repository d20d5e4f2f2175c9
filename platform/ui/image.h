#pragma once
// An image element: a sprite the renderer draws from shapes and glyphs ("rounded_panel",
// "icon_horn"), tinted by the graphic's colour, or with no sprite a plain rectangle of that
// colour. Images take touches by default.

#include <string>

#include "platform/ui/graphic.h"

namespace sw {

class Image : public Behaviour<Image, Graphic> {
 public:
  Image() = default;
  explicit Image(std::string sprite) : sprite_(std::move(sprite)) {}

  // Empty: a plain colour rectangle.
  const std::string& Sprite() const { return sprite_; }
  void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }

 private:
  std::string sprite_;
};

}  // namespace sw
