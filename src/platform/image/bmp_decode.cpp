// BMP: the header is checked here, the pixels are decoded by stb_image. The
// checks come first because that decoder reads zeros past the end of a cut
// file and takes palette entries the file never gave from uninitialised
// memory.
#include <cstdlib>

#include "platform/image/decoders.h"

namespace kit {

namespace {

// The info header starts at this byte. The pixel offset is read from byte 10, inside the file
// header.
constexpr size_t kFileHeaderSize = 14;

struct BmpLayout {
  int64_t width = 0;
  int64_t height = 0;  // rows; the sign only says which way they run
  int bitsPerPixel = 0;
  int64_t pixelOffset = 0;
  int64_t rowStride = 0;
  int64_t paletteEntries = 0;  // as the pixel decoder counts them
};

bool IsKnownHeaderSize(uint32_t size) {
  // The info header sizes accepted here. Size 12 is the core header, whose width, height and depth
  // are read as 16-bit fields.
  return size == 12 || size == 40 || size == 56 || size == 108 || size == 124;
}

bool IsKnownDepth(int bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

bool ReadLayout(const uint8_t* data, size_t size, BmpLayout* bmp, std::string* error) {
  // At least the file header and 12 bytes are needed to read the header size and a core header. A
  // longer header is checked against its declared size before any of its fields are read.
  if (size < kFileHeaderSize + 12) {
    *error = "BMP header cut short";
    return false;
  }
  const uint32_t headerSize = ReadLe32(data + 14);
  if (!IsKnownHeaderSize(headerSize)) {
    *error = "unsupported BMP header";
    return false;
  }
  if (size < kFileHeaderSize + headerSize) {
    *error = "BMP header cut short";
    return false;
  }
  const uint8_t* info = data + kFileHeaderSize;
  uint32_t compression = 0;
  if (headerSize == 12) {
    bmp->width = ReadLe16(info + 4);
    bmp->height = ReadLe16(info + 6);
    bmp->bitsPerPixel = static_cast<int>(ReadLe16(info + 10));
  } else {
    // Width is read as signed, so a negative width fails the range check. For height only the row
    // count is kept: -100 and 100 both give 100.
    bmp->width = static_cast<int32_t>(ReadLe32(info + 4));
    bmp->height = std::llabs(static_cast<int32_t>(ReadLe32(info + 8)));
    bmp->bitsPerPixel = static_cast<int>(ReadLe16(info + 14));
    compression = ReadLe32(info + 16);
  }
  if (bmp->width < 1 || bmp->height < 1) {
    *error = "BMP size out of range";
    return false;
  }
  if (!FitsPictureCap(bmp->width, bmp->height, "BMP", error)) return false;
  if (!IsKnownDepth(bmp->bitsPerPixel)) {
    *error = "unsupported BMP depth";
    return false;
  }
  // Only uncompressed pixels, or bit fields (compression 3) at 16 bits or more, pass. Both have
  // fixed-size pixels in fixed-stride rows that HoldsEveryRow can measure.
  const bool bitFields = compression == 3 && bmp->bitsPerPixel >= 16;
  if (compression != 0 && !bitFields) {
    *error = "unsupported BMP compression";
    return false;
  }
  bmp->pixelOffset = ReadLe32(data + 10);
  // Rows are padded to whole 32-bit words. For example, 3 pixels at 24 bits take 72 bits, which
  // rounds up to 96 bits, a stride of 12 bytes.
  bmp->rowStride = (bmp->width * bmp->bitsPerPixel + 31) / 32 * 4;
  const int64_t headerEnd = static_cast<int64_t>(kFileHeaderSize) + headerSize;
  // The palette fills the gap between the headers and the pixels, at 3 bytes an entry after a core
  // header and 4 bytes after the others. For example, a 40-byte header and pixels at 1078 give
  // (1078 - 54) / 4 = 256 entries.
  bmp->paletteEntries = headerSize == 12 ? (bmp->pixelOffset - headerEnd - 12) / 3
                                         : (bmp->pixelOffset - headerEnd) / 4;
  return true;
}

bool HoldsEveryRow(const BmpLayout& bmp, size_t size) {
  // An offset past the end of the file makes available negative, and the check fails. Both factors
  // are capped by the side limit, so the product cannot overflow.
  const int64_t available = static_cast<int64_t>(size) - bmp.pixelOffset;
  return available >= 0 && bmp.rowStride * bmp.height <= available;
}

int PaletteIndex(const uint8_t* row, int64_t x, int bits) {
  // Indices are packed from the most significant bits down: at 4 bits, pixel 0 is the high nibble,
  // and at 1 bit, pixel 0 is bit 7.
  if (bits == 8) return row[x];
  if (bits == 4) return (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F;
  return (row[x / 8] >> (7 - x % 8)) & 1;
}

// Every index must name an entry the file gives.
bool PaletteCoversPixels(const uint8_t* data, const BmpLayout& bmp) {
  // With no entries, or more than 256, the file is refused before any index is read.
  if (bmp.paletteEntries < 1 || bmp.paletteEntries > 256) return false;
  for (int64_t y = 0; y < bmp.height; ++y) {
    const uint8_t* row = data + bmp.pixelOffset + y * bmp.rowStride;
    for (int64_t x = 0; x < bmp.width; ++x)
      if (PaletteIndex(row, x, bmp.bitsPerPixel) >= bmp.paletteEntries) return false;
  }
  return true;
}

}  // namespace

bool HasBmpSignature(const uint8_t* data, size_t size) {
  return size >= 2 && data[0] == 'B' && data[1] == 'M';
}

std::unique_ptr<Image> DecodeBmp(const uint8_t* data, size_t size, std::string* error) {
  BmpLayout bmp;
  if (!ReadLayout(data, size, &bmp, error)) return nullptr;
  if (!HoldsEveryRow(bmp, size)) {
    *error = "BMP cut short: the file does not hold the pixels it declares";
    return nullptr;
  }
  // Only depths of 8 bits or fewer hold palette indices. Deeper pixels carry their colours
  // themselves.
  if (bmp.bitsPerPixel <= 8 && !PaletteCoversPixels(data, bmp)) {
    *error = "BMP palette does not cover its pixels";
    return nullptr;
  }
  // After the checks above, stb_image receives only files whose bytes hold every row and whose
  // palette covers every index.
  return DecodeWithStb(data, size, error);
}

}  // namespace kit
