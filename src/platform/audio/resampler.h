// Converts a stream of frames from one rate to another by cubic
// interpolation. Output frame k is taken at input position
// k x inRate / outRate, counted exactly in integers, so lengths never drift:
// n input frames give round(n x outRate / inRate) output frames (at least one
// when n > 0), and a stream fed on across a loop has no seam.
#pragma once

#include <cstdint>
#include <vector>

namespace kit {

class Resampler {
 public:
  Resampler(int channels, int inRate, int outRate);

  // Appends `count` interleaved input frames.
  void Push(const float* frames, int count);
  // No more input: the last frames can now be made.
  void Finish();
  // Up to `maxFrames` output frames into `out`; fewer when more input is
  // needed first.
  int Pull(float* out, int maxFrames);
  // Finished and every output frame pulled.
  bool Drained() const;

  // The output length for `inFrames` input frames.
  static int64_t OutputLength(int64_t inFrames, int inRate, int outRate);

 private:
  float Tap(int64_t index, int channel) const;
  void DropUnneeded();

  int channels_;
  int64_t inRate_;
  int64_t outRate_;
  std::vector<float> held_;  // input frames from heldStart_ on
  int64_t heldStart_ = 0;
  int64_t pushed_ = 0;
  int64_t pulled_ = 0;
  bool finished_ = false;
};

}  // namespace kit
