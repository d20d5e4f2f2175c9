#pragma once
// An 8-bit RGBA picture, rows from the top down: texture contents and screenshots. Writing PNG
// files goes through stb_image_write (our own implementation unit, the same on every platform).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace sw {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4

  RgbaImage() = default;
  // Filled with `color` (components 0..1).
  RgbaImage(int width_px, int height_px, Vec4 color = Vec4(0.0f));

  bool Empty() const { return width <= 0 || height <= 0; }
  // (0, 0) is the top-left pixel; components 0..1.
  Vec4 At(int x, int y) const;
  void Set(int x, int y, Vec4 color);
};

// False, with a log line, when the file cannot be written.
bool WritePng(const std::string& path, const RgbaImage& image);

}  // namespace sw
