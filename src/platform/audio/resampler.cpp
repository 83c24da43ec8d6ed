/*
 * Push stores input and Pull interpolates output from it. DropUnneeded trims input that no later
 * output frame can reach. Finish lets Pull use clamped taps past the last input and stop at
 * OutputLength.
 */
#include "platform/audio/resampler.h"

#include <algorithm>
#include <cstddef>

namespace kit {

namespace {

// Frames kept before the front of the buffer is cut away in one move.
constexpr int64_t kDropBatch = 4096;

float CatmullRom(float p0, float p1, float p2, float p3, float t) {
  return p1 + 0.5f * t *
                  (p2 - p0 +
                   t * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3 + t * (3.0f * (p1 - p2) + p3 - p0)));
}

}  // namespace

Resampler::Resampler(int channels, int inRate, int outRate)
    : channels_(channels), inRate_(inRate), outRate_(outRate) {}

int64_t Resampler::OutputLength(int64_t inFrames, int inRate, int outRate) {
  if (inFrames <= 0) return 0;
  // For example, 1000 frames from 44100 to 48000 Hz give (48000000 + 22050) / 44100 = 1088.
  return std::max<int64_t>(1, (inFrames * outRate + inRate / 2) / inRate);
}

void Resampler::Push(const float* frames, int count) {
  held_.insert(held_.end(), frames, frames + static_cast<size_t>(count) * channels_);
  pushed_ += count;
}

void Resampler::Finish() {
  finished_ = true;
}

bool Resampler::Drained() const {
  return finished_ &&
         pulled_ >= OutputLength(pushed_, static_cast<int>(inRate_), static_cast<int>(outRate_));
}

float Resampler::Tap(int64_t index, int channel) const {
  // Frames before the first and after the last are repeated edge frames. pushed_ is at least 1
  // whenever a tap is taken.
  index = std::clamp<int64_t>(index, 0, pushed_ - 1);
  return held_[static_cast<size_t>((index - heldStart_) * channels_ + channel)];
}

int Resampler::Pull(float* out, int maxFrames) {
  int64_t end = finished_
                    ? OutputLength(pushed_, static_cast<int>(inRate_), static_cast<int>(outRate_))
                    : INT64_MAX;
  int made = 0;
  while (made < maxFrames && pulled_ < end) {
    int64_t position = pulled_ * inRate_;
    int64_t index = position / outRate_;
    // Before Finish, output waits until the tap at index + 2 is real input.
    if (!finished_ && index + 2 >= pushed_) break;
    // The fraction between taps. For 44100 to 48000 Hz, output frame 1 has position 44100, index 0
    // and t = 0.919.
    float t = static_cast<float>(static_cast<double>(position % outRate_) / outRate_);
    for (int c = 0; c < channels_; ++c)
      out[made * channels_ + c] =
          CatmullRom(Tap(index - 1, c), Tap(index, c), Tap(index + 1, c), Tap(index + 2, c), t);
    ++made;
    ++pulled_;
  }
  DropUnneeded();
  return made;
}

void Resampler::DropUnneeded() {
  // One frame before the current index is kept for the index - 1 tap.
  int64_t firstNeeded = pulled_ * inRate_ / outRate_ - 1;
  int64_t drop = std::min(firstNeeded, pushed_ - 1) - heldStart_;
  // Erasing only in batches of at least 4096 frames avoids shifting the vector on every Pull.
  if (drop < kDropBatch) return;
  held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(drop * channels_));
  heldStart_ += drop;
}

}  // namespace kit
