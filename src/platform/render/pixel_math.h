// The blending and filtering arithmetic, one pixel at a time. This is the
// reference the vector kernels reproduce exactly.
//
// Pixels are 0xAARRGGBB with straight (not premultiplied) alpha. With amount
// p and picture alpha a, the effective weight is e = a * p / 255, and per
// colour channel (s already multiplied by the tint):
//   alpha     d * (255 - e) / 255 + s * e / 255
//   add       d + s * e / 255, saturated at 255
//   subtract  d - s * e / 255, floored at 0
//   multiply  d * s' / 255 with s' = 255 - (255 - s) * e / 255: the source
//             faded toward white as the weight falls, so amount 0 leaves the
//             target alone and full amount multiplies by the picture
// Each division by 255 rounds to nearest. The target's alpha takes the
// picture as an opaque layer of weight e under alpha and add, and is kept
// under subtract and multiply; the back buffer therefore stays opaque.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/kit.h"
#include "platform/render/kernels.h"

namespace kit::pixel {

// x / 255 rounded to nearest, exact for 0 <= x <= 255 * 255.
inline uint32_t Div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

inline uint32_t Channel(uint32_t pixel, int shift) {
  return (pixel >> shift) & 0xFF;
}

inline uint32_t BlendChannel(int mode, uint32_t d, uint32_t s, uint32_t e) {
  switch (mode) {
    case BLEND_ADD:
      return std::min<uint32_t>(255, d + Div255(s * e));
    case BLEND_SUBTRACT: {
      const uint32_t x = Div255(s * e);
      return d > x ? d - x : 0;
    }
    case BLEND_MULTIPLY:
      return Div255(d * (255 - Div255((255 - s) * e)));
    default:
      return Div255(d * (255 - e) + s * e);
  }
}

// The source value standing in the alpha channel, so that the one channel
// formula gives the target alpha described above.
inline uint32_t AlphaLaneSource(int mode) {
  return mode == BLEND_SUBTRACT ? 0 : 255;
}

inline uint32_t BlendPixel(uint32_t d, uint32_t s, const BlendParams& p) {
  if (p.keyed && (s & 0xFFFFFF) == p.key) return d;
  const uint32_t e = Div255((s >> 24) * p.amount);
  uint32_t out = BlendChannel(p.mode, Channel(d, 24), AlphaLaneSource(p.mode), e) << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t sc = Div255(Channel(s, shift) * Channel(p.tint, shift));
    out |= BlendChannel(p.mode, Channel(d, shift), sc, e) << shift;
  }
  return out;
}

// Bilinear weights have 6 fraction bits: 64 steps per texel, and the sum of
// the four products is rounded once.
constexpr int kFilterShift = 6;
constexpr int kFilterOne = 1 << kFilterShift;

// Filters a 2 x 2 block (see SampleCopy::blocks): each channel's word
// holds top-left, bottom-left, top-right and bottom-right as bytes.
inline uint32_t FilterBlock(const uint32_t* block, uint32_t fx, uint32_t fy) {
  uint32_t out = 0;
  for (int c = 0; c < 4; ++c) {
    const uint32_t left = Channel(block[c], 0) * (kFilterOne - fy) + Channel(block[c], 8) * fy;
    const uint32_t right = Channel(block[c], 16) * (kFilterOne - fy) + Channel(block[c], 24) * fy;
    const uint32_t sum = left * (kFilterOne - fx) + right * fx;
    out |= ((sum + (1u << (2 * kFilterShift - 1))) >> (2 * kFilterShift)) << (8 * c);
  }
  return out;
}

// A sample coordinate of a SampleSpan.
inline int32_t SpanPosition(int32_t start, int32_t step, int i, int32_t max) {
  const auto value = static_cast<int32_t>(static_cast<uint32_t>(start) +
                                          static_cast<uint32_t>(i) * static_cast<uint32_t>(step));
  return std::clamp(value, 0, max);
}

inline uint32_t FilterFraction(int32_t position) {
  return (static_cast<uint32_t>(position) >> (16 - kFilterShift)) & (kFilterOne - 1);
}

}  // namespace kit::pixel
