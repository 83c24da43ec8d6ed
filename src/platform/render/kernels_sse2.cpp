// The SSE2 kernels: four pixels at a time, for x86-64 processors without
// AVX2 (every x86-64 processor has SSE2). Each gives exactly what
// kernels_scalar.cpp gives; the arithmetic is described in pixel_math.h.
#if defined(__x86_64__) || defined(__i386__)

#include <emmintrin.h>

#include <span>

#include "platform/kit.h"
#include "platform/render/kernels_impl.h"
#include "platform/render/pixel_math.h"

namespace kit {

namespace {

using V = __m128i;

inline V Splat16(int value) {
  return _mm_set1_epi16(static_cast<short>(value));
}
inline V Splat32(uint32_t value) {
  return _mm_set1_epi32(static_cast<int>(value));
}

// x / 255 rounded, in every 16-bit lane (x <= 255 * 255).
inline V Div255(V x) {
  return _mm_mulhi_epu16(_mm_add_epi16(x, Splat16(128)), Splat16(257));
}

// The last pixels of a row, fewer than four, go through a padded copy.
class Tail {
 public:
  Tail(const uint32_t* from, int count) : count_(count) {
    for (int i = 0; i < count; ++i) pixels_[i] = from[i];
  }
  V Load() const { return _mm_load_si128(reinterpret_cast<const V*>(pixels_)); }
  void Store(V value, uint32_t* to) {
    _mm_store_si128(reinterpret_cast<V*>(pixels_), value);
    for (int i = 0; i < count_; ++i) to[i] = pixels_[i];
  }

