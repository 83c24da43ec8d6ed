// The runs of a mapped draw: pieces of row with their 16.16 sample
// positions, collected and handed to the sampling kernels in batches.
#pragma once

#include <algorithm>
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
  static constexpr int kBatch = 512;

  SampleRuns(int width, int height, bool bilinear, const SampleSource& source,
             const BlendParams& params);
  ~SampleRuns();

  // For drawing whole rows at steady steps: what Add makes of a point's
  // texel coordinates, and the steps of every run.
  struct Steps {
    FixedRange u, v;
    int32_t du, dv;
  };
  // The steps of an affine draw of a picture of that size moving (du, dv)
  // texels per pixel; false when a piece could overflow at those steps.
  static bool SteadySteps(int width, int height, bool bilinear, double du, double dv, Steps* out);
  // Lets every run take the steps SteadySteps gave for this picture.
  void SetSteady(const Steps& steps) {
    steady_ = true;
    du_ = steps.du;
    dv_ = steps.dv;
  }

  // Draws n pixels from dst on, starting `offset` pixels past a point where
  // the texel coordinates are (u, v) and move by (du, dv) per pixel.
  void Add(uint32_t* dst, int offset, int n, double u, double v, double du, double dv);

  // Room for the next run.
  SampleRun& NextRun() {
    if (count_ == kBatch) Flush();
    return runs_[count_++];
  }
  // Room for up to `count` (at most kBatch) runs, of which the first `used`
  // are then kept with Commit.
  SampleRun* Reserve(int count) {
    if (count_ + count > kBatch) Flush();
    return runs_ + count_;
  }
  void Commit(int used) { count_ += used; }
  // Positions stay within +-2^29 in 16.16, far outside any picture, so the
  // 32-bit steps of a piece never overflow.
  static constexpr double kReach = 1 << 29;

  // The 16.16 position `offset` steps after a point at texel coordinate `at`.
  static int32_t FixedStart(double at, const FixedRange& range, int offset, int32_t step) {
    return FloorToInt(Clamp(at * 65536.0 + range.bias, -kReach, kReach)) + offset * step;
  }

  // std::clamp to the bit, NaN included, as two comparisons the compiler
  // keeps free of branches.
  static double Clamp(double x, double low, double high) {
    return std::min(std::max(x, low), high);
  }

 private:
  // floor(x) for -2^30 <= x < 2^30: truncating a number made positive.
  static int32_t FloorToInt(double x) {
    constexpr double kShift = 1 << 30;
    return static_cast<int32_t>(static_cast<int64_t>(x + kShift) - (1 << 30));
  }

  static int32_t FixedStep(double step, double walk);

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
