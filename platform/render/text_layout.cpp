/*
 * Turns UTF-8 text into positioned glyph quads inside a rectangle. The text is decoded to code
 * points, broken into lines measured in ems, then placed line by line in pixels with y pointing
 * up. Measuring and placing both add kerning and advances in the same way, so a line's measured
 * width can be used to align it.
 */
#include "platform/render/text_layout.h"

#include <cmath>

namespace sw {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct Line {
  size_t begin = 0;  // code point range [begin, end)
  size_t end = 0;
  float width_em = 0.0f;
};

bool IsSpace(char32_t c) {
  return c == U' ' || c == U'\t';
}

// Widths in ems, with kerning between neighbours.
class Measure {
 public:
  Measure(const Font& font, const std::u32string& text) : font_(font), text_(text) {}
  float Width(size_t begin, size_t end) const {
    float width = 0.0f;
    int previous = -1;
    // Tabs are measured as single spaces, as LayOutText places them. The first glyph has no
    // neighbour, so no kerning is added for it.
    for (size_t i = begin; i < end; ++i) {
      const int glyph = font_.GlyphIndex(IsSpace(text_[i]) ? U' ' : text_[i]);
      if (previous >= 0) width += font_.Kerning(previous, glyph);
      width += font_.Advance(glyph);
      previous = glyph;
    }
    return width;
  }

 private:
  const Font& font_;
  const std::u32string& text_;
};

// Greedy breaking: each line takes as many space-separated words as fit in `max_em`.
std::vector<Line> BreakLines(const std::u32string& text, const Measure& measure, float max_em) {
  std::vector<Line> lines;
  size_t start = 0;
  // The test includes the end of the text, so empty text gives one empty line and a trailing
  // newline gives an empty last line. The result therefore has at least one line.
  while (start <= text.size()) {
    size_t stop = text.find(U'\n', start);
    if (stop == std::u32string::npos) stop = text.size();
    Line line{start, start, 0.0f};
    size_t i = start;
    while (i < stop) {
      // A step takes the spaces before a word together with the word, so they count towards the
      // width only if the word stays on this line.
      size_t word_end = i;
      while (word_end < stop && IsSpace(text[word_end]))
        ++word_end;
      while (word_end < stop && !IsSpace(text[word_end]))
        ++word_end;
      // Measured from the start of the line rather than added up, so kerning across the joins is
      // included.
      const float width = measure.Width(line.begin, word_end);
      // A word that is too wide on its own still goes on an empty line and overflows, which keeps
      // the loop moving. A width of 0 or less turns wrapping off. With 1 em glyphs, no kerning and
      // a limit of 5, "aaa bbb" would need 7 and breaks after "aaa".
      if (line.end > line.begin && max_em > 0.0f && width > max_em) {
        lines.push_back(line);
        while (i < stop && IsSpace(text[i]))
          ++i;  // the break swallows the spaces
        line = {i, i, 0.0f};
        continue;
      }
      line.end = word_end;
      line.width_em = width;
      i = word_end;
    }
    lines.push_back(line);
    start = stop + 1;
  }
  return lines;
}

float Horizontal(TextAlignment a) {  // 0 left, 0.5 centre, 1 right
  switch (a) {
    case TextAlignment::kUpperLeft:
    case TextAlignment::kMiddleLeft:
    case TextAlignment::kLowerLeft:
      return 0.0f;
    case TextAlignment::kUpperCenter:
    case TextAlignment::kMiddleCenter:
    case TextAlignment::kLowerCenter:
      return 0.5f;
    default:
      return 1.0f;
  }
}

float Vertical(TextAlignment a) {  // 0 bottom, 0.5 middle, 1 top
  switch (a) {
    case TextAlignment::kUpperLeft:
    case TextAlignment::kUpperCenter:
    case TextAlignment::kUpperRight:
      return 1.0f;
    case TextAlignment::kMiddleLeft:
    case TextAlignment::kMiddleCenter:
    case TextAlignment::kMiddleRight:
      return 0.5f;
    default:
      return 0.0f;
  }
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  // Each pass consumes at least one byte, so there are never more code points than bytes.
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits tell how many continuation bytes follow; -1 marks a byte that
    // cannot start a character.
    const int extra = lead < 0x80           ? 0
                      : (lead >> 5) == 0x6  ? 1
                      : (lead >> 4) == 0xE  ? 2
                      : (lead >> 3) == 0x1E ? 3
                                            : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one to three extra bytes. For
    // E2 82 AC it starts at 2, then grows to 0x82 and 0x20AC.
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    bool valid = true;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      c = (c << 6) | (next & 0x3F);
    }
    if (!valid) {
      out.push_back(kReplacement);
      // Only the lead is skipped, so the byte that broke the sequence is read afresh: C3 41 gives
      // a replacement and then "A".
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

TextLayout LayOutText(GlyphAtlas& atlas, std::string_view utf8, float size_px, const Rect& rect,
                      TextAlignment alignment) {
  TextLayout out;
  if (size_px <= 0.0f) return out;
  const Font& font = atlas.GetFont();
  const std::u32string text = DecodeUtf8(utf8);
  const Measure measure(font, text);
  // Dividing by the text size turns the rectangle's width into ems, the unit BreakLines measures
  // in.
  const std::vector<Line> lines = BreakLines(text, measure, rect.Size().x / size_px);

  const float line_height = font.LineHeight() * size_px;
  const float ascent = font.Ascent() * size_px;
  // The last line adds only its ascent and descent, not a full line height.
  const float block_height =
      static_cast<float>(lines.size() - 1) * line_height + ascent + font.Descent() * size_px;
  const float v = Vertical(alignment);
  // Blends between the rectangle's top and a block resting on its bottom. With the bottom at 0, a
  // height of 100 and a block of 40, the top is at 100, 70 or 40 for upper, middle and lower.
  const float top = rect.min.y + v * rect.Size().y + (1.0f - v) * block_height;
  out.line_count = static_cast<int>(lines.size());
  out.size_px.y = block_height;

  const float h = Horizontal(alignment);
  for (size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    const float width = line.width_em * size_px;
    out.size_px.x = std::max(out.size_px.x, width);
    // Shares out the spare width; when a line is too wide this is negative, so centred text sticks
    // out on both sides.
    float pen = rect.min.x + h * (rect.Size().x - width);
    // Rounded so that each line sits on a whole pixel row, whatever the line height.
    const float baseline = std::round(top - ascent - static_cast<float>(l) * line_height);
    int previous = -1;
    for (size_t i = line.begin; i < line.end; ++i) {
      const char32_t c = IsSpace(text[i]) ? U' ' : text[i];
      const GlyphAtlas::Glyph* glyph = atlas.Find(c);
      // A character the atlas does not return still gets an index from the font, so the pen moves
      // on and later glyphs keep their places.
      const int index = glyph ? glyph->index : font.GlyphIndex(c);
      if (previous >= 0) pen += font.Kerning(previous, index) * size_px;
      previous = index;
      if (glyph && glyph->has_bitmap) {
        const Vec2 corner(pen + glyph->top_left_em.x * size_px,
                          baseline + glyph->top_left_em.y * size_px);
        const Vec2 size = glyph->size_em * size_px;
        // The corner is the glyph's top left while the rectangle wants its lowest corner first, so
        // the height is subtracted from y.
        out.quads.push_back({{Vec2(corner.x, corner.y - size.y), Vec2(corner.x + size.x, corner.y)},
                             glyph->atlas_px,
                             glyph->atlas_size_px});
      }
      pen += font.Advance(index) * size_px;
    }
  }
  return out;
}

}  // namespace sw