 private:
  alignas(16) uint32_t pixels_[4] = {};
  int count_;
};

// --- Blending -----------------------------------------------------------------
//
// Source pixels reach the blend as 16-bit channels: `low` holds pixels 0
// and 1, `high` pixels 2 and 3, as unpacks give them.

struct BlendConstants {
  V amount;     // p in every 16-bit lane
  V tint;       // b, g, r, 255 per pixel in 16-bit lanes
  V key;        // the key colour in every pixel
  V alphaLane;  // what stands in the source's alpha channel (pixel_math.h)
  V alphaKeep;  // the colour channels of each 16-bit pixel
  bool fullAmount;
};

BlendConstants MakeConstants(const BlendParams& p) {
  const short b = static_cast<short>(pixel::Channel(p.tint, 0));
  const short g = static_cast<short>(pixel::Channel(p.tint, 8));
  const short r = static_cast<short>(pixel::Channel(p.tint, 16));
  const short alpha = static_cast<short>(pixel::AlphaLaneSource(p.mode));
  return {Splat16(static_cast<int>(p.amount)),
          _mm_setr_epi16(b, g, r, 255, b, g, r, 255),
          Splat32(p.key),
          _mm_setr_epi16(0, 0, 0, alpha, 0, 0, 0, alpha),
          _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0),
          p.amount == 255};
}

template <int Mode, bool FullWeight = false>
inline V BlendChannels(V d, V s, V e) {
  if constexpr (Mode == BLEND_ADD) return _mm_add_epi16(d, Div255(_mm_mullo_epi16(s, e)));
  if constexpr (Mode == BLEND_SUBTRACT) return _mm_sub_epi16(d, Div255(_mm_mullo_epi16(s, e)));
  if constexpr (Mode == BLEND_MULTIPLY) {
    if (FullWeight) return Div255(_mm_mullo_epi16(d, s));
    const V full = Splat16(255);
    const V faded = _mm_sub_epi16(full, Div255(_mm_mullo_epi16(_mm_sub_epi16(full, s), e)));
    return Div255(_mm_mullo_epi16(d, faded));
  }
  // d * (255 - e) + s * e = 255 d + e (s - d), exact in wrapped 16-bit lanes.
  const V scaled = _mm_sub_epi16(_mm_slli_epi16(d, 8), d);
  return Div255(_mm_add_epi16(scaled, _mm_mullo_epi16(e, _mm_sub_epi16(s, d))));
}

// Each pixel's weight e = a * p / 255 in all four of its lanes.
inline V Weights(V s, const BlendConstants& k) {
  const V alphas = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
  return Div255(_mm_mullo_epi16(alphas, k.amount));
}

template <bool Tinted>
inline V Prepare(V s, const BlendConstants& k) {
  if constexpr (Tinted) s = Div255(_mm_mullo_epi16(s, k.tint));
  return _mm_or_si128(_mm_and_si128(s, k.alphaKeep), k.alphaLane);
}

template <int Mode, bool Tinted, bool Opaque>
inline V BlendWide(V d, V low, V high, const BlendConstants& k) {
  const V eLow = Opaque ? k.amount : Weights(low, k);
  const V eHigh = Opaque ? k.amount : Weights(high, k);
  const V zero = _mm_setzero_si128();
  const V dLow = _mm_unpacklo_epi8(d, zero), dHigh = _mm_unpackhi_epi8(d, zero);
  if (Opaque && Mode == BLEND_MULTIPLY && k.fullAmount) {
    return _mm_packus_epi16(BlendChannels<Mode, true>(dLow, Prepare<Tinted>(low, k), eLow),
                            BlendChannels<Mode, true>(dHigh, Prepare<Tinted>(high, k), eHigh));
  }
  return _mm_packus_epi16(BlendChannels<Mode>(dLow, Prepare<Tinted>(low, k), eLow),
                          BlendChannels<Mode>(dHigh, Prepare<Tinted>(high, k), eHigh));
}

template <int Mode, bool Tinted>
inline V BlendOpaque(V d, V s, const BlendConstants& k) {
  const V zero = _mm_setzero_si128();
  const V low = _mm_unpacklo_epi8(s, zero), high = _mm_unpackhi_epi8(s, zero);
  if constexpr (Mode == BLEND_ADD || Mode == BLEND_SUBTRACT) {
    const V share = _mm_packus_epi16(Div255(_mm_mullo_epi16(Prepare<Tinted>(low, k), k.amount)),
                                     Div255(_mm_mullo_epi16(Prepare<Tinted>(high, k), k.amount)));
    return Mode == BLEND_ADD ? _mm_adds_epu8(d, share) : _mm_subs_epu8(d, share);
  }
  return BlendWide<Mode, Tinted, true>(d, low, high, k);
}

template <int Mode, bool Tinted, bool Keyed>
inline V Blend4(V d, V s, const BlendConstants& k, uint32_t amount) {
  if constexpr (Keyed)
    s = _mm_andnot_si128(_mm_cmpeq_epi32(_mm_and_si128(s, Splat32(0x00FFFFFF)), k.key), s);
  const V opaque = _mm_cmpeq_epi32(_mm_srli_epi32(s, 24), Splat32(255));
  if (_mm_movemask_epi8(opaque) == 0xFFFF) {
    if (Mode == BLEND_ALPHA && !Tinted && amount == 255) return s;
    return BlendOpaque<Mode, Tinted>(d, s, k);
  }
  const V zero = _mm_setzero_si128();
  return BlendWide<Mode, Tinted, false>(d, _mm_unpacklo_epi8(s, zero), _mm_unpackhi_epi8(s, zero),
                                        k);
}

template <int Mode, bool Tinted, bool Keyed>
void BlendRowT(uint32_t* dst, const uint32_t* src, int n, const BlendParams& p) {
  const BlendConstants k = MakeConstants(p);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const V d = _mm_loadu_si128(reinterpret_cast<const V*>(dst + i));
    const V s = _mm_loadu_si128(reinterpret_cast<const V*>(src + i));
    _mm_storeu_si128(reinterpret_cast<V*>(dst + i), Blend4<Mode, Tinted, Keyed>(d, s, k, p.amount));
  }
  if (i == n) return;
  Tail d(dst + i, n - i);
  const Tail s(src + i, n - i);
  d.Store(Blend4<Mode, Tinted, Keyed>(d.Load(), s.Load(), k, p.amount), dst + i);
}

