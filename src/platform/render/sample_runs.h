// The runs of a mapped draw: pieces of row with their 16.16 sample
// positions, collected and handed to the sampling kernels in batches.
#pragma once

#include <cstdint>

#include "platform/render/kernels.h"

namespace kit {

// Rows are drawn in pieces of at most this many pixels, each within one
// stretch of the target that starts at a whole multiple of it.
constexpr int kPieceSize = 256;

// How texel coordinates become the 16.16 positions the samplers take.
struct FixedRange {
  double bias;
  int32_t max;
};

class SampleRuns {
 public:
  SampleRuns(int width, int height, bool bilinear, const SampleSource& source,
             const BlendParams& params);
  ~SampleRuns();

  // Lets every run step by (du, dv) texels per pixel, as in an affine draw,
  // when no piece could overflow at those steps.
  void SetSteady(double du, double dv);

  // Draws n pixels from dst on, starting `offset` pixels past a point where
  // the texel coordinates are (u, v) and move by (du, dv) per pixel.
  void Add(uint32_t* dst, int offset, int n, double u, double v, double du, double dv);

 private:
  static constexpr int kBatch = 512;

  void Flush();

  FixedRange u_, v_;
  bool steady_ = false;
  int32_t du_ = 0, dv_ = 0;
  void (*blend_)(const SampleRun* runs, int count, const SampleSource& source,
                 const BlendParams& p);
  SampleSource source_;
  BlendParams params_;
  SampleRun runs_[kBatch];
  int count_ = 0;
};

}  // namespace kit
