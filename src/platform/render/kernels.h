// The renderer's inner loops: blending a row of pixels onto the target and
// sampling a row of a picture. Each comes as a plain C++ reference and as
// SSE2, AVX2 and AVX-512 versions that give the same result to the bit; the
// best one the processor has is chosen at run time.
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

// A picture's sample copy (see SampleCopy). For nearest sampling, `pixels`
// are its texels, `stride` apart row from row. For bilinear sampling they
// are its 2 x 2 blocks, four words per texel, `stride` texels a row. When
// `bordered`, the blocks of the column and row before the picture are there
// too and filter to what clamping to its edge gives, so positions that
// reach up to a texel beyond the picture need no clamping.
struct SampleSource {
  const uint32_t* pixels;
  int stride;
  bool bordered = false;
};

// A piece of row of a mapped draw. Pixel i samples at
// (u + i * du, v + i * dv), 16.16 fixed point with any filter offset
// already in, each coordinate clamped to 0..maxU (0..maxV). For nearest
// sampling the maxima keep to the picture, for bilinear sampling to
// (size - 1) << 16, its last texel's left edge. The caller keeps
// u + i * du and v + i * dv within 32 bits.
struct SampleSpan {
  int32_t u, v, du, dv;
  int32_t maxU, maxV;
};

// n pixels of a mapped draw from dst on, sampled along `span`.
struct SampleRun {
  uint32_t* dst;
  int n;
  SampleSpan span;
};

struct RenderKernels {
  void (*blendRow)(uint32_t* dst, const uint32_t* src, int n, const BlendParams& p);
  // Blends one colour (its alpha taken as opaque, untinted, never keyed)
  // over n pixels.
  void (*fillRow)(uint32_t* dst, uint32_t color, int n, const BlendParams& p);
  // Samples the runs of a mapped draw and blends them onto their targets
  // (the key is already in the sample copy, so p.keyed is not used). The
  // runs of one call never share a pixel, as a draw covers each pixel
  // once, so they may be drawn in any order.
  void (*blendNearest)(const SampleRun* runs, int count, const SampleSource& source,
                       const BlendParams& p);
  void (*blendBilinear)(const SampleRun* runs, int count, const SampleSource& source,
                        const BlendParams& p);
};

enum class SimdLevel { kScalar, kSse2, kAvx2, kAvx512 };

// The kernels for a level, or null when this processor or build lacks it.
const RenderKernels* KernelsFor(SimdLevel level);
// The kernels drawing uses: the level the environment variable
// KORVANTH_RENDER_KERNELS names, else the best level available (and a
// log line says so, once), unless a test or benchmark chose another with
// UseSimdLevel.
const RenderKernels& Kernels();
SimdLevel BestSimdLevel();
// The level KORVANTH_RENDER_KERNELS's value (null when unset) picks: scalar,
// sse2, avx2 or avx512 when this processor has it, else the best one.
SimdLevel SimdLevelFor(const char* value);
// The level's name as KORVANTH_RENDER_KERNELS gives it.
const char* SimdLevelName(SimdLevel level);
// False (and no change) when the level is not available.
bool UseSimdLevel(SimdLevel level);

}  // namespace kit
