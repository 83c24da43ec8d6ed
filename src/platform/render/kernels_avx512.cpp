// The AVX-512 kernels: sixteen pixels at a time, chosen at run time on
// processors that have AVX-512 with byte and word instructions. Each gives
// exactly what kernels_scalar.cpp gives; the arithmetic is described in
// pixel_math.h. The last pixels of a row go through masked loads and
// stores, which need no padded copy.
#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <span>

#include "platform/kit.h"
#include "platform/render/kernels_impl.h"
#include "platform/render/pixel_math.h"

#define KIT_AVX512 __attribute__((target("avx512f,avx512bw")))
// Per-pixel helpers that the row loops must inline, not call.
#define KIT_AVX512_INLINE __attribute__((target("avx512f,avx512bw"), always_inline)) inline

namespace kit {

namespace {

using V = __m512i;
using Lanes = __mmask16;

// Every lane. GCC 12 takes the unused source operand of the unmasked forms
// of some 32-bit intrinsics for an uninitialised value and warns; their
// forms masked to all lanes are the same instructions.
constexpr Lanes kAll = 0xFFFF;

KIT_AVX512_INLINE V Splat16(int value) {
  return _mm512_set1_epi16(static_cast<short>(value));
}
KIT_AVX512_INLINE V Splat32(uint32_t value) {
  return _mm512_set1_epi32(static_cast<int>(value));
}

// x / 255 rounded, in every 16-bit lane (x <= 255 * 255).
KIT_AVX512_INLINE V Div255(V x) {
  return _mm512_mulhi_epu16(_mm512_add_epi16(x, Splat16(128)), Splat16(257));
}

// The first n pixels of sixteen (all of them from 16 on).
KIT_AVX512_INLINE Lanes FirstLanes(int n) {
  return n >= 16 ? Lanes{0xFFFF} : static_cast<Lanes>((1u << n) - 1);
}

KIT_AVX512_INLINE V Load(const uint32_t* from, Lanes lanes) {
  return _mm512_maskz_loadu_epi32(lanes, from);
}
KIT_AVX512_INLINE void Store(uint32_t* to, V value, Lanes lanes) {
  _mm512_mask_storeu_epi32(to, lanes, value);
}

// --- Blending -----------------------------------------------------------------
//
// Pixels are blended packed, sixteen to a register. The multiplying work
// takes them as 16-bit channels: the in-lane unpacks give pixels
// (0, 1 | 4, 5 | 8, 9 | 12, 13) in the low half and the others in the high
// half, and a pack puts them back in order.

struct BlendConstants {
  V amount;     // p in every 16-bit lane
  V tint;       // b, g, r, 255 per pixel in 16-bit lanes
  V key;        // the key colour in every pixel
  V alphaLane;  // what stands in the source's alpha channel (pixel_math.h), per 16-bit pixel
  V alphaKeep;  // the colour channels of each 16-bit pixel
};

KIT_AVX512 BlendConstants MakeConstants(const BlendParams& p) {
  const uint64_t b = pixel::Channel(p.tint, 0), g = pixel::Channel(p.tint, 8);
  const uint64_t r = pixel::Channel(p.tint, 16);
  const uint64_t alpha = pixel::AlphaLaneSource(p.mode);
  return {Splat16(static_cast<int>(p.amount)),
          _mm512_set1_epi64(static_cast<int64_t>(b | g << 16 | r << 32 | uint64_t{255} << 48)),
          Splat32(p.key), _mm512_set1_epi64(static_cast<int64_t>(alpha << 48)),
          _mm512_set1_epi64(0x0000FFFFFFFFFFFF)};
}

// One channel formula over 16-bit lanes, e the weight of each pixel in its
// four lanes. At full weight (255) the faded source of a multiply is the
// source itself: (255 - s) weighted 255 is 255 - s again.
template <int Mode, bool FullWeight>
KIT_AVX512_INLINE V BlendChannels(V d, V s, V e) {
  if constexpr (Mode == BLEND_ADD) return _mm512_add_epi16(d, Div255(_mm512_mullo_epi16(s, e)));
  if constexpr (Mode == BLEND_SUBTRACT)
    return _mm512_sub_epi16(d, Div255(_mm512_mullo_epi16(s, e)));
  if constexpr (Mode == BLEND_MULTIPLY) {
    if constexpr (FullWeight) return Div255(_mm512_mullo_epi16(d, s));
    const V full = Splat16(255);
    const V faded =
        _mm512_sub_epi16(full, Div255(_mm512_mullo_epi16(_mm512_sub_epi16(full, s), e)));
    return Div255(_mm512_mullo_epi16(d, faded));
  }
  // d * (255 - e) + s * e = 255 d + e (s - d): the wrapped 16-bit products
  // still leave the exact sum, which lies in 0..65025.
  const V scaled = _mm512_sub_epi16(_mm512_slli_epi16(d, 8), d);
  return Div255(_mm512_add_epi16(scaled, _mm512_mullo_epi16(e, _mm512_sub_epi16(s, d))));
}

// Each pixel's weight e = a * p / 255 in both 16-bit halves of its lane.
KIT_AVX512_INLINE V PixelWeights(V s, const BlendConstants& k) {
  const V alphas = _mm512_shuffle_epi8(
      s, _mm512_set4_epi32(static_cast<int>(0x800F800Fu), static_cast<int>(0x800B800Bu),
                           static_cast<int>(0x80078007u), static_cast<int>(0x80038003u)));
  return Div255(_mm512_mullo_epi16(alphas, k.amount));
}

// Tints 16-bit pixels and puts the mode's stand-in in their alpha lanes.
template <bool Tinted>
KIT_AVX512_INLINE V Prepare(V s, const BlendConstants& k) {
  if constexpr (Tinted) s = Div255(_mm512_mullo_epi16(s, k.tint));
  return _mm512_or_si512(_mm512_and_si512(s, k.alphaKeep), k.alphaLane);
}

// Weights e as byte pairs (255 - e, e): 256 e + 255 - e in a 16-bit lane.
KIT_AVX512_INLINE V PairWeights(V e) {
  return _mm512_add_epi16(_mm512_sub_epi16(_mm512_slli_epi16(e, 8), e), Splat16(255));
}

// A value per pixel (both halves of its 32-bit lane) spread over the
// pixel's four channels in the unpacked halves.
KIT_AVX512_INLINE void SpreadPerPixel(V perPixel, V* low, V* high) {
  *low = _mm512_maskz_unpacklo_epi32(kAll, perPixel, perPixel);
  *high = _mm512_maskz_unpackhi_epi32(kAll, perPixel, perPixel);
}

// Blends sixteen packed source pixels over sixteen target pixels, each
// pixel at the weight in its lane of `weights` (see PixelWeights).
template <int Mode, bool Tinted, bool FullWeight = false>
KIT_AVX512_INLINE V BlendPacked(V d, V s, V weights, const BlendConstants& k) {
  V eLow, eHigh;
  if constexpr (Mode == BLEND_ALPHA && !Tinted) {
    // Byte pairs (d - 128, s - 128) weighted (255 - e, e) in one
    // multiply-add: d (255 - e) + s e - 128 * 255, which fits a signed
    // 16-bit lane. The picture's alpha channel takes the mode's stand-in,
    // 255: (s | 0xFF000000) ^ 0x80808080 in one logic operation.
    SpreadPerPixel(PairWeights(weights), &eLow, &eHigh);
    const V bias = Splat32(0x80808080u);
    const V dx = _mm512_xor_si512(d, bias);
    const V sx = _mm512_ternarylogic_epi32(s, Splat32(0xFF000000u), bias, 0x56);
    // Removes the bias and adds Div255's rounding in one step.
    const V unbias = Splat16(128 * 255 + 128);
    const V outLow = _mm512_mulhi_epu16(
        _mm512_add_epi16(_mm512_maddubs_epi16(eLow, _mm512_unpacklo_epi8(dx, sx)), unbias),
        Splat16(257));
    const V outHigh = _mm512_mulhi_epu16(
        _mm512_add_epi16(_mm512_maddubs_epi16(eHigh, _mm512_unpackhi_epi8(dx, sx)), unbias),
        Splat16(257));
    return _mm512_packus_epi16(outLow, outHigh);
  }
  SpreadPerPixel(weights, &eLow, &eHigh);
  const V zero = _mm512_setzero_si512();
  const V sLow = Prepare<Tinted>(_mm512_unpacklo_epi8(s, zero), k);
  const V sHigh = Prepare<Tinted>(_mm512_unpackhi_epi8(s, zero), k);
  if constexpr (Mode == BLEND_ADD || Mode == BLEND_SUBTRACT) {
    // The target only gains or loses s e / 255: the sum saturates in bytes
    // as the formula's clamp does.
    const V share = _mm512_packus_epi16(Div255(_mm512_mullo_epi16(sLow, eLow)),
                                        Div255(_mm512_mullo_epi16(sHigh, eHigh)));
    return Mode == BLEND_ADD ? _mm512_adds_epu8(d, share) : _mm512_subs_epu8(d, share);
  }
  return _mm512_packus_epi16(
      BlendChannels<Mode, FullWeight>(_mm512_unpacklo_epi8(d, zero), sLow, eLow),
      BlendChannels<Mode, FullWeight>(_mm512_unpackhi_epi8(d, zero), sHigh, eHigh));
}

// Sixteen pixels of a row; keyed ones become fully transparent, which
// leaves the target as it was in every mode, as does a group with nothing
// to show. Opaque groups weigh the amount; at full amount alpha blending
// copies them and a multiply takes them whole.
template <int Mode, bool Tinted, bool Keyed>
KIT_AVX512_INLINE V BlendRow16(V d, V s, const BlendConstants& k, uint32_t amount) {
  if constexpr (Keyed)
    s = _mm512_maskz_mov_epi32(
        _mm512_cmpneq_epi32_mask(_mm512_and_si512(s, Splat32(0x00FFFFFF)), k.key), s);
  const Lanes shown = _mm512_test_epi32_mask(s, Splat32(0xFF000000u));
  if (shown == 0) return d;
  if (_mm512_cmpge_epu32_mask(s, Splat32(0xFF000000u)) == 0xFFFF) {
    if (Mode == BLEND_ALPHA && !Tinted && amount == 255) return s;
    if (Mode == BLEND_MULTIPLY && amount == 255)
      return BlendPacked<Mode, Tinted, true>(d, s, k.amount, k);
    return BlendPacked<Mode, Tinted>(d, s, k.amount, k);
  }
  return BlendPacked<Mode, Tinted>(d, s, PixelWeights(s, k), k);
}

template <int Mode, bool Tinted, bool Keyed>
KIT_AVX512 void BlendRowT(uint32_t* dst, const uint32_t* src, int n, const BlendParams& p) {
  const BlendConstants k = MakeConstants(p);
  for (int i = 0; i < n; i += 16) {
    const Lanes lanes = FirstLanes(n - i);
    const V d = Load(dst + i, lanes);
    Store(dst + i, BlendRow16<Mode, Tinted, Keyed>(d, Load(src + i, lanes), k, p.amount), lanes);
  }
}

void BlendRow(uint32_t* dst, const uint32_t* src, int n, const BlendParams& p) {
  WithMode(p.mode, [&](auto mode) {
    WithFlag(p.Tinted(), [&](auto tinted) {
      WithFlag(p.keyed, [&](auto keyed) { BlendRowT<mode, tinted, keyed>(dst, src, n, p); });
    });
  });
}

// --- Filling ------------------------------------------------------------------

// One colour at one weight: everything about the source is a constant, and
// the source blends as an opaque picture of that colour.
template <int Mode>
KIT_AVX512 void FillRowT(uint32_t* dst, uint32_t color, int n, const BlendParams& p) {
  BlendParams own = p;
  own.tint = 0xFFFFFF;
  const BlendConstants k = MakeConstants(own);
  const V s = Splat32(color | 0xFF000000u);
  for (int i = 0; i < n; i += 16) {
    const Lanes lanes = FirstLanes(n - i);
    Store(dst + i, BlendPacked<Mode, false>(Load(dst + i, lanes), s, k.amount, k), lanes);
  }
}

void FillRow(uint32_t* dst, uint32_t color, int n, const BlendParams& p) {
  WithMode(p.mode, [&](auto mode) { FillRowT<mode>(dst, color, n, p); });
}

// --- Sampling -----------------------------------------------------------------
//
// Each run is drawn sixteen pixels at a time, its last group masked.
// Positions are clamped as the reference clamps them, which also keeps the
// masked lanes past a run's end within the sample copy. Every group takes
// the general formula, which is exact for opaque and fully transparent
// samples too: branching on the samples would mispredict wherever a
// sprite's edge crosses a row.

KIT_AVX512_INLINE V LaneNumbers() {
  return _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
}

// The clamped positions of one coordinate along a run, sixteen at a time.
class RunPositions {
 public:
  KIT_AVX512 RunPositions(int32_t start, int32_t step, int32_t max)
      : start_(static_cast<uint32_t>(start)),
        step_(static_cast<uint32_t>(step)),
        lanes_(_mm512_mullo_epi32(Splat32(step_), LaneNumbers())),
        max_(_mm512_set1_epi32(max)) {}

