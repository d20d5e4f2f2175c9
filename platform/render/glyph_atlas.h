#pragma once
// Signed-distance glyphs of one font, made on first use and packed in rows into a one-channel
// atlas that grows (doubling its height) as glyphs arrive. A distance field scales to every text
// size from one bitmap per glyph; the renderer uploads the atlas whenever its revision changes.
// Nothing is dropped silently: a code point the font lacks draws as the font's missing-glyph
// box, and a full atlas refuses the glyph; each is logged once.

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/font.h"

namespace sw {

class GlyphAtlas {
 public:
  static constexpr float kEm_px = 40.0f;  // the size glyphs are rasterised at
  static constexpr int kPadding_px = 6;   // how far the field reaches past the outline
  static constexpr int kDefaultWidth_px = 1024;
  static constexpr int kDefaultMaxHeight_px = 2048;

  struct Glyph {
    int index = 0;  // in the font
    float advance_em = 0.0f;
    bool has_bitmap = false;  // false for spaces
    Vec2 top_left_em{0.0f};   // the bitmap's corner from the pen position, y up
    Vec2 size_em{0.0f};
    glm::ivec2 atlas_px{0};  // the bitmap's top-left texel, rows counted from the top
    glm::ivec2 atlas_size_px{0};
  };

  explicit GlyphAtlas(const Font& font, int width_px = kDefaultWidth_px,
                      int max_height_px = kDefaultMaxHeight_px);

  // The glyph for a code point, packed on first use, or nullptr when the atlas is full.
  const Glyph* Find(char32_t codepoint);
  const Font& GetFont() const { return *font_; }

  int Width() const { return width_px_; }
  int Height() const { return height_px_; }
  // Rows top down, Width() * Height() values.
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  // Changes whenever the pixels change.
  uint64_t Revision() const { return revision_; }
  // Distance-field steps per rasterised pixel, for the shader.
  static constexpr float StepsPerPixel() { return 128.0f / static_cast<float>(kPadding_px); }

 private:
  bool Place(glm::ivec2 size, glm::ivec2& at);

  const Font* font_;
  int width_px_;
  int max_height_px_;
  int height_px_;
  std::vector<uint8_t> pixels_;
  uint64_t revision_ = 1;
  glm::ivec2 shelf_{0};  // where the current row has room (x) and where it starts (y)
  int shelf_height_ = 0;
  bool full_logged_ = false;
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::unordered_set<char32_t> refused_;  // code points that did not fit
};

}  // namespace sw
