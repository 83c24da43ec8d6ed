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
    Store(to);
  }
  uint32_t* Pixels() { return pixels_; }
  KIT_AVX2 void Store(uint32_t* to) const { CopyFew(to, pixels_, count_); }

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

KIT_AVX2 void BlendRow(uint32_t* dst, const uint32_t* src, int n, const BlendParams& p) {
  WithMode(p.mode, [&](auto mode) {
    WithFlag(p.Tinted(), [&](auto tinted) {
      WithFlag(p.keyed, [&](auto keyed) { BlendRowT<mode, tinted, keyed>(dst, src, n, p); });
    });
  });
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
//
// A call's runs are cut into groups of eight pixels and the groups drawn as
// one stream, each in three stages a group apart: where its samples lie,
// the samples themselves, and the blend. The stages of neighbouring groups
// do not wait on one another, so the processor overlaps them; a run's own
// groups are too few for that. Runs of one call never overlap, so the
// order in which their pixels are drawn does not matter.

KIT_AVX2 inline V LaneNumbers() {
  return _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
}

// Eight pixels of a run: its first at dst, sampled at (u, v) and on by
// (du, dv) per pixel. Lanes below `keep` were finished by an earlier group.
struct Group {
  uint32_t* dst;
  int32_t u, v, du, dv;
  int32_t keep;
};

// The positions of a group's pixels. With Uniform, every group steps by
// the same (du, dv), whose multiples are worked out once. With Clamped,
// positions are clamped as the reference clamps them; without, they are
// known to stay where the sample copy gives the same as clamping.
template <bool Uniform, bool Clamped>
class GroupPositions {
 public:
  KIT_AVX2 GroupPositions(const SampleSpan& span)
      : uLanes_(_mm256_mullo_epi32(_mm256_set1_epi32(span.du), LaneNumbers())),
        vLanes_(_mm256_mullo_epi32(_mm256_set1_epi32(span.dv), LaneNumbers())),
        maxU_(_mm256_set1_epi32(span.maxU)),
        maxV_(_mm256_set1_epi32(span.maxV)) {}

  KIT_AVX2_INLINE void At(const Group& group, V* pu, V* pv) const {
    *pu = Clamp(_mm256_add_epi32(_mm256_set1_epi32(group.u), Lanes(group.du, uLanes_)), maxU_);
    *pv = Clamp(_mm256_add_epi32(_mm256_set1_epi32(group.v), Lanes(group.dv, vLanes_)), maxV_);
  }

 private:
  KIT_AVX2_INLINE static V Lanes(int32_t step, V uniform) {
    if constexpr (Uniform) return uniform;
    return _mm256_mullo_epi32(_mm256_set1_epi32(step), LaneNumbers());
  }
  KIT_AVX2_INLINE static V Clamp(V at, V max) {
    if constexpr (!Clamped) return at;
    return _mm256_min_epi32(_mm256_max_epi32(at, _mm256_setzero_si256()), max);
  }

  V uLanes_, vLanes_, maxU_, maxV_;
};

// Nearest sampling: one gathered texel per pixel.
class NearestSampler {
 public:
  struct Located {
    V offsets;
  };

  KIT_AVX2 explicit NearestSampler(const SampleSource& source)
      : texels_(reinterpret_cast<const int*>(source.pixels)),
        stride_(_mm256_set1_epi32(source.stride)) {}

  KIT_AVX2_INLINE void Locate(V pu, V pv, Located* out) const {
    const V x = _mm256_srli_epi32(pu, 16), y = _mm256_srli_epi32(pv, 16);
    out->offsets = _mm256_add_epi32(_mm256_mullo_epi32(y, stride_), x);
  }

  // Eight texels as 16-bit pixel pairs (see Blending).
  KIT_AVX2_INLINE void Fetch(const Located& at, V* low, V* high) const {
    const V texels = _mm256_i32gather_epi32(texels_, at.offsets, 4);
    *low = _mm256_unpacklo_epi8(texels, _mm256_setzero_si256());
    *high = _mm256_unpackhi_epi8(texels, _mm256_setzero_si256());
  }

 private:
  const int* texels_;
  V stride_;
};

// Bilinear sampling: each pixel's 2 x 2 block in one 16-byte load, filtered
// down its columns by one multiply-add of bytes and across them by one of
// 16-bit pairs. Halves of a register hold pixels (0 | 4), (1 | 5), (2 | 6)
// and (3 | 7), so one shuffle spreads a pixel's weights over its half.
class BilinearSampler {
 public:
  struct Located {
    alignas(32) int32_t at[8];  // 2 (y * stride + x): offsets in 8-byte steps
    V vertical;                 // byte pairs (64 - fy, fy), one per pixel
    V horizontal;               // 16-bit pairs (64 - fx, fx), one per pixel
  };

  KIT_AVX2 explicit BilinearSampler(const SampleSource& source)
      : blocks_(reinterpret_cast<const char*>(source.pixels)),
        offsetWeights_(Splat32(2u | static_cast<uint32_t>(2 * source.stride) << 16)) {}

  KIT_AVX2_INLINE void Locate(V pu, V pv, Located* out) const {
    // The whole texels as 16-bit pairs (x, y), which one multiply-add turns
    // into the block's offset; addressing scales it for free.
    const V whole =
        _mm256_or_si256(_mm256_srli_epi32(pu, 16), _mm256_and_si256(pv, Splat32(0xFFFF0000u)));
    _mm256_store_si256(reinterpret_cast<V*>(out->at), _mm256_madd_epi16(whole, offsetWeights_));
    // The top 6 fraction bits of each coordinate, still at bit 10. Then
    // 64 + 255 fy, where 255 fy = (fy << 10) * (255 << 6) >> 16; and
    // 64 + 65535 fx.
    const V fractionBits = Splat32((pixel::kFilterOne - 1) << (16 - pixel::kFilterShift));
    const V fy = _mm256_and_si256(pv, fractionBits), fx = _mm256_and_si256(pu, fractionBits);
    const V one = Splat32(pixel::kFilterOne);
    out->vertical = _mm256_add_epi32(_mm256_mulhi_epu16(fy, Splat32(255 << 6)), one);
    out->horizontal = _mm256_add_epi32(
        _mm256_sub_epi32(_mm256_slli_epi32(fx, 6), _mm256_srli_epi32(fx, 10)), one);
  }

  // Eight filtered pixels as 16-bit pixel pairs (see Blending).
  KIT_AVX2_INLINE void Fetch(const Located& at, V* low, V* high) const {
    const V p0 = Filter<0>(at.at[0], at.at[4], at.vertical, at.horizontal);
    const V p1 = Filter<1>(at.at[1], at.at[5], at.vertical, at.horizontal);
    const V p2 = Filter<2>(at.at[2], at.at[6], at.vertical, at.horizontal);
    const V p3 = Filter<3>(at.at[3], at.at[7], at.vertical, at.horizontal);
    *low = _mm256_packs_epi32(p0, p1);
    *high = _mm256_packs_epi32(p2, p3);
  }

 private:
  // Filters the blocks at two offsets with the weights in 32-bit lane
  // `Lane` of each half: four 32-bit channels per pixel.
  template <int Lane>
  KIT_AVX2_INLINE V Filter(int32_t lowAt, int32_t highAt, V vertical, V horizontal) const {
    const V blocks =
        _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(blocks_ + int64_t{highAt} * 8),
                            reinterpret_cast<const __m128i*>(blocks_ + int64_t{lowAt} * 8));
    const V byteWeights = _mm256_shuffle_epi8(
        vertical, _mm256_set1_epi16(static_cast<short>(Lane * 4 | (Lane * 4 + 1) << 8)));
    const V columns = _mm256_maddubs_epi16(blocks, byteWeights);
    const V sums = _mm256_madd_epi16(columns, _mm256_shuffle_epi32(horizontal, Lane * 0x55));
    const V round = Splat32(1u << (2 * pixel::kFilterShift - 1));
    return _mm256_srli_epi32(_mm256_add_epi32(sums, round), 2 * pixel::kFilterShift);
  }

  const char* blocks_;
  V offsetWeights_;
};

