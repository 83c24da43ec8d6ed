// A ring of stereo frames passed from one writer to one reader without a
// lock: the decoding side fills it, the audio callback drains it.
#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

namespace kit {

class FrameRing {
 public:
  // `capacity` frames, rounded up to a power of two.
  explicit FrameRing(size_t capacity);

  size_t FreeFrames() const;
  size_t ReadyFrames() const;
  // Writer: appends up to `frames` stereo frames; returns how many fitted.
  size_t Write(const float* stereo, size_t frames);
  // Reader: adds up to `frames` frames, times `gain`, onto `out`; returns
  // how many were there.
  size_t MixOnto(float* out, size_t frames, float gain);

 private:
  std::vector<float> samples_;
  size_t mask_;
  std::atomic<size_t> written_{0};
  std::atomic<size_t> read_{0};
};

}  // namespace kit
