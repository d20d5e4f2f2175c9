#include "content/scenes/sign_faces.h"

#include <cmath>
#include <string_view>

#include "content/scenes/digit_font.h"
#include "platform/render/rgba_image.h"
#include "platform/render/texture_library.h"

namespace sw {
namespace {

constexpr int kSize_px = 64;
constexpr float kRingInside = 0.78f;  // of the disc's radius
constexpr Vec4 kWhite{1.0f};
constexpr Vec4 kRed{0.8f, 0.08f, 0.06f, 1.0f};
constexpr Vec4 kBlack{0.05f, 0.05f, 0.05f, 1.0f};

RgbaImage PaintFace(const std::string& digits) {
  RgbaImage image(kSize_px, kSize_px, kWhite);
  const float centre = 0.5f * (kSize_px - 1);
  for (int y = 0; y < kSize_px; ++y) {
    for (int x = 0; x < kSize_px; ++x) {
      const float r = std::hypot(x - centre, y - centre) / (0.5f * kSize_px);
      if (r <= 1.0f && r > kRingInside) image.Set(x, y, kRed);
    }
  }
  if (digits.empty()) return image;
  // Each cell of the digit grid is `scale` pixels; digits stand one cell apart.
  const int columns = static_cast<int>(digits.size()) * 4 - 1;
  const int scale = digits.size() > 2 ? 3 : 5;
  const int left = (kSize_px - columns * scale) / 2;
  const int top = (kSize_px - 5 * scale) / 2;
  for (size_t d = 0; d < digits.size(); ++d) {
    const auto& glyph = kDigitGlyphs[static_cast<size_t>(digits[d] - '0')];
    for (int row = 0; row < kDigitRows; ++row) {
      for (int column = 0; column < kDigitColumns; ++column) {
        if (glyph[static_cast<size_t>(row)][static_cast<size_t>(column)] != '#') continue;
        const int x0 = left + (static_cast<int>(d) * 4 + column) * scale;
        const int y0 = top + row * scale;
        for (int y = y0; y < y0 + scale; ++y) {
          for (int x = x0; x < x0 + scale; ++x)
            image.Set(x, y, kBlack);
        }
      }
    }
  }
  return image;
}

}  // namespace

std::string SignFaceTexture(int limit) {
  return "speed_sign_" + std::to_string(limit);
}

void RegisterSignFaces(TextureLibrary& library) {
  for (int limit : kSignFaceLimits) {
    const std::string name = SignFaceTexture(limit);
    if (library.Find(name) == kNoTexture)
      library.Register(name, [limit] { return PaintFace(std::to_string(limit)); });
  }
  if (library.Find(kBlankSignFace) == kNoTexture)
    library.Register(kBlankSignFace, [] { return PaintFace(""); });
}

}  // namespace sw
