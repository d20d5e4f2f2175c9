/*
 * Caches glyphs by code point. On a first request Find rasterises the glyph, Place reserves room
 * on the current row, and the bitmap is copied there and the revision raised. Glyphs are never
 * moved or evicted, so texel positions stay valid as the atlas grows.
 */
#include "platform/render/glyph_atlas.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/log.h"

namespace sw {
namespace {

constexpr int kGap_px = 1;  // between bitmaps, so filtering never reads a neighbour
constexpr int kFirstHeight_px = 256;

std::string CodepointName(char32_t codepoint) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(codepoint));
  return text;
}

}  // namespace

// Members initialise in declaration order: the height needs the maximum, and the pixels need both
// sizes. The font is kept by pointer and must outlive the atlas.
GlyphAtlas::GlyphAtlas(const Font& font, int width_px, int max_height_px)
    : font_(&font),
      width_px_(width_px),
      max_height_px_(std::max(max_height_px, 1)),
      height_px_(std::min(kFirstHeight_px, max_height_px_)),
      pixels_(static_cast<size_t>(width_px_) * static_cast<size_t>(height_px_), 0) {}

// The returned pointer survives later calls: map nodes stay put and none are erased.
const GlyphAtlas::Glyph* GlyphAtlas::Find(char32_t codepoint) {
  if (const auto it = glyphs_.find(codepoint); it != glyphs_.end()) return &it->second;
  // Remembering refusals avoids rasterising the same glyph on every request.
  if (refused_.contains(codepoint)) return nullptr;

  Glyph glyph;
  glyph.index = font_->GlyphIndex(codepoint);
  if (glyph.index == 0) {
    LogWarning("GlyphAtlas: " + font_->Name() + " has no glyph for " + CodepointName(codepoint) +
               "; drawing the missing-glyph box");
  }
  glyph.advance_em = font_->Advance(glyph.index);
  const Font::SdfBitmap bitmap = font_->GlyphSdf(glyph.index, kEm_px, kPadding_px);
  // An empty bitmap, as for a space, takes no room but is still cached for its advance.
  if (bitmap.width > 0 && bitmap.height > 0) {
    glm::ivec2 at;
    if (!Place({bitmap.width, bitmap.height}, at)) {
      if (!full_logged_) {
        LogError("GlyphAtlas: the " + std::to_string(width_px_) + "x" +
                 std::to_string(max_height_px_) + " atlas is full; " + CodepointName(codepoint) +
                 " and later new glyphs are not drawn");
        full_logged_ = true;
      }
      refused_.insert(codepoint);
      return nullptr;
    }
    // Copied by rows, as bitmap and atlas differ in width.
    for (int row = 0; row < bitmap.height; ++row) {
      std::copy_n(&bitmap.values[static_cast<size_t>(row) * static_cast<size_t>(bitmap.width)],
                  bitmap.width,
                  &pixels_[static_cast<size_t>(at.y + row) * static_cast<size_t>(width_px_) +
                           static_cast<size_t>(at.x)]);
    }
    ++revision_;
    glyph.has_bitmap = true;
    glyph.atlas_px = at;
    glyph.atlas_size_px = {bitmap.width, bitmap.height};
    glyph.top_left_em = bitmap.top_left_px / kEm_px;
    glyph.size_em = Vec2(bitmap.width, bitmap.height) / kEm_px;
  }
  return &glyphs_.emplace(codepoint, glyph).first->second;
}

bool GlyphAtlas::Place(glm::ivec2 size, glm::ivec2& at) {
  if (size.x + kGap_px > width_px_) return false;
  if (shelf_.x + size.x + kGap_px > width_px_) {  // start a new row
    shelf_ = {0, shelf_.y + shelf_height_};
    shelf_height_ = 0;
  }
  const int bottom = shelf_.y + size.y + kGap_px;
  if (bottom > height_px_) {
    // Doubles up to the maximum: a bottom at 300 takes 256 to 512.
    int height = height_px_;
    while (height < bottom && height < max_height_px_)
      height = std::min(height * 2, max_height_px_);
    if (bottom > height) return false;
    height_px_ = height;
    // The width is fixed, so added rows leave existing texels in place.
    pixels_.resize(static_cast<size_t>(width_px_) * static_cast<size_t>(height_px_), 0);
  }
  at = shelf_;
  shelf_.x += size.x + kGap_px;
  shelf_height_ = std::max(shelf_height_, size.y + kGap_px);
  return true;
}

}  // namespace sw
