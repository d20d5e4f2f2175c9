#pragma once
// Lays out a UI text: UTF-8 decoding, kerning, line breaks and alignment in a screen rect, with
// glyph bitmaps from a GlyphAtlas. Lines break at '\n' and, where a line would run past the
// rect's width, at the last space before it (a word longer than the width runs over). The block
// of lines is aligned in the rect and may overflow it. Pixels, origin at the bottom left.

#include <string>
#include <string_view>
#include <vector>

#include "platform/render/glyph_atlas.h"
#include "platform/ui/rect.h"
#include "platform/ui/text.h"

namespace sw {

struct GlyphQuad {
  Rect rect;               // on screen
  glm::ivec2 atlas_px{0};  // top-left texel of the bitmap
  glm::ivec2 atlas_size_px{0};
};

struct TextLayout {
  std::vector<GlyphQuad> quads;
  int line_count = 0;
  Vec2 size_px{0.0f};  // the widest line, and the block's height
};

// `size_px` is the em size on screen.
TextLayout LayOutText(GlyphAtlas& atlas, std::string_view text, float size_px, const Rect& rect,
                      TextAlignment alignment);

// Malformed bytes read as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace sw
