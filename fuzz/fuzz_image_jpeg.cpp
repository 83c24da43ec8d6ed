// JPEG decoding, with the start-of-image marker forced onto the input so the
// fuzzer stays in this format.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/image/decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> jpeg(data, data + size);
  if (jpeg.size() < 3) jpeg.resize(3);
  jpeg[0] = 0xFF;
  jpeg[1] = 0xD8;
  jpeg[2] = 0xFF;
  kit::DecodeImage(jpeg.data(), jpeg.size(), nullptr);
  return 0;
}
