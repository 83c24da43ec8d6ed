// The AVX2 kernels: eight pixels at a time, chosen at run time on
// processors that have AVX2. Each gives exactly what kernels_scalar.cpp
// gives; the arithmetic is described in pixel_math.h.
#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <span>

#include "platform/kit.h"
#include "platform/render/kernels_impl.h"
#include "platform/render/pixel_math.h"

#define KIT_AVX2 __attribute__((target("avx2")))
// Per-pixel helpers that the row loops must inline, not call.
#define KIT_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline
#define KIT_AVX2_LAMBDA __attribute__((target("avx2"), always_inline))

namespace kit {

namespace {

using V = __m256i;

KIT_AVX2 inline V Splat16(int value) {
  return _mm256_set1_epi16(static_cast<short>(value));
}
KIT_AVX2 inline V Splat32(uint32_t value) {
  return _mm256_set1_epi32(static_cast<int>(value));
}

// x / 255 rounded, in every 16-bit lane (x <= 255 * 255).
KIT_AVX2 inline V Div255(V x) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(x, Splat16(128)), Splat16(257));
}

// Copies count < 8 pixels in at most three moves.
KIT_AVX2 inline void CopyFew(uint32_t* to, const uint32_t* from, int count) {
  if (count & 4) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
    to += 4, from += 4;
  }
  if (count & 2) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to),
                     _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from)));
    to += 2, from += 2;
  }
  if (count & 1) *to = *from;
}

// The last pixels of a row, fewer than eight, go through a padded copy:
// masked stores are slow on some processors that have AVX2.
class Tail {
 public:
  KIT_AVX2 Tail(const uint32_t* from, int count) : count_(count) { CopyFew(pixels_, from, count); }
  KIT_AVX2 V Load() const { return _mm256_load_si256(reinterpret_cast<const V*>(pixels_)); }
  KIT_AVX2 void Store(V value, uint32_t* to) {
    _mm256_store_si256(reinterpret_cast<V*>(pixels_), value);
    CopyFew(to, pixels_, count_);
  }

 private:
  alignas(32) uint32_t pixels_[8] = {};
  int count_;
};

// --- Blending -----------------------------------------------------------------
//
// Source pixels reach the blend as 16-bit channels, two pixels per 128-bit
// half: `low` holds pixels (0, 1 | 4, 5) and `high` (2, 3 | 6, 7), the
// layout in-half unpacks give.

struct BlendConstants {
  V amount;       // p in every 16-bit lane
  V pairWeights;  // byte pairs (255 - p, p)
  V tint;         // b, g, r, 255 per pixel in 16-bit lanes
  V key;          // the key colour in every pixel
  V alphaLane;    // what stands in the source's alpha channel (pixel_math.h), per 16-bit pixel
  V alphaKeep;    // the colour channels of each 16-bit pixel
  bool fullAmount;
};

KIT_AVX2 BlendConstants MakeConstants(const BlendParams& p) {
  const short b = static_cast<short>(pixel::Channel(p.tint, 0));
  const short g = static_cast<short>(pixel::Channel(p.tint, 8));
  const short r = static_cast<short>(pixel::Channel(p.tint, 16));
  const short alpha = static_cast<short>(pixel::AlphaLaneSource(p.mode));
  return {Splat16(static_cast<int>(p.amount)),
          Splat16(static_cast<int>((255 - p.amount) | p.amount << 8)),
          _mm256_setr_epi16(b, g, r, 255, b, g, r, 255, b, g, r, 255, b, g, r, 255),
          Splat32(p.key),
          _mm256_setr_epi16(0, 0, 0, alpha, 0, 0, 0, alpha, 0, 0, 0, alpha, 0, 0, 0, alpha),
          _mm256_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0),
          p.amount == 255};
}

// One channel formula over 16-bit lanes: d and s hold two pixels per
// 128-bit half, e the weight of each pixel in its four lanes.
template <int Mode, bool FullWeight = false>
KIT_AVX2_INLINE V BlendChannels(V d, V s, V e) {
  if constexpr (Mode == BLEND_ADD) return _mm256_add_epi16(d, Div255(_mm256_mullo_epi16(s, e)));
  if constexpr (Mode == BLEND_SUBTRACT)
    return _mm256_sub_epi16(d, Div255(_mm256_mullo_epi16(s, e)));
  if constexpr (Mode == BLEND_MULTIPLY) {
    if (FullWeight) return Div255(_mm256_mullo_epi16(d, s));
    const V full = Splat16(255);
    const V faded =
        _mm256_sub_epi16(full, Div255(_mm256_mullo_epi16(_mm256_sub_epi16(full, s), e)));
    return Div255(_mm256_mullo_epi16(d, faded));
  }
  // d * (255 - e) + s * e = 255 d + e (s - d): the wrapped 16-bit products
  // still leave the exact sum, which lies in 0..65025.
  const V scaled = _mm256_sub_epi16(_mm256_slli_epi16(d, 8), d);
  return Div255(_mm256_add_epi16(scaled, _mm256_mullo_epi16(e, _mm256_sub_epi16(s, d))));
}

