#pragma once
// Pixel painting for the boards and signs drawn in code: filled rectangles, and lines of blocky
// glyphs laid out on a grid of square cells.

#include <cstddef>
#include <functional>

#include "platform/core/math.h"

namespace sw {

struct RgbaImage;

// Fills the pixels x0 <= x < x1, y0 <= y < y1.
void FillRect(RgbaImage& image, int x0, int y0, int x1, int y1, Vec4 color);

// `count` glyphs of `columns` x `rows` cells, `advance` cells apart, the first one's top-left
// cell at (left, top); each cell is `cell` pixels square.
struct GlyphLine {
  size_t count = 0;
  int columns = 0;
  int rows = 0;
  int advance = 0;
  int cell = 1;
  int left = 0;
  int top = 0;
};

// Cells across a line of `count` glyphs `columns` wide standing one cell apart.
int GlyphLineCells(size_t count, int columns);

// Such a line of cells `cell` pixels square, centred in a picture of width_px x height_px.
GlyphLine CentredGlyphLine(size_t count, int columns, int rows, int cell, int width_px,
                           int height_px);

// Paints in `color` every cell (column, row) of glyph i for which filled(i, column, row) holds.
void PaintGlyphLine(RgbaImage& image, const GlyphLine& line,
                    const std::function<bool(size_t, int, int)>& filled, Vec4 color);

}  // namespace sw
