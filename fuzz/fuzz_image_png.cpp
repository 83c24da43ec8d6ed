// PNG decoding. The input gets the PNG signature and correct chunk checksums
// forced onto it, so mutations reach the decoder instead of stopping at the
// first checksum.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/image/decode.h"

namespace {

uint32_t Crc32(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

void FixChunkChecksums(std::vector<uint8_t>* png) {
  for (size_t at = 8; at + 12 <= png->size();) {
    const uint8_t* p = png->data() + at;
    const size_t length = size_t{p[0]} << 24 | p[1] << 16 | p[2] << 8 | p[3];
    if (length > png->size() - at - 12) return;
    const uint32_t crc = Crc32(p + 4, length + 4);
    uint8_t* out = png->data() + at + 8 + length;
    out[0] = crc >> 24;
    out[1] = (crc >> 16) & 0xFF;
    out[2] = (crc >> 8) & 0xFF;
    out[3] = crc & 0xFF;
    at += 12 + length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> png(data, data + size);
  if (png.size() < 8) png.resize(8);
  std::copy(kSignature, kSignature + 8, png.begin());
  FixChunkChecksums(&png);
  kit::DecodeImage(png.data(), png.size(), nullptr);
  return 0;
}