// Blends eight samples (16-bit pixel pairs, see Blending) over eight
// target pixels. Every group takes the general formula, which is exact
// for opaque and fully transparent samples too: branching on the samples
// would mispredict wherever a sprite's edge crosses a row.
// Each pixel's weight e = a * p / 255, once per pixel: 16-bit lanes 0-3 of
// each half hold pixels (0, 1, 2, 3 | 4, 5, 6, 7).
KIT_AVX2_INLINE V PixelWeights(V low, V high, const BlendConstants& k) {
  const V lowAlphas =
      _mm256_setr_epi8(6, 7, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 6, 7, 14, 15,
                       -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
  const V highAlphas =
      _mm256_setr_epi8(-1, -1, -1, -1, 6, 7, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                       6, 7, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1);
  const V alphas =
      _mm256_or_si256(_mm256_shuffle_epi8(low, lowAlphas), _mm256_shuffle_epi8(high, highAlphas));
  return Div255(_mm256_mullo_epi16(alphas, k.amount));
}

// A value per pixel (16-bit lanes 0-3 of each half, see PixelWeights)
// spread over the four channels of the pixels in `low` and `high`.
KIT_AVX2_INLINE void SpreadPerPixel(V perPixel, V* low, V* high) {
  *low = _mm256_shuffle_epi8(
      perPixel, _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 2, 3, 2, 3, 2, 3, 2, 3, 0, 1, 0, 1, 0, 1,
                                 0, 1, 2, 3, 2, 3, 2, 3, 2, 3));
  *high = _mm256_shuffle_epi8(
      perPixel, _mm256_setr_epi8(4, 5, 4, 5, 4, 5, 4, 5, 6, 7, 6, 7, 6, 7, 6, 7, 4, 5, 4, 5, 4, 5,
                                 4, 5, 6, 7, 6, 7, 6, 7, 6, 7));
}

