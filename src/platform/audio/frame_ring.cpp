/*
 * Implements a one-writer, one-reader ring. written_ and read_ count frames ever moved and only
 * grow, and their unsigned difference is the fill even past wraparound. Masking a count gives its
 * slot. Each side stores its own counter with release after touching samples, and loads the
 * other's with acquire.
 */
#include "platform/audio/frame_ring.h"

#include <algorithm>
#include <bit>

namespace kit {

// For example, a capacity of 1000 gives 1024 frames, 2048 floats and a mask of 1023. A capacity of
// 0 gives one frame.
FrameRing::FrameRing(size_t capacity)
    : samples_(std::bit_ceil(capacity) * 2), mask_(std::bit_ceil(capacity) - 1) {}

size_t FrameRing::FreeFrames() const {
  return mask_ + 1 -
         (written_.load(std::memory_order_relaxed) - read_.load(std::memory_order_acquire));
}

size_t FrameRing::ReadyFrames() const {
  return written_.load(std::memory_order_acquire) - read_.load(std::memory_order_relaxed);
}

size_t FrameRing::Write(const float* stereo, size_t frames) {
  size_t start = written_.load(std::memory_order_relaxed);
  // Frames that do not fit are dropped; the return says how many went in.
  size_t count = std::min(frames, FreeFrames());
  for (size_t i = 0; i < count; ++i) {
    size_t slot = (start + i) & mask_;
    samples_[slot * 2] = stereo[i * 2];
    samples_[slot * 2 + 1] = stereo[i * 2 + 1];
  }
  written_.store(start + count, std::memory_order_release);
  return count;
}

size_t FrameRing::MixOnto(float* out, size_t frames, float gain) {
  size_t start = read_.load(std::memory_order_relaxed);
  size_t count = std::min(frames, ReadyFrames());
  for (size_t i = 0; i < count; ++i) {
    size_t slot = (start + i) & mask_;
    // The samples are added to what out already holds, so the caller must clear or fill it first.
    out[i * 2] += samples_[slot * 2] * gain;
    out[i * 2 + 1] += samples_[slot * 2 + 1] * gain;
  }
  // Storing read_ only after the copy keeps the writer from reusing slots still being read.
  read_.store(start + count, std::memory_order_release);
  return count;
}

}  // namespace kit