// Each pixel's weight e = a * p / 255 in all four of its lanes.
KIT_AVX2 inline V Weights(V s, const BlendConstants& k) {
  const V alphas = _mm256_shuffle_epi8(
      s, _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6, 7, 6, 7,
                          6, 7, 14, 15, 14, 15, 14, 15, 14, 15));
  return Div255(_mm256_mullo_epi16(alphas, k.amount));
}

// Tints a pixel pair and puts the mode's stand-in in its alpha lanes.
template <bool Tinted>
KIT_AVX2_INLINE V Prepare(V s, const BlendConstants& k) {
  if constexpr (Tinted) s = Div255(_mm256_mullo_epi16(s, k.tint));
  return _mm256_or_si256(_mm256_and_si256(s, k.alphaKeep), k.alphaLane);
}

// Blends eight 16-bit source pixels over eight target pixels; with
// Opaque, every source alpha is 255 and the weight is the amount.
template <int Mode, bool Tinted, bool Opaque>
KIT_AVX2_INLINE V BlendWide(V d, V low, V high, const BlendConstants& k) {
  const V eLow = Opaque ? k.amount : Weights(low, k);
  const V eHigh = Opaque ? k.amount : Weights(high, k);
  const V zero = _mm256_setzero_si256();
  if (Opaque && Mode == BLEND_MULTIPLY && k.fullAmount) {
    // (255 - s) weighted 255 is 255 - s again: the faded source is the source.
    return _mm256_packus_epi16(
        BlendChannels<Mode, true>(_mm256_unpacklo_epi8(d, zero), Prepare<Tinted>(low, k), eLow),
        BlendChannels<Mode, true>(_mm256_unpackhi_epi8(d, zero), Prepare<Tinted>(high, k), eHigh));
  }
  const V out0 = BlendChannels<Mode>(_mm256_unpacklo_epi8(d, zero), Prepare<Tinted>(low, k), eLow);
  const V out1 =
      BlendChannels<Mode>(_mm256_unpackhi_epi8(d, zero), Prepare<Tinted>(high, k), eHigh);
  return _mm256_packus_epi16(out0, out1);
}

// Eight opaque source pixels, packed (s) or as 16-bit pairs (low, high),
// at the amount's weight e = p.
template <int Mode, bool Tinted>
KIT_AVX2_INLINE V BlendOpaque(V d, V s, V low, V high, const BlendConstants& k) {
  if constexpr (Mode == BLEND_ALPHA && !Tinted) {
    // Byte pairs (d - 128, s - 128) weighted (255 - e, e) in one multiply-add:
    // d (255 - e) + s e - 128 * 255, which fits a signed 16-bit lane.
    const V bias = Splat32(0x80808080u);
    const V dx = _mm256_xor_si256(d, bias), sx = _mm256_xor_si256(s, bias);
    const V blendLow = _mm256_maddubs_epi16(k.pairWeights, _mm256_unpacklo_epi8(dx, sx));
    const V blendHigh = _mm256_maddubs_epi16(k.pairWeights, _mm256_unpackhi_epi8(dx, sx));
    const V unbias = Splat16(128 * 255);
    return _mm256_packus_epi16(Div255(_mm256_add_epi16(blendLow, unbias)),
                               Div255(_mm256_add_epi16(blendHigh, unbias)));
  } else if constexpr (Mode == BLEND_ADD || Mode == BLEND_SUBTRACT) {
    // The target only gains or loses a constant share of the picture: the
    // sum saturates in bytes as the formula's clamp does.
    const V share =
        _mm256_packus_epi16(Div255(_mm256_mullo_epi16(Prepare<Tinted>(low, k), k.amount)),
                            Div255(_mm256_mullo_epi16(Prepare<Tinted>(high, k), k.amount)));
    return Mode == BLEND_ADD ? _mm256_adds_epu8(d, share) : _mm256_subs_epu8(d, share);
  } else {
    return BlendWide<Mode, Tinted, true>(d, low, high, k);
  }
}

