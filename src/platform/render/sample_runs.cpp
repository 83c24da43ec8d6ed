#include "platform/render/sample_runs.h"

#include <cmath>

namespace kit {

namespace {

// The bilinear filter is centred on texel centres and snaps to the nearest
// of its 64 steps, so a draw that lands on whole pixels copies them exactly.
FixedRange RangeFor(int size, bool bilinear) {
  if (bilinear) return {-32768.0 + 512.0, (size - 1) << 16};
  return {0.0, (size << 16) - 1};
}

}  // namespace

// The 16.16 step of a coordinate moving by `step` per pixel, bounded so
// that `walk` steps stay within reach. Inside a span every position lies
// within the picture, so the bound changes nothing there; it only tames
// quads too small or too far for the doubles to say much.
int32_t SampleRuns::FixedStep(double step, double walk) {
  const double reach = kReach / walk;
  return FloorToInt(std::clamp(step * 65536.0 + 0.5, -reach, reach));
}

SampleRuns::SampleRuns(int width, int height, bool bilinear, const SampleSource& source,
                       const BlendParams& params)
    : u_(RangeFor(width, bilinear)),
      v_(RangeFor(height, bilinear)),
      blend_(bilinear ? Kernels().blendBilinear : Kernels().blendNearest),
      source_(source),
      params_(params) {}

SampleRuns::~SampleRuns() {
  Flush();
}

bool SampleRuns::SteadySteps(int width, int height, bool bilinear, double du, double dv,
                             Steps* out) {
  // A piece never walks past the end of its stretch.
  const double reach = kReach / kPieceSize;
  if (std::fabs(du * 65536.0) >= reach || std::fabs(dv * 65536.0) >= reach) return false;
  *out = {RangeFor(width, bilinear), RangeFor(height, bilinear), FixedStep(du, kPieceSize),
          FixedStep(dv, kPieceSize)};
  return true;
}

void SampleRuns::Add(uint32_t* dst, int offset, int n, double u, double v, double du, double dv) {
  SampleRun& run = NextRun();
  run.dst = dst;
  run.n = n;
  run.span.du = steady_ ? du_ : FixedStep(du, offset + n);
  run.span.dv = steady_ ? dv_ : FixedStep(dv, offset + n);
  run.span.u = FixedStart(u, u_, offset, run.span.du);
  run.span.v = FixedStart(v, v_, offset, run.span.dv);
  run.span.maxU = u_.max;
  run.span.maxV = v_.max;
}

void SampleRuns::Flush() {
  if (count_ != 0) blend_(runs_, count_, source_, params_);
  count_ = 0;
}

}  // namespace kit