  // The positions of pixels i .. i + 15, wrapping like the reference's
  // 32-bit arithmetic.
  KIT_AVX512_INLINE V At(int i) const {
    const V at = _mm512_add_epi32(Splat32(start_ + static_cast<uint32_t>(i) * step_), lanes_);
    return _mm512_maskz_min_epi32(kAll, _mm512_maskz_max_epi32(kAll, at, _mm512_setzero_si512()),
                                  max_);
  }

 private:
  uint32_t start_, step_;
  V lanes_, max_;
};

// Nearest sampling: one gathered texel per pixel.
class NearestSampler {
 public:
  KIT_AVX512 explicit NearestSampler(const SampleSource& source)
      : texels_(source.pixels), stride_(_mm512_set1_epi32(source.stride)) {}

  KIT_AVX512_INLINE V Sample(V pu, V pv) const {
    const V x = _mm512_maskz_srli_epi32(kAll, pu, 16), y = _mm512_maskz_srli_epi32(kAll, pv, 16);
    return _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), kAll,
                                       _mm512_add_epi32(_mm512_mullo_epi32(y, stride_), x), texels_,
                                       4);
  }

 private:
  const uint32_t* texels_;
  V stride_;
};

// Bilinear sampling: each pixel's 2 x 2 block in one 16-byte load, filtered
// down its columns by one multiply-add of bytes and across them by one of
// 16-bit pairs. Register k holds the blocks of pixels k, k + 4, k + 8 and
// k + 12 in its four 128-bit lanes, where one in-lane shuffle spreads each
// pixel's weights over its lane.
class BilinearSampler {
 public:
  KIT_AVX512 explicit BilinearSampler(const SampleSource& source)
      : blocks_(reinterpret_cast<const char*>(source.pixels)),
        offsetWeights_(Splat32(2u | static_cast<uint32_t>(2 * source.stride) << 16)) {}

