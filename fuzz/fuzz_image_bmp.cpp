// BMP decoding, with the "BM" signature forced onto the input so the fuzzer
// stays in this format.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/image/decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bmp(data, data + size);
  if (bmp.size() < 2) bmp.resize(2);
  bmp[0] = 'B';
  bmp[1] = 'M';
  kit::DecodeImage(bmp.data(), bmp.size(), nullptr);
  return 0;
}