// Eight packed source pixels; keyed ones become fully transparent, which
// leaves the target as it was in every mode.
template <int Mode, bool Tinted, bool Keyed>
KIT_AVX2_INLINE V Blend8(V d, V s, const BlendConstants& k, uint32_t amount) {
  if constexpr (Keyed)
    s = _mm256_andnot_si256(_mm256_cmpeq_epi32(_mm256_and_si256(s, Splat32(0x00FFFFFF)), k.key), s);
  const V opaque = _mm256_cmpeq_epi32(_mm256_srli_epi32(s, 24), Splat32(255));
  const V zero = _mm256_setzero_si256();
  const V low = _mm256_unpacklo_epi8(s, zero), high = _mm256_unpackhi_epi8(s, zero);
  if (_mm256_movemask_epi8(opaque) == -1) {
    // At full amount, alpha blending an opaque pixel copies it.
    if (Mode == BLEND_ALPHA && !Tinted && amount == 255) return s;
    return BlendOpaque<Mode, Tinted>(d, s, low, high, k);
  }
  return BlendWide<Mode, Tinted, false>(d, low, high, k);
}

template <int Mode, bool Tinted, bool Keyed>
KIT_AVX2 void BlendRowT(uint32_t* dst, const uint32_t* src, int n, const BlendParams& p) {
  const BlendConstants k = MakeConstants(p);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const V d = _mm256_loadu_si256(reinterpret_cast<const V*>(dst + i));
    const V s = _mm256_loadu_si256(reinterpret_cast<const V*>(src + i));
    _mm256_storeu_si256(reinterpret_cast<V*>(dst + i),
                        Blend8<Mode, Tinted, Keyed>(d, s, k, p.amount));
  }
  if (i == n) return;
  Tail d(dst + i, n - i);
  const Tail s(src + i, n - i);
  d.Store(Blend8<Mode, Tinted, Keyed>(d.Load(), s.Load(), k, p.amount), dst + i);
}

using BlendRowFn = void (*)(uint32_t*, const uint32_t*, int, const BlendParams&);

template <int Mode>
KIT_AVX2 BlendRowFn PickBlend(const BlendParams& p) {
  if (p.Tinted()) return p.keyed ? BlendRowT<Mode, true, true> : BlendRowT<Mode, true, false>;
  return p.keyed ? BlendRowT<Mode, false, true> : BlendRowT<Mode, false, false>;
}

KIT_AVX2 void BlendRow(uint32_t* dst, const uint32_t* src, int n, const BlendParams& p) {
  switch (p.mode) {
    case BLEND_ADD:
      return PickBlend<BLEND_ADD>(p)(dst, src, n, p);
    case BLEND_SUBTRACT:
      return PickBlend<BLEND_SUBTRACT>(p)(dst, src, n, p);
    case BLEND_MULTIPLY:
      return PickBlend<BLEND_MULTIPLY>(p)(dst, src, n, p);
    default:
      return PickBlend<BLEND_ALPHA>(p)(dst, src, n, p);
  }
}

// --- Filling ------------------------------------------------------------------

struct FillConstants {
  V constant;  // packed bytes
  V factor;    // 16-bit lanes
  V weighted;  // 16-bit lanes: colour times weight, for alpha blending
};

KIT_AVX2 inline V Fill8(V d, const FillConstants& k, int mode) {
  if (mode == BLEND_ADD) return _mm256_adds_epu8(d, k.constant);
  if (mode == BLEND_SUBTRACT) return _mm256_subs_epu8(d, k.constant);
  const V zero = _mm256_setzero_si256();
  V low = _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), k.factor);
  V high = _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), k.factor);
  if (mode != BLEND_MULTIPLY) {
    low = _mm256_add_epi16(low, k.weighted);
    high = _mm256_add_epi16(high, k.weighted);
  }
  return _mm256_packus_epi16(Div255(low), Div255(high));
}

