// Picture files written by the tests themselves: PNG and JPEG through the
// libraries' writers, BMP and TGA byte by byte, and patches that make a valid
// file lie about its size.
#pragma once

#include <cstdint>
#include <vector>

namespace testsupport {

using Bytes = std::vector<uint8_t>;
// 0xAARRGGBB, rows top to bottom.
using Pixels = std::vector<uint32_t>;

struct PngPicture {
  int width = 0;
  int height = 0;
  int colorType = 0;  // PNG_COLOR_TYPE_*
  int bitDepth = 8;
  Bytes rows;          // packed samples as PNG stores them, no filter bytes
  Bytes palette;       // R, G, B per entry
  Bytes transparency;  // the tRNS chunk's body
  bool interlaced = false;
};
Bytes WritePng(const PngPicture& picture);
PngPicture Png(int width, int height, int colorType, int bitDepth, Bytes rows, Bytes palette = {},
               Bytes transparency = {});

enum class JpegMode { kBaseline, kProgressive, kManyScans, kArithmetic };
// samples: components (1 or 3) bytes per pixel.
Bytes WriteJpeg(int width, int height, int components, const Bytes& samples,
                JpegMode mode = JpegMode::kBaseline);

// 24 or 32 bits per pixel; rows stored bottom-up unless topDown.
Bytes WriteBmp(int width, int height, int bits, const Pixels& pixels, bool topDown);
// 8 bits per pixel through a palette of 0x00RRGGBB entries.
Bytes WriteBmp8(int width, int height, const Pixels& palette, const Bytes& indices);

struct TgaOptions {
  int bits = 24;  // 24 or 32
  bool runLength = false;
  bool topOrigin = false;
  bool rightToLeft = false;
};
Bytes WriteTga(int width, int height, const Pixels& pixels, const TgaOptions& options);

// Rewrite the declared size in place (and the header checksum for PNG).
void SetPngSize(Bytes* png, uint32_t width, uint32_t height);
void SetJpegSize(Bytes* jpeg, uint16_t width, uint16_t height);
void SetBmpSize(Bytes* bmp, int32_t width, int32_t height);
void SetTgaSize(Bytes* tga, uint16_t width, uint16_t height);

}  // namespace testsupport