template <int Mode, bool Tinted>
KIT_AVX2_INLINE V BlendSampled8(V d, V low, V high, const BlendConstants& k) {
  if constexpr (Mode == BLEND_ALPHA && !Tinted) {
    // Byte pairs (d - 128, s - 128) weighted (255 - e, e) in one
    // multiply-add, as for opaque pixels but with each pixel's weight:
    // (255 - e, e) as a 16-bit lane is 256 e + 255 - e.
    const V e = PixelWeights(low, high, k);
    const V pairs = _mm256_add_epi16(_mm256_sub_epi16(_mm256_slli_epi16(e, 8), e), Splat16(255));
    V wLow, wHigh;
    SpreadPerPixel(pairs, &wLow, &wHigh);
    // The picture's alpha channel takes the mode's stand-in (pixel_math.h).
    const V bias = Splat32(0x80808080u);
    const V s = _mm256_or_si256(_mm256_packus_epi16(low, high), Splat32(0xFF000000u));
    const V dx = _mm256_xor_si256(d, bias), sx = _mm256_xor_si256(s, bias);
    // Removes the bias and adds Div255's rounding in one step.
    const V unbias = Splat16(128 * 255 + 128);
    const V outLow = _mm256_mulhi_epu16(
        _mm256_add_epi16(_mm256_maddubs_epi16(wLow, _mm256_unpacklo_epi8(dx, sx)), unbias),
        Splat16(257));
    const V outHigh = _mm256_mulhi_epu16(
        _mm256_add_epi16(_mm256_maddubs_epi16(wHigh, _mm256_unpackhi_epi8(dx, sx)), unbias),
        Splat16(257));
    return _mm256_packus_epi16(outLow, outHigh);
  } else if constexpr ((Mode == BLEND_ADD || Mode == BLEND_SUBTRACT) && !Tinted) {
    // The target gains or loses s e / 255, saturating as the formula's
    // clamp does.
    V eLow, eHigh;
    SpreadPerPixel(PixelWeights(low, high, k), &eLow, &eHigh);
    const V share = _mm256_packus_epi16(Div255(_mm256_mullo_epi16(Prepare<false>(low, k), eLow)),
                                        Div255(_mm256_mullo_epi16(Prepare<false>(high, k), eHigh)));
    return Mode == BLEND_ADD ? _mm256_adds_epu8(d, share) : _mm256_subs_epu8(d, share);
  }
  return BlendWide<Mode, Tinted, false>(d, low, high, k);
}

template <int Mode, bool Tinted, bool Kept>
KIT_AVX2_INLINE void BlendSamples(const Group& group, V low, V high, const BlendConstants& k) {
  V* const at = reinterpret_cast<V*>(group.dst);
  const V d = _mm256_loadu_si256(at);
  V out = BlendSampled8<Mode, Tinted>(d, low, high, k);
  if constexpr (Kept)
    out = _mm256_blendv_epi8(out, d,
                             _mm256_cmpgt_epi32(_mm256_set1_epi32(group.keep), LaneNumbers()));
  _mm256_storeu_si256(at, out);
}

// How many groups ahead the target's pixels are fetched into the cache.
constexpr int kPrefetchGroups = 8;

