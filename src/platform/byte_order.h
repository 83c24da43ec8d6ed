// Numbers stored least significant byte first, as RIFF, WAV, BMP and TGA
// files hold them; for the kit's decoders.
#pragma once

#include <cstdint>

namespace kit {

inline uint16_t ReadLe16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

inline uint32_t ReadLe32(const uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace kit