  KIT_AVX512_INLINE V Sample(V pu, V pv) const {
    // The whole texels as 16-bit pairs (x, y), which one multiply-add turns
    // into the block's offset in 8-byte steps; addressing scales it.
    alignas(64) int32_t at[16];
    const V whole = _mm512_or_si512(_mm512_maskz_srli_epi32(kAll, pu, 16),
                                    _mm512_and_si512(pv, Splat32(0xFFFF0000u)));
    _mm512_store_si512(at, _mm512_madd_epi16(whole, offsetWeights_));
    // The top 6 fraction bits of each coordinate, still at bit 10. The
    // vertical weights are byte pairs (64 - fy, fy) = 64 + 255 fy, where
    // 255 fy = (fy << 10) * (255 << 6) >> 16; the horizontal ones 16-bit
    // pairs (64 - fx, fx) = 64 + 65535 fx.
    const V fractionBits = Splat32((pixel::kFilterOne - 1) << (16 - pixel::kFilterShift));
    const V fy = _mm512_and_si512(pv, fractionBits), fx = _mm512_and_si512(pu, fractionBits);
    const V vertical =
        _mm512_add_epi32(_mm512_mulhi_epu16(fy, Splat16(255 << 6)), Splat32(pixel::kFilterOne));
    const V horizontal = _mm512_add_epi32(_mm512_sub_epi32(_mm512_maskz_slli_epi32(kAll, fx, 6),
                                                           _mm512_maskz_srli_epi32(kAll, fx, 10)),
                                          Splat32(pixel::kFilterOne));
    const V p0 = Filter<0>(at, vertical, horizontal), p1 = Filter<1>(at, vertical, horizontal);
    const V p2 = Filter<2>(at, vertical, horizontal), p3 = Filter<3>(at, vertical, horizontal);
    // Lane j of the packs holds pixels 4j .. 4j + 3, in order.
    return _mm512_packus_epi16(_mm512_packs_epi32(p0, p1), _mm512_packs_epi32(p2, p3));
  }

