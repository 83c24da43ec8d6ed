// The reference kernels: one pixel at a time through pixel_math.h.
#include "platform/render/kernels_impl.h"
#include "platform/render/pixel_math.h"

namespace kit {

namespace {

void BlendRow(uint32_t* dst, const uint32_t* src, int n, const BlendParams& p) {
  for (int i = 0; i < n; ++i) dst[i] = pixel::BlendPixel(dst[i], src[i], p);
}

void FillRow(uint32_t* dst, uint32_t color, int n, const BlendParams& p) {
  const uint32_t opaque = color | 0xFF000000u;
  for (int i = 0; i < n; ++i) dst[i] = pixel::BlendPixel(dst[i], opaque, p);
}

void SampleNearest(uint32_t* out, const int32_t* u, const int32_t* v, int n,
                   const SampleSource& source) {
  for (int i = 0; i < n; ++i)
    out[i] = source.pixels[static_cast<size_t>(v[i] >> 16) * source.stride + (u[i] >> 16)];
}

void SampleBilinear(uint32_t* out, const int32_t* u, const int32_t* v, int n,
                    const SampleSource& source) {
  for (int i = 0; i < n; ++i) {
    const uint32_t* top =
        source.pixels + static_cast<size_t>(v[i] >> 16) * source.stride + (u[i] >> 16);
    const uint32_t* bottom = top + source.stride;
    out[i] = pixel::FilterTexels(top[0], top[1], bottom[0], bottom[1], pixel::FilterFraction(u[i]),
                                 pixel::FilterFraction(v[i]));
  }
}

}  // namespace

const RenderKernels kScalarKernels = {BlendRow, FillRow, SampleNearest, SampleBilinear};

}  // namespace kit