void BlendRow(uint32_t* dst, const uint32_t* src, int n, const BlendParams& p) {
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

inline V Fill4(V d, const FillConstants& k, int mode) {
  if (mode == BLEND_ADD) return _mm_adds_epu8(d, k.constant);
  if (mode == BLEND_SUBTRACT) return _mm_subs_epu8(d, k.constant);
  const V zero = _mm_setzero_si128();
  V low = _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), k.factor);
  V high = _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), k.factor);
  if (mode != BLEND_MULTIPLY) {
    low = _mm_add_epi16(low, k.weighted);
    high = _mm_add_epi16(high, k.weighted);
  }
  return _mm_packus_epi16(Div255(low), Div255(high));
}

// One colour at one weight: everything about the source is a constant.
void FillRow(uint32_t* dst, uint32_t color, int n, const BlendParams& p) {
  const uint32_t e = p.amount;
  uint32_t constant = 0, factor = 0;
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
        constant |= s << shift;
    }
  }
  const V zero = _mm_setzero_si128();
  const FillConstants k{
      Splat32(constant), _mm_unpacklo_epi8(Splat32(factor), zero),
      _mm_mullo_epi16(_mm_unpacklo_epi8(Splat32(constant), zero), Splat16(static_cast<int>(e)))};
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    V* at = reinterpret_cast<V*>(dst + i);
    _mm_storeu_si128(at, Fill4(_mm_loadu_si128(at), k, p.mode));
  }
  if (i == n) return;
  Tail d(dst + i, n - i);
  d.Store(Fill4(d.Load(), k, p.mode), dst + i);
}

// --- Sampling -----------------------------------------------------------------

// max(x, 0) and min(x, limit) per 32-bit lane, which SSE2 lacks.
inline V Clamp32(V x, V limit) {
  x = _mm_and_si128(x, _mm_cmpgt_epi32(x, _mm_setzero_si128()));
  const V above = _mm_cmpgt_epi32(x, limit);
  return _mm_or_si128(_mm_and_si128(above, limit), _mm_andnot_si128(above, x));
}

// The positions of a SampleSpan, four at a time (wrapping like the
// reference's 32-bit arithmetic past the span's end).
class SpanPositions {
 public:
  SpanPositions(int32_t start, int32_t step, int32_t max) : max_(_mm_set1_epi32(max)) {
    const auto at = [&](uint32_t i) {
      return static_cast<int>(static_cast<uint32_t>(start) + i * static_cast<uint32_t>(step));
    };
    next_ = _mm_setr_epi32(at(0), at(1), at(2), at(3));
    step_ = _mm_set1_epi32(static_cast<int>(static_cast<uint32_t>(step) * 4));
  }

  // The next four positions, stored for the scalar address arithmetic.
  void Next(int32_t* out) {
    _mm_storeu_si128(reinterpret_cast<V*>(out), Clamp32(next_, max_));
    next_ = _mm_add_epi32(next_, step_);
  }

 private:
  V next_, step_, max_;
};

struct Positions {
  alignas(16) int32_t u[4];
  alignas(16) int32_t v[4];
};

// Four nearest texels as 16-bit pixel pairs.
inline void Nearest4(const Positions& at, const SampleSource& source, V* low, V* high) {
  auto texel = [&](int i) {
    return static_cast<int>(
        source.pixels[static_cast<size_t>(at.v[i] >> 16) * source.stride + (at.u[i] >> 16)]);
  };
  const V texels = _mm_setr_epi32(texel(0), texel(1), texel(2), texel(3));
  *low = _mm_unpacklo_epi8(texels, _mm_setzero_si128());
  *high = _mm_unpackhi_epi8(texels, _mm_setzero_si128());
}

