// The reference kernels: one pixel at a time through pixel_math.h.
#include <span>

#include "platform/render/kernels_impl.h"
#include "platform/render/pixel_math.h"

namespace kit {

namespace {

// Each pixel goes through pixel::BlendPixel with p as given, so the mode, tint, key and amount are
// all handled there; an n of zero or less leaves dst untouched.
void BlendRow(uint32_t* dst, const uint32_t* src, int n, const BlendParams& p) {
  for (int i = 0; i < n; ++i) dst[i] = pixel::BlendPixel(dst[i], src[i], p);
}

void FillRow(uint32_t* dst, uint32_t color, int n, const BlendParams& p) {
  // The fill colour blends untinted and is never keyed, so a fill in the key colour still draws.
  BlendParams own = p;
  own.tint = 0xFFFFFF;
  own.keyed = false;
  // The colour's own alpha byte is ignored: the fill always blends as opaque, weighted only by
  // p.amount.
  const uint32_t opaque = color | 0xFF000000u;
  for (int i = 0; i < n; ++i) dst[i] = pixel::BlendPixel(dst[i], opaque, own);
}

uint32_t SampleNearest(const SampleSpan& span, const SampleSource& source, int i) {
  const int32_t u = pixel::SpanPosition(span.u, span.du, i, span.maxU);
  const int32_t v = pixel::SpanPosition(span.v, span.dv, i, span.maxV);
  // Positions are 16.16 fixed point and clamped by SpanPosition, so u = 0x00038000 reads column 3.
  return source.pixels[static_cast<size_t>(v >> 16) * source.stride + (u >> 16)];
}

uint32_t SampleBilinear(const SampleSpan& span, const SampleSource& source, int i) {
  const int32_t u = pixel::SpanPosition(span.u, span.du, i, span.maxU);
  const int32_t v = pixel::SpanPosition(span.v, span.dv, i, span.maxV);
  // Each texel of a bilinear source is a block of four pixels, its 2 x 2 neighbourhood, hence the
  // factor 4 on the texel index.
  const uint32_t* block =
      source.pixels + (static_cast<size_t>(v >> 16) * source.stride + (u >> 16)) * 4;
  return pixel::FilterBlock(block, pixel::FilterFraction(u), pixel::FilterFraction(v));
}

template <uint32_t (*Sample)(const SampleSpan&, const SampleSource&, int)>
void BlendSampled(const SampleRun* runs, int count, const SampleSource& source,
                  const BlendParams& p) {
  // Sampled pixels are never keyed, whatever p.keyed says.
  BlendParams unkeyed = p;
  unkeyed.keyed = false;
  for (const SampleRun& run : std::span(runs, count))
    for (int i = 0; i < run.n; ++i)
      run.dst[i] = pixel::BlendPixel(run.dst[i], Sample(run.span, source, i), unkeyed);
}

}  // namespace

const RenderKernels kScalarKernels = {BlendRow, FillRow, BlendSampled<SampleNearest>,
                                      BlendSampled<SampleBilinear>};

}  // namespace kit
