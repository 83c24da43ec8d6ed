// The renderer's inner loops: blending a row of pixels onto the target and
// sampling a row of a picture. Each comes as a plain C++ reference and as
// SSE2 and AVX2 versions that give the same result to the bit; the best one
// the processor has is chosen at run time.
#pragma once

#include <cstdint>

namespace kit {

// How a row is blended. BLEND_NONE reaches the kernels as BLEND_ALPHA at full
// amount: a picture's own alpha still applies, and an opaque one copies.
struct BlendParams {
  int mode = 1;              // BLEND_ALPHA, BLEND_ADD, BLEND_SUBTRACT or BLEND_MULTIPLY
  uint32_t amount = 255;     // 1..255
  uint32_t tint = 0xFFFFFF;  // 0xRRGGBB multiplied into picture colours
  bool keyed = false;        // leave out source pixels whose RGB is `key`
  uint32_t key = 0x00FF00;

  bool Tinted() const { return tint != 0xFFFFFF; }
};

// A picture's sample copy (see SampleCopy): texel x + 1 and row y + 1 may be
// read for every texel x, y of the picture.
struct SampleSource {
  const uint32_t* pixels;
  int stride;
};

// Sample positions are 16.16 fixed point in texels, already clamped by the
// caller: for nearest sampling to the picture, for bilinear sampling to
// 0 .. (size - 1) << 16 with the half-texel offset taken off.
struct RenderKernels {
  void (*blendRow)(uint32_t* dst, const uint32_t* src, int n, const BlendParams& p);
  // Blends one colour (its alpha taken as opaque) over n pixels.
  void (*fillRow)(uint32_t* dst, uint32_t color, int n, const BlendParams& p);
  void (*sampleNearest)(uint32_t* out, const int32_t* u, const int32_t* v, int n,
                        const SampleSource& source);
  void (*sampleBilinear)(uint32_t* out, const int32_t* u, const int32_t* v, int n,
                         const SampleSource& source);
};

enum class SimdLevel { kScalar, kSse2, kAvx2 };

// The kernels for a level, or null when this processor or build lacks it.
const RenderKernels* KernelsFor(SimdLevel level);
// The kernels drawing uses: the best level available unless a test or
// benchmark chose another with UseSimdLevel.
const RenderKernels& Kernels();
SimdLevel BestSimdLevel();
// False (and no change) when the level is not available.
bool UseSimdLevel(SimdLevel level);

}  // namespace kit