 private:
  KIT_AVX512_INLINE __m128i Block(int32_t at) const {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks_ + int64_t{at} * 8));
  }

  // Filters the blocks of pixels k, k + 4, k + 8 and k + 12: four 32-bit
  // channels per pixel.
  template <int K>
  KIT_AVX512_INLINE V Filter(const int32_t* at, V vertical, V horizontal) const {
    V blocks = _mm512_castsi128_si512(Block(at[K]));
    blocks = _mm512_inserti32x4(blocks, Block(at[K + 4]), 1);
    blocks = _mm512_inserti32x4(blocks, Block(at[K + 8]), 2);
    blocks = _mm512_inserti32x4(blocks, Block(at[K + 12]), 3);
    const V byteWeights =
        _mm512_shuffle_epi8(vertical, Splat16(static_cast<short>(K * 4 | (K * 4 + 1) << 8)));
    const V columns = _mm512_maddubs_epi16(blocks, byteWeights);
    const V sums = _mm512_madd_epi16(
        columns,
        _mm512_maskz_shuffle_epi32(kAll, horizontal, static_cast<_MM_PERM_ENUM>(K * 0x55)));
    const V round = Splat32(1u << (2 * pixel::kFilterShift - 1));
    return _mm512_maskz_srli_epi32(kAll, _mm512_add_epi32(sums, round), 2 * pixel::kFilterShift);
  }

  const char* blocks_;
  V offsetWeights_;
};

