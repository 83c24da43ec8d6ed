// TGA: no signature, so the header must make sense before a file counts as
// one, and the file must hold every pixel it declares (the pixel decoder
// would read zeros past the end). The pixels are decoded by stb_image.
#include <utility>

#include "platform/image/decoders.h"

namespace kit {

namespace {

constexpr size_t kHeaderSize = 18;
constexpr int kRunFlag = 0x80;

struct TgaLayout {
  int imageType = 0;
  int64_t width = 0;
  int64_t height = 0;
  int64_t pixelBytes = 0;
  int64_t dataOffset = 0;  // after the header, the image id and the colour map
  bool rightToLeft = false;
};

// 1-3: palette, true colour, grey; 9-11: the same run-length coded.
bool IsKnownType(int imageType) {
  return (imageType >= 1 && imageType <= 3) || (imageType >= 9 && imageType <= 11);
}

bool IsKnownDepth(int baseType, int bits) {
  switch (baseType) {
    case 1:
      return bits == 8 || bits == 16;  // palette indices
    case 2:
      return bits == 15 || bits == 16 || bits == 24 || bits == 32;
    case 3:
      return bits == 8 || bits == 16;
    default:
      return false;
  }
}

bool IsKnownColorMap(const uint8_t* header, bool mapped) {
  const int mapType = header[1];
  const uint32_t firstEntry = ReadLe16(header + 3);
  const uint32_t entries = ReadLe16(header + 5);
  const int entryBits = header[7];
  if (!mapped) return mapType == 0 && entries == 0;
  // The pixel decoder reads the first-entry field as bytes to skip, so only
  // maps that start at entry 0 come out right.
  return mapType == 1 && firstEntry == 0 && entries > 0 &&
         (entryBits == 8 || entryBits == 15 || entryBits == 16 || entryBits == 24 ||
          entryBits == 32);
}

bool ReadLayout(const uint8_t* data, size_t size, TgaLayout* tga) {
  if (size < kHeaderSize) return false;
  tga->imageType = data[2];
  if (!IsKnownType(tga->imageType)) return false;
  const int baseType = tga->imageType & 7;
  if (!IsKnownColorMap(data, baseType == 1)) return false;
  const int bits = data[16];
  if (!IsKnownDepth(baseType, bits)) return false;
  const int descriptor = data[17];
  if ((descriptor & 0xC0) != 0) return false;  // interleaved rows: never written today
  tga->width = ReadLe16(data + 12);
  tga->height = ReadLe16(data + 14);
  if (tga->width < 1 || tga->height < 1) return false;
  tga->pixelBytes = (bits + 7) / 8;
  const int64_t mapBytes = int64_t{ReadLe16(data + 5)} * ((data[7] + 7) / 8);
  tga->dataOffset = static_cast<int64_t>(kHeaderSize) + data[0] + mapBytes;
  tga->rightToLeft = (descriptor & 0x10) != 0;
  return true;
}

// Walks the run packets without decoding them: the file must reach the last
// declared pixel.
bool RunsCoverPixels(const uint8_t* data, size_t size, const TgaLayout& tga) {
  const int64_t pixels = tga.width * tga.height;
  int64_t at = tga.dataOffset;
  for (int64_t covered = 0; covered < pixels;) {
    if (at >= static_cast<int64_t>(size)) return false;
    const int packet = data[at++];
    const int64_t count = (packet & 0x7F) + 1;
    at += (packet & kRunFlag) != 0 ? tga.pixelBytes : count * tga.pixelBytes;
    covered += count;
  }
  return at <= static_cast<int64_t>(size);
}

bool HoldsEveryPixel(const uint8_t* data, size_t size, const TgaLayout& tga) {
  if (tga.dataOffset > static_cast<int64_t>(size)) return false;
  if ((tga.imageType & 8) != 0) return RunsCoverPixels(data, size, tga);
  return tga.width * tga.height * tga.pixelBytes <= static_cast<int64_t>(size) - tga.dataOffset;
}

void MirrorRows(Image* image) {
  for (int y = 0; y < image->height; ++y) {
    uint32_t* row = image->Row(y);
    for (int left = 0, right = image->width - 1; left < right; ++left, --right)
      std::swap(row[left], row[right]);
  }
}

}  // namespace

bool IsConsistentTga(const uint8_t* data, size_t size) {
  TgaLayout tga;
  // A header that makes sense but declares too large a size still counts as
  // a TGA, so that the log says what is wrong with the picture.
  return ReadLayout(data, size, &tga) && (!FitsPictureCap(tga.width, tga.height, "TGA", nullptr) ||
                                          HoldsEveryPixel(data, size, tga));
}

std::unique_ptr<Image> DecodeTga(const uint8_t* data, size_t size, std::string* error) {
  TgaLayout tga;
  if (!ReadLayout(data, size, &tga)) {
    *error = "TGA header inconsistent";
    return nullptr;
  }
  if (!FitsPictureCap(tga.width, tga.height, "TGA", error)) return nullptr;
  if (!HoldsEveryPixel(data, size, tga)) {
    *error = "TGA cut short: the file does not hold the pixels it declares";
    return nullptr;
  }
  std::unique_ptr<Image> image = DecodeWithStb(data, size, error);
  // The pixel decoder honours the vertical origin but not the horizontal one.
  if (image && tga.rightToLeft) MirrorRows(image.get());
  return image;
}

}  // namespace kit