// Draws the groups, each located two groups ahead and sampled one ahead of
// its blend.
template <int Mode, bool Tinted, bool Kept, class Sampler, class Positions>
KIT_AVX2_INLINE void BlendGroups(const Group* groups, int count, const Sampler& sampler,
                                 const Positions& positions, const BlendConstants& k) {
  if (count == 0) return;
  // Always set before they are read; initialised all the same, as the
  // thread-sanitizer build's optimiser cannot tell and warns.
  typename Sampler::Located ahead{}, further{};
  auto locate = [&](int i, typename Sampler::Located* out) KIT_AVX2_LAMBDA {
    V pu, pv;
    positions.At(groups[i], &pu, &pv);
    sampler.Locate(pu, pv, out);
  };
  V low, high;
  locate(0, &ahead);
  sampler.Fetch(ahead, &low, &high);
  if (count > 1) locate(1, &ahead);
  for (int i = 0; i + 1 < count; ++i) {
    // The target is far larger than the caches; its pixels are asked for
    // well before they are blended.
    if (i + kPrefetchGroups < count)
      _mm_prefetch(reinterpret_cast<const char*>(groups[i + kPrefetchGroups].dst), _MM_HINT_T0);
    const bool more = i + 2 < count;
    if (more) locate(i + 2, &further);
    V nextLow, nextHigh;
    sampler.Fetch(ahead, &nextLow, &nextHigh);
    if (more) ahead = further;
    BlendSamples<Mode, Tinted, Kept>(groups[i], low, high, k);
    low = nextLow;
    high = nextHigh;
  }
  BlendSamples<Mode, Tinted, Kept>(groups[count - 1], low, high, k);
}

// Runs shorter than a group, drawn through a padded copy of their pixels.
template <int Mode, bool Tinted, class Sampler, class Positions>
KIT_AVX2 void BlendShortRun(const SampleRun& run, const Sampler& sampler,
                            const Positions& positions, const BlendConstants& k) {
  Tail pixels(run.dst, run.n);
  const Group group{pixels.Pixels(), run.span.u, run.span.v, run.span.du, run.span.dv, 0};
  BlendGroups<Mode, Tinted, false>(&group, 1, sampler, positions, k);
  pixels.Store(run.dst);
}

// The groups of a batch of runs: whole groups, the partial last groups of
// runs (drawn after them, so that the pixels they share are already
// finished), and runs shorter than a group.
class GroupBatch {
 public:
  // Runs are taken in pieces of at most this many whole groups.
  static constexpr int kPiece = 32;

  // Takes up to a piece of a run of at least one pixel and returns how
  // many pixels it took, or 0 when the batch must be drawn first.
  KIT_AVX2_INLINE int Add(const SampleRun& run) {
    const int n = std::min(run.n, kPiece * 8);
    if (n < 8) {
      if (shortCount_ == kShort) return 0;
      shortRuns_[shortCount_++] = run;
      return n;
    }
    if (wholeCount_ + kPiece > kWhole || partialCount_ == kPartial) return 0;
    const SampleSpan& span = run.span;
    uint32_t u = static_cast<uint32_t>(span.u), v = static_cast<uint32_t>(span.v);
    const uint32_t du8 = static_cast<uint32_t>(span.du) * 8,
                   dv8 = static_cast<uint32_t>(span.dv) * 8;
    Group* group = whole_ + wholeCount_;
    for (int i = 0; i + 8 <= n; i += 8, ++group, u += du8, v += dv8)
      *group = {run.dst + i, static_cast<int32_t>(u), static_cast<int32_t>(v), span.du, span.dv, 0};
    wholeCount_ = static_cast<int>(group - whole_);
    if (n % 8 != 0) partial_[partialCount_++] = At(run, n - 8, 8 - n % 8);
    return n;
  }

  // The rest of a run after its first `taken` pixels.
  static SampleRun Rest(const SampleRun& run, int taken) {
    const Group at = At(run, taken, 0);
    return {at.dst, run.n - taken, {at.u, at.v, at.du, at.dv, run.span.maxU, run.span.maxV}};
  }

  // A short run's group reaches past its end, where only clamping is sure
  // to keep it within the copy.
  template <int Mode, bool Tinted, class Sampler, class Positions, class ClampedPositions>
  KIT_AVX2_INLINE void Draw(const Sampler& sampler, const Positions& positions,
                            const ClampedPositions& clamped, const BlendConstants& k) {
    BlendGroups<Mode, Tinted, false>(whole_, wholeCount_, sampler, positions, k);
    BlendGroups<Mode, Tinted, true>(partial_, partialCount_, sampler, positions, k);
    for (int i = 0; i < shortCount_; ++i)
      BlendShortRun<Mode, Tinted>(shortRuns_[i], sampler, clamped, k);
    wholeCount_ = partialCount_ = shortCount_ = 0;
  }

