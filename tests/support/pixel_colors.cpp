#include "pixel_colors.h"

#include <cstdlib>

#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/render/pixel_math.h"

namespace testsupport {

uint32_t Pixel(int x, int y) {
  return kit::headless::BackBufferPixels()[static_cast<size_t>(y) * 640 + x] & 0xFFFFFF;
}

uint32_t Blend(uint32_t dest, int mode, int amount, uint32_t src) {
  kit::BlendParams params;
  params.mode = mode == BLEND_NONE ? BLEND_ALPHA : mode;
  params.amount = static_cast<uint32_t>(amount);
  return kit::pixel::BlendPixel(0xFF000000u | dest, 0xFF000000u | src, params) & 0xFFFFFF;
}

uint32_t Tinted(uint32_t rgb, int t) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    out |= kit::pixel::Div255(((rgb >> shift) & 0xFF) * static_cast<uint32_t>(t)) << shift;
  }
  return out;
}

int Channel(uint32_t rgb, int shift) {
  return static_cast<int>((rgb >> shift) & 0xFF);
}

uint32_t Mixed(uint32_t over, uint32_t under, int amount) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int mixed =
        (Channel(over, shift) * amount + Channel(under, shift) * (255 - amount)) / 255;
    out |= static_cast<uint32_t>(mixed) << shift;
  }
  return out;
}

bool ChannelsNear(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8) {
    if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance) return false;
  }
  return true;
}

int Brightness(uint32_t rgb) {
  return Channel(rgb, 0) + Channel(rgb, 8) + Channel(rgb, 16);
}

}  // namespace testsupport
