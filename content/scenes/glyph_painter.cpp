/*
 * Paints lines of blocky glyphs into an image: CentredGlyphLine works out the layout in pixels,
 * and PaintGlyphLine asks a callback about each cell and fills the chosen ones as squares.
 */
#include "content/scenes/glyph_painter.h"

#include "platform/render/rgba_image.h"

namespace sw {

void FillRect(RgbaImage& image, int x0, int y0, int x1, int y1, Vec4 color) {
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x)
      image.Set(x, y, color);
  }
}

int GlyphLineCells(size_t count, int columns) {
  // The last glyph has no gap after it: two glyphs of 3 columns take 2 * 4 - 1 = 7 cells.
  return static_cast<int>(count) * (columns + 1) - 1;
}

GlyphLine CentredGlyphLine(size_t count, int columns, int rows, int cell, int width_px,
                           int height_px) {
  // Seven cells of 10 pixels in a picture 100 wide leave 30, so the line starts at 15.
  return {.count = count,
          .columns = columns,
          .rows = rows,
          .advance = columns + 1,
          .cell = cell,
          .left = (width_px - GlyphLineCells(count, columns) * cell) / 2,
          .top = (height_px - rows * cell) / 2};
}

void PaintGlyphLine(RgbaImage& image, const GlyphLine& line,
                    const std::function<bool(size_t, int, int)>& filled, Vec4 color) {
  for (size_t i = 0; i < line.count; ++i) {
    for (int row = 0; row < line.rows; ++row) {
      for (int column = 0; column < line.columns; ++column) {
        if (!filled(i, column, row)) continue;
        const int x0 = line.left + (static_cast<int>(i) * line.advance + column) * line.cell;
        const int y0 = line.top + row * line.cell;
        FillRect(image, x0, y0, x0 + line.cell, y0 + line.cell, color);
      }
    }
  }
}

}  // namespace sw