// One colour at one weight: everything about the source is a constant.
KIT_AVX2 void FillRow(uint32_t* dst, uint32_t color, int n, const BlendParams& p) {
  const uint32_t e = p.amount;
  uint32_t constant = 0;  // packed per-channel constant of the mode
  uint32_t factor = 0;    // packed per-channel multiplier of the target
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t s = shift == 24 ? pixel::AlphaLaneSource(p.mode) : pixel::Channel(color, shift);
    switch (p.mode) {
      case BLEND_ADD:
      case BLEND_SUBTRACT:
        constant |= pixel::Div255(s * e) << shift;
        break;
      case BLEND_MULTIPLY:
        factor |= (255 - pixel::Div255((255 - s) * e)) << shift;
        break;
      default:
        factor |= (255 - e) << shift;
        constant |= s << shift;  // multiplied by e below
    }
  }
  const V zero = _mm256_setzero_si256();
  const FillConstants k{Splat32(constant), _mm256_unpacklo_epi8(Splat32(factor), zero),
                        _mm256_mullo_epi16(_mm256_unpacklo_epi8(Splat32(constant), zero),
                                           Splat16(static_cast<int>(e)))};
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    V* at = reinterpret_cast<V*>(dst + i);
    _mm256_storeu_si256(at, Fill8(_mm256_loadu_si256(at), k, p.mode));
  }
  if (i == n) return;
  Tail d(dst + i, n - i);
  d.Store(Fill8(d.Load(), k, p.mode), dst + i);
}

// --- Sampling -----------------------------------------------------------------

// The positions of a SampleSpan, eight at a time (wrapping like the
// reference's 32-bit arithmetic past the span's end).
class SpanPositions {
 public:
  KIT_AVX2 SpanPositions(int32_t start, int32_t step, int32_t max)
      : next_(_mm256_add_epi32(_mm256_set1_epi32(start),
                               _mm256_mullo_epi32(_mm256_set1_epi32(step),
                                                  _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)))),
        step_(_mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(step) * 8))),
        max_(_mm256_set1_epi32(max)) {}

  KIT_AVX2 V Next() {
    const V clamped = _mm256_min_epi32(_mm256_max_epi32(next_, _mm256_setzero_si256()), max_);
    next_ = _mm256_add_epi32(next_, step_);
    return clamped;
  }

 private:
  V next_, step_, max_;
};

// Filters the pixels whose blocks `blocks` holds, one per 128-bit half,
// with the weights in 32-bit lane `Lane` of each half.
template <int Lane>
KIT_AVX2 inline V FilterBlocks(V blocks, V vertical, V horizontal) {
  const V byteWeights = _mm256_shuffle_epi8(
      vertical, _mm256_set1_epi16(static_cast<short>(Lane * 4 | (Lane * 4 + 1) << 8)));
  const V columns = _mm256_maddubs_epi16(blocks, byteWeights);
  const V sums = _mm256_madd_epi16(columns, _mm256_shuffle_epi32(horizontal, Lane * 0x55));
  const V round = Splat32(1u << (2 * pixel::kFilterShift - 1));
  return _mm256_srli_epi32(_mm256_add_epi32(sums, round), 2 * pixel::kFilterShift);
}

KIT_AVX2 inline V LoadBlocks(const uint32_t* low, const uint32_t* high) {
  return _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(high),
                             reinterpret_cast<const __m128i*>(low));
}

// Eight nearest texels as 16-bit pixel pairs (see Blending).
KIT_AVX2_INLINE void Nearest8(SpanPositions& us, SpanPositions& vs, const SampleSource& source,
                              V* low, V* high) {
  const V x = _mm256_srli_epi32(us.Next(), 16), y = _mm256_srli_epi32(vs.Next(), 16);
  const V offset = _mm256_add_epi32(_mm256_mullo_epi32(y, _mm256_set1_epi32(source.stride)), x);
  const V texels = _mm256_i32gather_epi32(reinterpret_cast<const int*>(source.pixels), offset, 4);
  *low = _mm256_unpacklo_epi8(texels, _mm256_setzero_si256());
  *high = _mm256_unpackhi_epi8(texels, _mm256_setzero_si256());
}