template <int Mode, bool Tinted, class Sampler>
KIT_AVX512 void BlendSampledT(const SampleRun* runs, int count, const SampleSource& source,
                              const BlendParams& p) {
  const BlendConstants k = MakeConstants(p);
  const Sampler sampler(source);
  for (const SampleRun& run : std::span(runs, count)) {
    const SampleSpan& span = run.span;
    const RunPositions us(span.u, span.du, span.maxU), vs(span.v, span.dv, span.maxV);
    for (int i = 0; i < run.n; i += 16) {
      const Lanes lanes = FirstLanes(run.n - i);
      const V s = sampler.Sample(us.At(i), vs.At(i));
      const V d = Load(run.dst + i, lanes);
      Store(run.dst + i, BlendPacked<Mode, Tinted>(d, s, PixelWeights(s, k), k), lanes);
    }
  }
}

template <class Sampler>
void BlendSampled(const SampleRun* runs, int count, const SampleSource& source,
                  const BlendParams& p) {
  WithMode(p.mode, [&](auto mode) {
    WithFlag(p.Tinted(),
             [&](auto tinted) { BlendSampledT<mode, tinted, Sampler>(runs, count, source, p); });
  });
}

}  // namespace

const RenderKernels kAvx512Kernels = {BlendRow, FillRow, BlendSampled<NearestSampler>,
                                      BlendSampled<BilinearSampler>};

}  // namespace kit

#endif
