/*
 * Paints the speed-limit pictures pixel by pixel and gives the texture library one painter for
 * each name. Registration takes the numbered names from SignFaceTexture, so code that asks for a
 * face should build its name there too. The blank face uses the same painter with no digits.
 */
#include "content/scenes/sign_faces.h"

#include <cmath>
#include <string_view>

#include "content/scenes/digit_font.h"
#include "content/scenes/glyph_painter.h"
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
      // Distance from the centre in disc radii of 32 pixels: x 0, y 31 gives about 0.98, so red,
      // while a corner gives about 1.39 and stays white.
      const float r = std::hypot(x - centre, y - centre) / (0.5f * kSize_px);
      if (r <= 1.0f && r > kRingInside) image.Set(x, y, kRed);
    }
  }
  // Each cell of the digit grid is `scale` pixels; digits stand one cell apart.
  const int scale = digits.size() > 2 ? 3 : 5;
  const GlyphLine line =
      CentredGlyphLine(digits.size(), kDigitColumns, kDigitRows, scale, kSize_px, kSize_px);
  PaintGlyphLine(
      image, line,
      [&digits](size_t d, int column, int row) {
        // The difference indexes the glyph table directly, so digits may hold only '0' to '9'.
        return kDigitGlyphs[static_cast<size_t>(digits[d] - '0')][static_cast<size_t>(row)]
                           [static_cast<size_t>(column)] == '#';
      },
      kBlack);
  return image;
}

}  // namespace

std::string SignFaceTexture(int limit) {
  return "speed_sign_" + std::to_string(limit);
}

void RegisterSignFaces(TextureLibrary& library) {
  for (int limit : kSignFaceLimits) {
    const std::string name = SignFaceTexture(limit);
    // The painter copies the limit, so it does not depend on the loop variable when it runs.
    if (library.Find(name) == kNoTexture)
      library.Register(name, [limit] { return PaintFace(std::to_string(limit)); });
  }
  if (library.Find(kBlankSignFace) == kNoTexture)
    library.Register(kBlankSignFace, [] { return PaintFace(""); });
}

}  // namespace sw
