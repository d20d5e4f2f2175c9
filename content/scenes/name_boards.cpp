/*
 * Paints station names into textures from letter and digit patterns held as text. NameBoardTexture
 * registers a painter under the name's texture; when the painter runs, PaintBoard lays down rim
 * and board, sizes the letters to fit, and has Filled decide cell by cell which squares to colour.
 */
#include "content/scenes/name_boards.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "content/scenes/digit_font.h"
#include "content/scenes/glyph_painter.h"
#include "platform/render/rgba_image.h"
#include "platform/render/texture_library.h"

namespace sw {
namespace {

constexpr char kTexturePrefix[] = "name_board_";
constexpr int kHeight_px = 48;
constexpr int kWidth_px = static_cast<int>(kHeight_px * kNameBoardAspect);
constexpr int kRim_px = 3;
constexpr int kGlyphRows = 5;
constexpr int kGlyphColumns = 5;
constexpr Vec4 kBoard{0.08f, 0.16f, 0.42f, 1.0f};
constexpr Vec4 kLetters{1.0f};

// Indexed by letter from A, then by row, then by column. Filled reads it unchecked, so each row
// string must keep its five characters.
constexpr std::array<std::array<std::string_view, kGlyphRows>, 26> kLetterGlyphs{{
    {".###.", "#...#", "#####", "#...#", "#...#"}, {"####.", "#...#", "####.", "#...#", "####."},
    {".####", "#....", "#....", "#....", ".####"}, {"####.", "#...#", "#...#", "#...#", "####."},
    {"#####", "#....", "####.", "#....", "#####"}, {"#####", "#....", "####.", "#....", "#...."},
    {".####", "#....", "#..##", "#...#", ".####"}, {"#...#", "#...#", "#####", "#...#", "#...#"},
    {"#####", "..#..", "..#..", "..#..", "#####"}, {"..###", "...#.", "...#.", "#..#.", ".##.."},
    {"#...#", "#..#.", "###..", "#..#.", "#...#"}, {"#....", "#....", "#....", "#....", "#####"},
    {"#...#", "##.##", "#.#.#", "#...#", "#...#"}, {"#...#", "##..#", "#.#.#", "#..##", "#...#"},
    {".###.", "#...#", "#...#", "#...#", ".###."}, {"####.", "#...#", "####.", "#....", "#...."},
    {".###.", "#...#", "#.#.#", "#..#.", ".##.#"}, {"####.", "#...#", "####.", "#..#.", "#...#"},
    {".####", "#....", ".###.", "....#", "####."}, {"#####", "..#..", "..#..", "..#..", "..#.."},
    {"#...#", "#...#", "#...#", "#...#", ".###."}, {"#...#", "#...#", "#...#", ".#.#.", "..#.."},
    {"#...#", "#...#", "#.#.#", "##.##", "#...#"}, {"#...#", ".#.#.", "..#..", ".#.#.", "#...#"},
    {"#...#", ".#.#.", "..#..", "..#..", "..#.."}, {"#####", "...#.", "..#..", ".#...", "#####"},
}};

// Whether the cell (column, row) of character `c`'s glyph is filled; digits are drawn in their
// own narrower font, centred in the cell.
bool Filled(char c, int column, int row) {
  const auto r = static_cast<size_t>(row);
  if (std::isalpha(static_cast<unsigned char>(c))) {
    const auto index = static_cast<size_t>(std::toupper(static_cast<unsigned char>(c)) - 'A');
    return kLetterGlyphs[index][r][static_cast<size_t>(column)] == '#';
  }
  // Digits start one column in, so column 1 of the cell reads column 0 of the digit's glyph.
  // Spaces and other signs fall through and stay blank.
  if (std::isdigit(static_cast<unsigned char>(c)) && column >= 1 && column <= kDigitColumns)
    return kDigitGlyphs[static_cast<size_t>(c - '0')][r][static_cast<size_t>(column - 1)] == '#';
  return false;
}

RgbaImage PaintBoard(const std::string& name) {
  // The whole image starts white; the board painted inside it leaves 3 px of white as the rim.
  RgbaImage image(kWidth_px, kHeight_px, kLetters);
  FillRect(image, kRim_px, kRim_px, kWidth_px - kRim_px, kHeight_px - kRim_px, kBoard);
  // Letters stand one cell apart; the cell is as large as the board lets the name be.
  const int columns = std::max(1, GlyphLineCells(name.size(), kGlyphColumns));
  // The margins leave 228 by 36 px. Up to 32 columns the height decides, 36 / 5 = 7 px a cell; 59
  // columns give 228 / 59 = 3 px. An empty name counts as one column, which avoids dividing by
  // zero.
  const int cell = std::max(
      1, std::min((kHeight_px - 4 * kRim_px) / kGlyphRows, (kWidth_px - 4 * kRim_px) / columns));
  const GlyphLine line =
      CentredGlyphLine(name.size(), kGlyphColumns, kGlyphRows, cell, kWidth_px, kHeight_px);
  PaintGlyphLine(
      image, line, [&name](size_t i, int column, int row) { return Filled(name[i], column, row); },
      kLetters);
  return image;
}

}  // namespace

std::string NameBoardTexture(TextureLibrary& library, std::string_view name) {
  std::string texture = kTexturePrefix + std::string(name);
  // The painter holds its own copy of the name, as the text behind the view may be gone by the
  // time it runs.
  if (library.Find(texture) == kNoTexture)
    library.Register(texture, [text = std::string(name)] { return PaintBoard(text); });
  return texture;
}

}  // namespace sw
