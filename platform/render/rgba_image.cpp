/*
 * Stores colours as four bytes per pixel, converting to and from 0..1 on each access, and writes
 * the result as a PNG.
 */
#include "platform/render/rgba_image.h"

#include <stb/stb_image_write.h>

#include <algorithm>

#include "platform/core/log.h"

namespace sw {
namespace {

// Adding a half rounds to the nearest step instead of down: 0.5 becomes 127.5 + 0.5 = 128. Values
// outside 0..1 are held at the ends.
uint8_t ToByte(float value) {
  return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

// Negative sizes count as 0, which gives an empty image with no pixels.
RgbaImage::RgbaImage(int width_px, int height_px, Vec4 color)
    : width(std::max(width_px, 0)), height(std::max(height_px, 0)) {
  pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      Set(x, y, color);
  }
}

Vec4 RgbaImage::At(int x, int y) const {
  // Coordinates must lie inside the image. In a picture 10 wide, (3, 2) starts at byte (2 * 10 +
  // 3) * 4 = 92.
  const uint8_t* p =
      &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void RgbaImage::Set(int x, int y, Vec4 color) {
  uint8_t* p =
      &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  for (int c = 0; c < 4; ++c)
    p[c] = ToByte(color[c]);
}

bool WritePng(const std::string& path, const RgbaImage& image) {
  // The empty test comes first, so the writer is never called without pixels. Rows are packed,
  // hence a stride of width * 4.
  if (image.Empty() || !stbi_write_png(path.c_str(), image.width, image.height, 4,
                                       image.pixels.data(), image.width * 4)) {
    LogError("WritePng: cannot write " + std::to_string(image.width) + "x" +
             std::to_string(image.height) + " image to " + path);
    return false;
  }
  return true;
}

}  // namespace sw