 private:
  static constexpr int kWhole = 512, kPartial = 128, kShort = 64;

  static Group At(const SampleRun& run, int i, int keep) {
    const SampleSpan& span = run.span;
    auto step = [i](int32_t start, int32_t by) {
      return static_cast<int32_t>(static_cast<uint32_t>(start) +
                                  static_cast<uint32_t>(i) * static_cast<uint32_t>(by));
    };
    return {run.dst + i, step(span.u, span.du), step(span.v, span.dv), span.du, span.dv, keep};
  }

  Group whole_[kWhole];
  Group partial_[kPartial];
  SampleRun shortRuns_[kShort];
  int wholeCount_ = 0, partialCount_ = 0, shortCount_ = 0;
};

template <int Mode, bool Tinted, class Sampler, bool Uniform, bool Clamped>
KIT_AVX2 void BlendRuns(const SampleRun* runs, int count, const SampleSource& source,
                        const BlendParams& p) {
  const BlendConstants k = MakeConstants(p);
  const Sampler sampler(source);
  const GroupPositions<Uniform, Clamped> positions(runs[0].span);
  const GroupPositions<Uniform, true> clamped(runs[0].span);
  GroupBatch batch;
  for (int i = 0; i < count; ++i) {
    SampleRun run = runs[i];
    while (run.n > 0) {
      const int taken = batch.Add(run);
      if (taken == 0) {
        batch.template Draw<Mode, Tinted>(sampler, positions, clamped, k);
        continue;
      }
      run = GroupBatch::Rest(run, taken);
    }
  }
  batch.template Draw<Mode, Tinted>(sampler, positions, clamped, k);
}

// The runs of an affine draw step alike; those of other draws may not.
bool StepAlike(const SampleRun* runs, int count) {
  for (const SampleRun& run : std::span(runs, count))
    if (run.span.du != runs[0].span.du || run.span.dv != runs[0].span.dv) return false;
  return true;
}

bool ClampAlike(const SampleSpan& a, const SampleSpan& b) {
  return a.maxU == b.maxU && a.maxV == b.maxV;
}

// Whether every position of the runs lies where the copy gives what
// clamping would: within the picture, or a texel beyond it when bordered.
// The positions of a run run straight between its ends.
bool NeedNoClamp(const SampleRun* runs, int count, const SampleSource& source) {
  const int64_t reach = source.bordered ? int64_t{1} << 16 : 0;
  auto within = [reach](int64_t first, int64_t step, int64_t walk, int32_t max) {
    const int64_t last = first + step * walk;
    return std::min(first, last) >= -reach && std::max(first, last) <= max + reach - (reach != 0);
  };
  for (const SampleRun& run : std::span(runs, count)) {
    const SampleSpan& span = run.span;
    const int64_t walk = std::max(run.n - 1, 0);
    if (!within(span.u, span.du, walk, span.maxU) || !within(span.v, span.dv, walk, span.maxV))
      return false;
  }
  return true;
}

template <int Mode, bool Tinted, class Sampler>
KIT_AVX2 void BlendSampledT(const SampleRun* runs, int count, const SampleSource& source,
                            const BlendParams& p) {
  // Runs that clamp alike go together; a draw's runs all do.
  for (int from = 0, to; from < count; from = to) {
    for (to = from + 1; to < count && ClampAlike(runs[to].span, runs[from].span); ++to) {
    }
    const SampleRun* part = runs + from;
    const int n = to - from;
    const bool alike = StepAlike(part, n), free = NeedNoClamp(part, n, source);
    if (alike && free)
      BlendRuns<Mode, Tinted, Sampler, true, false>(part, n, source, p);
    else if (alike)
      BlendRuns<Mode, Tinted, Sampler, true, true>(part, n, source, p);
    else if (free)
      BlendRuns<Mode, Tinted, Sampler, false, false>(part, n, source, p);
    else
      BlendRuns<Mode, Tinted, Sampler, false, true>(part, n, source, p);
  }
}

template <class Sampler>
KIT_AVX2 void BlendSampled(const SampleRun* runs, int count, const SampleSource& source,
                           const BlendParams& p) {
  WithMode(p.mode, [&](auto mode) {
    WithFlag(p.Tinted(),
             [&](auto tinted) { BlendSampledT<mode, tinted, Sampler>(runs, count, source, p); });
  });
}

}  // namespace

const RenderKernels kAvx2Kernels = {BlendRow, FillRow, BlendSampled<NearestSampler>,
                                    BlendSampled<BilinearSampler>};

}  // namespace kit

#endif
