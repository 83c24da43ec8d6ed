// TGA decoding. TGA has no signature, so the input goes in as it is: this
// target also covers telling a TGA from bytes that are no picture at all.
#include <cstddef>
#include <cstdint>

#include "platform/image/decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kit::DecodeImage(data, size, nullptr);
  return 0;
}
