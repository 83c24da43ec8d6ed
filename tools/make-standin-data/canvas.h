// An RGB canvas to paint stand-in pictures on, with the small built-in digit
// font that numbers the cells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace standin {

class Canvas {
 public:
  Canvas(int width, int height, uint32_t fill);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // 0xRRGGBB; points outside the canvas are ignored.
  void Set(int x, int y, uint32_t color);
  uint32_t Get(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  void FillRect(int x, int y, int w, int h, uint32_t color);
  void FrameRect(int x, int y, int w, int h, uint32_t color);
  // A decimal number in the 3 x 5 digit font, each font pixel scale x scale,
  // digits 4 x scale apart.
  void DrawNumber(int x, int y, int value, int scale, uint32_t color);
  static int NumberWidth(int value, int scale);

  const std::vector<uint32_t>& Pixels() const { return pixels_; }

 private:
  int width_;
  int height_;
  std::vector<uint32_t> pixels_;
};

// Paints the marked cell grid of standin_colors.h.
void PaintCellSheet(Canvas& canvas, int fileIndex, int columns, int rows, int cellWidth,
                    int cellHeight);
// The same grid as a light sheet: dark cells with their numbers as light
// detail.
void PaintLightSheet(Canvas& canvas, int lightIndex, int columns, int rows, int cellWidth,
                     int cellHeight);

// A full-screen backdrop for pictures that are neither colour-keyed nor
// checked exactly: a soft gradient of 32-px blocks with a large number.
void PaintBackdrop(Canvas& canvas, int number);

}  // namespace standin
