/*
 * Checks the path from a font file to placed glyph quads: a font is loaded, an atlas built on it
 * packs glyph bitmaps as characters are asked for, and the layout turns text into lines of quads
 * with the atlas's help. The font is loaded once and shared, while the tests that need an atlas
 * build their own, so that its contents, revision and refusals start fresh. Positions are in
 * pixels with y pointing up.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "platform/core/log.h"
#include "platform/render/font.h"
#include "platform/render/glyph_atlas.h"
#include "platform/render/text_layout.h"

namespace sw::test {
namespace {

// Loaded on the first call and kept until the program ends, so an atlas built on the returned
// reference cannot outlive its font.
const Font& DejaVu() {
  static const std::unique_ptr<Font> font =
      Font::FromFile(STEELWAY_ASSETS_DIR "/fonts/DejaVuSans.ttf");
  return *font;
}

// Touching edges do not count: a glyph that spans x 0 to 10 and one that starts at x 10 fail 10 <
// 10, so tight packing passes.
bool Overlap(const GlyphAtlas::Glyph& a, const GlyphAtlas::Glyph& b) {
  const glm::ivec2 a_max = a.atlas_px + a.atlas_size_px, b_max = b.atlas_px + b.atlas_size_px;
  return a.atlas_px.x < b_max.x && b.atlas_px.x < a_max.x && a.atlas_px.y < b_max.y &&
         b.atlas_px.y < a_max.y;
}

TEST(Font, ShipsTheGlyphsTheGameWrites) {
  ASSERT_NE(&DejaVu(), nullptr);
  GlyphAtlas atlas(DejaVu());
  for (const char32_t c : {U'A', U'é', U'’', U'★', U'€', U'…'}) {
    const GlyphAtlas::Glyph* glyph = atlas.Find(c);
    ASSERT_NE(glyph, nullptr);
    EXPECT_NE(glyph->index, 0) << static_cast<unsigned>(c);
    EXPECT_TRUE(glyph->has_bitmap);
    EXPECT_GT(glyph->advance_em, 0.2f);
  }
  // A space is still found, with no bitmap to draw; only a refused glyph comes back null.
  EXPECT_FALSE(atlas.Find(U' ')->has_bitmap);
  EXPECT_GT(DejaVu().LineHeight(), DejaVu().Ascent());

  LogSink sink;
  const GlyphAtlas::Glyph* missing = atlas.Find(U'\U0001F682');  // not in the font
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->index, 0);  // the missing-glyph box
  atlas.Find(U'\U0001F682');
  EXPECT_EQ(sink.Lines().size(), 1u);
  EXPECT_TRUE(sink.Contains("U+1F682"));

  EXPECT_EQ(Font::FromBytes({1, 2, 3}, "junk"), nullptr);
}

TEST(GlyphAtlas, PacksWithoutOverlapGrowsAndRefusesWhenFull) {
  GlyphAtlas atlas(DejaVu(), 128, 128);
  std::vector<const GlyphAtlas::Glyph*> packed;
  LogSink sink;
  uint64_t revision = atlas.Revision();
  char32_t c = U'A';
  // The loop stops at the first refusal and leaves c on the refused character, which the checks
  // below ask for again. Had everything fitted, c would end one past 'z' and the assertion after
  // the loop would fail.
  for (; c <= U'z'; ++c) {
    const GlyphAtlas::Glyph* glyph = atlas.Find(c);
    if (!glyph) break;
    EXPECT_GT(atlas.Revision(), revision);
    revision = atlas.Revision();
    packed.push_back(glyph);
  }
  ASSERT_LE(c, U'z') << "a 128x128 atlas should fill up";
  EXPECT_GT(packed.size(), 4u);
  EXPECT_EQ(atlas.Height(), 128);  // grew from its first height to the most it may
  EXPECT_EQ(atlas.Pixels().size(), 128u * 128u);
  for (size_t i = 0; i < packed.size(); ++i) {
    const glm::ivec2 end = packed[i]->atlas_px + packed[i]->atlas_size_px;
    EXPECT_TRUE(end.x <= 128 && end.y <= 128);
    for (size_t k = i + 1; k < packed.size(); ++k)
      EXPECT_FALSE(Overlap(*packed[i], *packed[k])) << i << " " << k;
  }
  // Refused glyphs are reported once, and stay refused.
  EXPECT_EQ(atlas.Find(c), nullptr);
  // This character was not asked for before, yet the single log line has to cover its refusal too.
  EXPECT_EQ(atlas.Find(c + 1), nullptr);
  EXPECT_EQ(sink.Lines().size(), 1u);
  EXPECT_TRUE(sink.Contains("full"));
}

TEST(TextLayout, DecodesUtf8AndReplacesMalformedBytes) {
  // The literal with \xFF is split because a hex escape takes in every hex digit that follows, and
  // b is one. The last case holds the first two of the three bytes of ★, and each becomes a
  // replacement character of its own.
  const std::array<std::pair<std::string, std::u32string>, 5> cases{{
      {"Abc", U"Abc"},
      {"Driver’s ★", U"Driver’s ★"},
      {"\xC3\xA9t\xC3\xA9", U"été"},
      {"a\xFF"
       "b",
       U"a\uFFFDb"},
      {"\xE2\x98", U"\uFFFD\uFFFD"},  // cut short
  }};
  for (const auto& [bytes, expected] : cases)
    EXPECT_EQ(DecodeUtf8(bytes), expected) << bytes;
}

TEST(TextLayout, WrapsAtSpacesToTheRectWidth) {
  GlyphAtlas atlas(DejaVu());
  const Rect rect{{100, 100}, {300, 400}};
  const TextLayout one_line = LayOutText(atlas, "Level", 20, rect, TextAlignment::kUpperLeft);
  EXPECT_EQ(one_line.line_count, 1);
  const TextLayout wrapped = LayOutText(atlas, "The next station is three kilometres ahead", 20,
                                        rect, TextAlignment::kUpperLeft);
  EXPECT_GT(wrapped.line_count, 1);
  for (const GlyphQuad& q : wrapped.quads)
    EXPECT_LE(q.rect.max.x, rect.max.x + 1.0f);
  EXPECT_LE(wrapped.size_px.x, rect.Size().x);
  // The empty line between the two adjacent breaks counts as well, which makes four.
  const TextLayout broken =
      LayOutText(atlas, "one\ntwo\n\nfour", 20, rect, TextAlignment::kUpperLeft);
  EXPECT_EQ(broken.line_count, 4);
  // A word wider than the rect runs over instead of vanishing.
  const TextLayout long_word = LayOutText(atlas, "Supercalifragilistic", 40, {{0, 0}, {50, 50}},
                                          TextAlignment::kMiddleCenter);
  EXPECT_EQ(long_word.line_count, 1);
  EXPECT_EQ(long_word.quads.size(), 20u);
}

TEST(TextLayout, AlignsTheBlockInTheRect) {
  GlyphAtlas atlas(DejaVu());
  const Rect rect{{0, 0}, {400, 200}};
  struct Case {
    TextAlignment alignment;
    float x;  // 0 left, 0.5 centre, 1 right
    float y;  // 0 bottom, 0.5 middle, 1 top
  };
  for (const Case& c :
       {Case{TextAlignment::kUpperLeft, 0, 1}, Case{TextAlignment::kMiddleCenter, 0.5f, 0.5f},
        Case{TextAlignment::kLowerRight, 1, 0}, Case{TextAlignment::kUpperRight, 1, 1},
        Case{TextAlignment::kLowerLeft, 0, 0}}) {
    const TextLayout layout = LayOutText(atlas, "Hello", 32, rect, c.alignment);
    // Starts inside out, so the first quad replaces both corners.
    Rect ink{Vec2(1e9f), Vec2(-1e9f)};
    for (const GlyphQuad& q : layout.quads) {
      ink.min = glm::min(ink.min, q.rect.min);
      ink.max = glm::max(ink.max, q.rect.max);
    }
    // Glyph bitmaps carry a few pixels of distance field around the ink.
    const float slack = GlyphAtlas::kPadding_px * 32 / GlyphAtlas::kEm_px + 4;
    // The factor shares out the room left over: a block 100 px wide in this 400 px rect starts at
    // 0, 150 or 300.
    const float left = c.x * (rect.Size().x - layout.size_px.x);
    EXPECT_NEAR(ink.min.x, left, slack) << static_cast<int>(c.alignment);
    const float bottom = c.y * (rect.Size().y - layout.size_px.y);
    // No letter of Hello goes below the baseline, so the ink may start a descent above the block's
    // bottom; the tolerance is widened by that much.
    EXPECT_NEAR(ink.min.y, bottom, slack + 32 * DejaVu().Descent())
        << static_cast<int>(c.alignment);
    EXPECT_NEAR(ink.max.y, bottom + layout.size_px.y, slack + 8) << static_cast<int>(c.alignment);
  }
}

TEST(TextLayout, KernsPairs) {
  GlyphAtlas atlas(DejaVu());
  // Laid out separately, the letters have no neighbour to kern with, so their summed widths are
  // the unkerned width of the pair.
  const float apart = LayOutText(atlas, "A", 100, {}, TextAlignment::kLowerLeft).size_px.x +
                      LayOutText(atlas, "V", 100, {}, TextAlignment::kLowerLeft).size_px.x;
  EXPECT_LT(LayOutText(atlas, "AV", 100, {}, TextAlignment::kLowerLeft).size_px.x, apart - 2.0f);
}

}  // namespace
}  // namespace sw::test