// One filtered pixel as four 32-bit channels: its block's byte pairs down
// each column, then the two columns across.
inline V FilterBlock(const uint32_t* block, uint32_t fx, uint32_t fy) {
  const V zero = _mm_setzero_si128();
  const V texels = _mm_loadu_si128(reinterpret_cast<const V*>(block));
  const V vertical = _mm_set1_epi32(static_cast<int>((pixel::kFilterOne - fy) | fy << 16));
  const V horizontal = _mm_set1_epi32(static_cast<int>((pixel::kFilterOne - fx) | fx << 16));
  const V columns = _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(texels, zero), vertical),
                                    _mm_madd_epi16(_mm_unpackhi_epi8(texels, zero), vertical));
  const V sums = _mm_madd_epi16(columns, horizontal);
  return _mm_srli_epi32(_mm_add_epi32(sums, Splat32(1u << (2 * pixel::kFilterShift - 1))),
                        2 * pixel::kFilterShift);
}

// Four filtered pixels as 16-bit pixel pairs.
inline void Bilinear4(const Positions& at, const SampleSource& source, V* low, V* high) {
  auto filter = [&](int i) {
    const uint32_t* block =
        source.pixels + (static_cast<size_t>(at.v[i] >> 16) * source.stride + (at.u[i] >> 16)) * 4;
    return FilterBlock(block, pixel::FilterFraction(at.u[i]), pixel::FilterFraction(at.v[i]));
  };
  *low = _mm_packs_epi32(filter(0), filter(1));
  *high = _mm_packs_epi32(filter(2), filter(3));
}

using Sampler = void (*)(const Positions&, const SampleSource&, V*, V*);

template <int Mode, bool Tinted, Sampler Sample>
void BlendSampledT(const SampleRun* runs, int count, const SampleSource& source,
                   const BlendParams& p) {
  const BlendConstants k = MakeConstants(p);
  const V alphaLanes = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
  for (const SampleRun& run : std::span(runs, count)) {
    const SampleSpan& span = run.span;
    SpanPositions us(span.u, span.du, span.maxU), vs(span.v, span.dv, span.maxV);
    Positions at;
    for (int i = 0; i < run.n; i += 4) {
      us.Next(at.u);
      vs.Next(at.v);
      V low, high;
      Sample(at, source, &low, &high);
      // Fully transparent samples leave the target as it is; opaque ones
      // weigh the amount.
      const V any = _mm_and_si128(_mm_or_si128(low, high), alphaLanes);
      if (_mm_movemask_epi8(_mm_cmpeq_epi16(any, _mm_setzero_si128())) == 0xFFFF) continue;
      const V all = _mm_and_si128(_mm_and_si128(low, high), alphaLanes);
      const bool opaque = _mm_movemask_epi8(_mm_cmpeq_epi16(all, alphaLanes)) == 0xFFFF;
      uint32_t* dst = run.dst + i;
      if (i + 4 <= run.n) {
        const V d = _mm_loadu_si128(reinterpret_cast<const V*>(dst));
        _mm_storeu_si128(reinterpret_cast<V*>(dst),
                         opaque ? BlendWide<Mode, Tinted, true>(d, low, high, k)
                                : BlendWide<Mode, Tinted, false>(d, low, high, k));
      } else {
        Tail d(dst, run.n - i);
        d.Store(opaque ? BlendWide<Mode, Tinted, true>(d.Load(), low, high, k)
                       : BlendWide<Mode, Tinted, false>(d.Load(), low, high, k),
                dst);
      }
    }
  }
}

template <Sampler Sample>
void BlendSampled(const SampleRun* runs, int count, const SampleSource& source,
                  const BlendParams& p) {
  WithMode(p.mode, [&](auto mode) {
    WithFlag(p.Tinted(),
             [&](auto tinted) { BlendSampledT<mode, tinted, Sample>(runs, count, source, p); });
  });
}

}  // namespace

const RenderKernels kSse2Kernels = {BlendRow, FillRow, BlendSampled<Nearest4>,
                                    BlendSampled<Bilinear4>};

}  // namespace kit

#endif
