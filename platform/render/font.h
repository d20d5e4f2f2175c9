#pragma once
// A TrueType font read by stb_truetype: metrics, kerning and signed-distance glyph bitmaps.
// Sizes are em sizes in pixels (a 24 px font has a 24 px em square). The font keeps its bytes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

struct stbtt_fontinfo;

namespace sw {

class Font {
 public:
  // nullptr, with a log line, when the bytes are not a font stb_truetype can read. `name` is for
  // log lines.
  static std::unique_ptr<Font> FromBytes(std::vector<uint8_t> bytes, std::string name);
  // Reads a file with the C library (desktop and tests; on phones the backend reads the bytes).
  static std::unique_ptr<Font> FromFile(const std::string& path);
  ~Font();

  const std::string& Name() const { return name_; }
  // Per em: the height above the baseline, the depth below it (positive) and the baseline to
  // baseline distance.
  float Ascent() const { return ascent_em_; }
  float Descent() const { return descent_em_; }
  float LineHeight() const { return line_height_em_; }

  // The glyph for a code point; 0 (the font's missing-glyph box) when the font has none.
  int GlyphIndex(char32_t codepoint) const;
  // Per em.
  float Advance(int glyph) const;
  float Kerning(int left_glyph, int right_glyph) const;

  struct SdfBitmap {
    int width = 0;  // 0 for a glyph with no outline (a space)
    int height = 0;
    Vec2 top_left_px{0.0f};       // from the pen position on the baseline, y up
    std::vector<uint8_t> values;  // rows top down; 128 on the outline, rising inwards
  };
  // A distance field of the glyph at `em_px`, reaching `padding_px` beyond the outline, where it
  // reads 0 (`128 / padding_px` steps per pixel).
  SdfBitmap GlyphSdf(int glyph, float em_px, int padding_px) const;

 private:
  Font(std::vector<uint8_t> bytes, std::string name);
  bool Init();

  std::vector<uint8_t> bytes_;
  std::string name_;
  std::unique_ptr<stbtt_fontinfo> info_;
  float em_scale_ = 0.0f;  // font units to ems
  float ascent_em_ = 0.0f;
  float descent_em_ = 0.0f;
  float line_height_em_ = 0.0f;
};

}  // namespace sw
