#include "canvas.h"

#include <algorithm>

#include "standin_colors.h"

namespace standin {

namespace {

// 3 x 5 digits, one row per byte, bit 2 the left column.
constexpr uint8_t kDigitFont[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// Black on light cells, white on dark ones.
uint32_t NumberColorOn(uint32_t fill) {
  // Weights 3:6:1 sum to 10, hence the 128 × 10 threshold: 0x808080 scores 1280 and gets black,
  // pure red scores 765 and gets white.
  const uint32_t luma = ((fill >> 16) & 0xFF) * 3 + ((fill >> 8) & 0xFF) * 6 + (fill & 0xFF);
  return luma >= 128 * 10 ? 0x000000 : 0xFFFFFF;
}

int DigitCount(int value) {
  int count = 1;
  while (value >= 10) {
    value /= 10;
    ++count;
  }
  return count;
}

}  // namespace

Canvas::Canvas(int width, int height, uint32_t fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

void Canvas::Set(int x, int y, uint32_t color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = color;
}

void Canvas::FillRect(int x, int y, int w, int h, uint32_t color) {
  // Clipping here lets FrameRect and DrawNumber draw partly off the canvas.
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
  for (int py = y0; py < y1; ++py)
    std::fill(pixels_.begin() + static_cast<size_t>(py) * width_ + x0,
              pixels_.begin() + static_cast<size_t>(py) * width_ + x1, color);
}

void Canvas::FrameRect(int x, int y, int w, int h, uint32_t color) {
  FillRect(x, y, w, 1, color);
  FillRect(x, y + h - 1, w, 1, color);
  FillRect(x, y, 1, h, color);
  FillRect(x + w - 1, y, 1, h, color);
}

int Canvas::NumberWidth(int value, int scale) {
  // Digits are 3 wide with a 1-pixel gap, minus the trailing gap: 123 at scale 1 is 11 pixels.
  return (DigitCount(value) * 4 - 1) * scale;
}

void Canvas::DrawNumber(int x, int y, int value, int scale, uint32_t color) {
  const int digits = DigitCount(value);
  // Drawn right to left, i being the slot from the left, so the ones digit lands in the last slot.
  for (int i = digits - 1; i >= 0; --i, value /= 10) {
    const uint8_t* glyph = kDigitFont[value % 10];
    const int left = x + i * 4 * scale;
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 3; ++col)
        if (glyph[row] & (4 >> col))
          FillRect(left + col * scale, y + row * scale, scale, scale, color);
  }
}

namespace {

// Each cell filled with its colour, framed in the colour key, numbered.
template <typename FillOf, typename NumberOn>
void PaintGrid(Canvas& canvas, int columns, int rows, int cellWidth, int cellHeight, FillOf fillOf,
               NumberOn numberOn) {
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < columns; ++col) {
      // Row-major: with 4 columns, row 1 column 2 is cell 6.
      const int cell = row * columns + col;
      const int x = col * cellWidth, y = row * cellHeight;
      const uint32_t fill = fillOf(cell);
      canvas.FillRect(x, y, cellWidth, cellHeight, fill);
      // Cells under 3 pixels either way are only filled, with no frame or number.
      if (cellWidth < 3 || cellHeight < 3) continue;
      canvas.FrameRect(x, y, cellWidth, cellHeight, kColorKey);
      // The number sits clear of the probe point in the opposite corner.
      const int numberWidth = Canvas::NumberWidth(cell, 1);
      // A two-digit number is 7 wide, so it needs cells at least 13 wide and at least 9 tall.
      if (numberWidth + 4 <= cellWidth - 2 && cellHeight >= 9)
        canvas.DrawNumber(x + 2, y + 2, cell, 1, numberOn(fill));
    }
  }
}

}  // namespace

void PaintCellSheet(Canvas& canvas, int fileIndex, int columns, int rows, int cellWidth,
                    int cellHeight) {
  PaintGrid(
      canvas, columns, rows, cellWidth, cellHeight,
      [fileIndex](int cell) { return CellColorOf(fileIndex, cell); }, NumberColorOn);
}

void PaintLightSheet(Canvas& canvas, int lightIndex, int columns, int rows, int cellWidth,
                     int cellHeight) {
  PaintGrid(
      canvas, columns, rows, cellWidth, cellHeight,
      [lightIndex](int cell) { return LightCellColorOf(lightIndex, cell); },
      [](uint32_t) { return kLightDetail; });
}

void PaintBackdrop(Canvas& canvas, int number) {
  // The backdrop's base colour is cell 0 of file index number + 1000.
  const uint32_t hue = CellColorOf(static_cast<uint32_t>(number) + 1000, 0);
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      // shade runs from 40 at the top to under 100 at the bottom, plus 12 on alternate 32-pixel
      // blocks, so channels are always darkened; at x 32, y 0 it is 52.
      const int shade = 40 + y * 60 / canvas.Height() + (((x / 32) + (y / 32)) % 2) * 12;
      const uint32_t r = ((hue >> 16) & 0xFF) * shade / 255;
      const uint32_t g = ((hue >> 8) & 0xFF) * shade / 255;
      const uint32_t b = (hue & 0xFF) * shade / 255;
      canvas.Set(x, y, (r << 16) | (g << 8) | b);
    }
  }
  const int scale = 16;
  // Centred both ways: NumberWidth wide and 5 × 16 = 80 pixels tall.
  canvas.DrawNumber((canvas.Width() - Canvas::NumberWidth(number, scale)) / 2,
                    (canvas.Height() - 5 * scale) / 2, number, scale, 0xC8C8C8);
}

}  // namespace standin