// Eight filtered pixels as 16-bit pixel pairs (see Blending).
KIT_AVX2_INLINE void Bilinear8(SpanPositions& us, SpanPositions& vs, const SampleSource& source,
                               V* low, V* high) {
  constexpr int kFractionShift = 16 - pixel::kFilterShift;
  const V pu = us.Next(), pv = vs.Next();
  alignas(32) int32_t index[8];
  const V texel = _mm256_add_epi32(
      _mm256_mullo_epi32(_mm256_srli_epi32(pv, 16), _mm256_set1_epi32(source.stride)),
      _mm256_srli_epi32(pu, 16));
  _mm256_store_si256(reinterpret_cast<V*>(index), _mm256_slli_epi32(texel, 2));
  const V fractionMask = Splat32(pixel::kFilterOne - 1), one = Splat32(pixel::kFilterOne);
  const V fx = _mm256_and_si256(_mm256_srli_epi32(pu, kFractionShift), fractionMask);
  const V fy = _mm256_and_si256(_mm256_srli_epi32(pv, kFractionShift), fractionMask);
  // Byte pairs (64 - fy, fy) and 16-bit pairs (64 - fx, fx), one per pixel.
  const V vertical = _mm256_or_si256(_mm256_sub_epi32(one, fy), _mm256_slli_epi32(fy, 8));
  const V horizontal = _mm256_or_si256(_mm256_sub_epi32(one, fx), _mm256_slli_epi32(fx, 16));
  const uint32_t* b = source.pixels;
  // Halves pair pixels (0 | 4), (1 | 5), (2 | 6), (3 | 7).
  const V p0 = FilterBlocks<0>(LoadBlocks(b + index[0], b + index[4]), vertical, horizontal);
  const V p1 = FilterBlocks<1>(LoadBlocks(b + index[1], b + index[5]), vertical, horizontal);
  const V p2 = FilterBlocks<2>(LoadBlocks(b + index[2], b + index[6]), vertical, horizontal);
  const V p3 = FilterBlocks<3>(LoadBlocks(b + index[3], b + index[7]), vertical, horizontal);
  *low = _mm256_packs_epi32(p0, p1);
  *high = _mm256_packs_epi32(p2, p3);
}

using Sampler = void (*)(SpanPositions&, SpanPositions&, const SampleSource&, V*, V*);

template <int Mode, bool Tinted, Sampler Sample>
KIT_AVX2 void BlendSampledT(const SampleRun* runs, int count, const SampleSource& source,
                            const BlendParams& p) {
  const BlendConstants k = MakeConstants(p);
  const V alphaLanes = _mm256_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1);
  const V opaqueLanes = _mm256_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255);
  for (const SampleRun& run : std::span(runs, count)) {
    const SampleSpan& span = run.span;
    SpanPositions us(span.u, span.du, span.maxU), vs(span.v, span.dv, span.maxV);
    for (int i = 0; i < run.n; i += 8) {
      V low, high;
      Sample(us, vs, source, &low, &high);
      // Fully transparent samples leave the target as it is; opaque ones
      // weigh the amount.
      if (_mm256_testz_si256(_mm256_or_si256(low, high), alphaLanes)) continue;
      const bool opaque = _mm256_testc_si256(_mm256_and_si256(low, high), opaqueLanes);
      auto blend = [&](V d) KIT_AVX2_LAMBDA {
        if (!opaque) return BlendWide<Mode, Tinted, false>(d, low, high, k);
        return BlendOpaque<Mode, Tinted>(d, _mm256_packus_epi16(low, high), low, high, k);
      };
      uint32_t* dst = run.dst + i;
      if (i + 8 <= run.n) {
        const V d = _mm256_loadu_si256(reinterpret_cast<const V*>(dst));
        _mm256_storeu_si256(reinterpret_cast<V*>(dst), blend(d));
      } else {
        Tail d(dst, run.n - i);
        d.Store(blend(d.Load()), dst);
      }
    }
  }
}

using BlendSampledFn = void (*)(const SampleRun*, int, const SampleSource&, const BlendParams&);

template <Sampler Sample, int Mode>
BlendSampledFn PickSampled(bool tinted) {
  return tinted ? BlendSampledT<Mode, true, Sample> : BlendSampledT<Mode, false, Sample>;
}

template <Sampler Sample>
KIT_AVX2 void BlendSampled(const SampleRun* runs, int count, const SampleSource& source,
                           const BlendParams& p) {
  BlendSampledFn blend;
  switch (p.mode) {
    case BLEND_ADD:
      blend = PickSampled<Sample, BLEND_ADD>(p.Tinted());
      break;
    case BLEND_SUBTRACT:
      blend = PickSampled<Sample, BLEND_SUBTRACT>(p.Tinted());
      break;
    case BLEND_MULTIPLY:
      blend = PickSampled<Sample, BLEND_MULTIPLY>(p.Tinted());
      break;
    default:
      blend = PickSampled<Sample, BLEND_ALPHA>(p.Tinted());
  }
  blend(runs, count, source, p);
}

}  // namespace

const RenderKernels kAvx2Kernels = {BlendRow, FillRow, BlendSampled<Nearest8>,
                                    BlendSampled<Bilinear8>};

}  // namespace kit

#endif
