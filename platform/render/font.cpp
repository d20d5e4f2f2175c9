/*
 * Loads a TrueType font through stb_truetype and converts its integer font units to ems. Both
 * factories end in Init, so a caller receives either a font with its metrics ready or nullptr.
 * Every later query reads the parsed info_ and scales by em_scale_, which Init must have set
 * first.
 */
#include "platform/render/font.h"

#include <stb/stb_truetype.h>

#include <cstdio>

#include "platform/core/log.h"

namespace sw {

std::unique_ptr<Font> Font::FromBytes(std::vector<uint8_t> bytes, std::string name) {
  // The constructor is private, which rules out std::make_unique. On failure the unique_ptr frees
  // the half-built font.
  std::unique_ptr<Font> font(new Font(std::move(bytes), std::move(name)));
  if (!font->Init()) {
    LogError("Font: " + font->name_ + " is not a TrueType font");
    return nullptr;
  }
  return font;
}

std::unique_ptr<Font> Font::FromFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    LogError("Font: cannot open " + path);
    return nullptr;
  }
  std::vector<uint8_t> bytes;
  uint8_t chunk[16384];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
    bytes.insert(bytes.end(), chunk, chunk + n);
  std::fclose(file);
  return FromBytes(std::move(bytes), path);
}

Font::Font(std::vector<uint8_t> bytes, std::string name)
    : bytes_(std::move(bytes)), name_(std::move(name)), info_(std::make_unique<stbtt_fontinfo>()) {}

// Defined here because the header only forward-declares stbtt_fontinfo, and unique_ptr needs the
// complete type to delete it.
Font::~Font() = default;

bool Font::Init() {
  if (bytes_.empty()) return false;
  const int offset = stbtt_GetFontOffsetForIndex(bytes_.data(), 0);
  // stb_truetype keeps a pointer into bytes_ instead of copying, so the vector must not be changed
  // or reallocated while info_ is in use.
  if (offset < 0 || !stbtt_InitFont(info_.get(), bytes_.data(), offset)) return false;
  em_scale_ = stbtt_ScaleForMappingEmToPixels(info_.get(), 1.0f);
  int ascent = 0, descent = 0, line_gap = 0;
  stbtt_GetFontVMetrics(info_.get(), &ascent, &descent, &line_gap);
  ascent_em_ = static_cast<float>(ascent) * em_scale_;
  // The font stores descent as a negative number below the baseline; flipping it gives the
  // positive depth. The line height subtracts the raw value for the same reason: 800 - (-200) + 90
  // = 1090 units.
  descent_em_ = static_cast<float>(-descent) * em_scale_;
  line_height_em_ = static_cast<float>(ascent - descent + line_gap) * em_scale_;
  return em_scale_ > 0.0f;
}

int Font::GlyphIndex(char32_t codepoint) const {
  return stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codepoint));
}

float Font::Advance(int glyph) const {
  int advance = 0, left_bearing = 0;
  stbtt_GetGlyphHMetrics(info_.get(), glyph, &advance, &left_bearing);
  return static_cast<float>(advance) * em_scale_;
}

float Font::Kerning(int left_glyph, int right_glyph) const {
  return static_cast<float>(stbtt_GetGlyphKernAdvance(info_.get(), left_glyph, right_glyph)) *
         em_scale_;
}

Font::SdfBitmap Font::GlyphSdf(int glyph, float em_px, int padding_px) const {
  SdfBitmap out;
  int x_offset = 0, y_offset = 0;
  const float scale = em_scale_ * em_px;
  // With padding 8 each pixel is worth 128 / 8 = 16 steps: 4 px outside the outline reads 64, 4 px
  // inside reads 192. The padding must be above zero, as it is the divisor.
  unsigned char* values = stbtt_GetGlyphSDF(info_.get(), scale, glyph, padding_px, 128,
                                            128.0f / static_cast<float>(padding_px), &out.width,
                                            &out.height, &x_offset, &y_offset);
  if (!values) return {};
  // stb_truetype measures y downwards, so a bitmap starting 20 px above the baseline arrives as
  // -20 and is stored as +20.
  out.top_left_px = Vec2(static_cast<float>(x_offset), static_cast<float>(-y_offset));
  out.values.assign(values,
                    values + static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  // The buffer belongs to stb_truetype's allocator, so it is copied out first and released with
  // the matching call.
  stbtt_FreeSDF(values, nullptr);
  return out;
}

}  // namespace sw
