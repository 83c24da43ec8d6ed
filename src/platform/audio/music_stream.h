// A piece of music (or the file sound) decoded a little ahead of the mixer:
// the feeding side decodes, converts to stereo at the device rate and fills
// a ring; the audio callback drains the ring. A looping piece is fed on from
// its start at its end, through the same resampler, so the loop has no gap.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "platform/audio/frame_ring.h"
#include "platform/audio/pcm_source.h"
#include "platform/audio/resampler.h"

namespace kit {

class MusicStream {
 public:
  MusicStream(std::unique_ptr<PcmSource> source, int deviceRate, bool loop);

  // Feeding side: decodes until the ring is full, the piece has ended or
  // its source has nothing yet (it starts once that has).
  void Feed();
  // Decodes just enough for the device's first blocks, so the piece starts
  // at once; the feeding side decodes the rest, off the frame that started
  // it.
  void FeedHeadStart();
  // Audio side: adds up to `frames` frames times `gain` onto `out`; returns
  // how many were ready.
  int MixOnto(float* out, int frames, float gain);
  // Every frame of a once-only piece has been mixed.
  bool Finished() const;

 private:
  void FeedUpTo(size_t frames);
  enum class Decoded { kMore, kNotYet, kEnd };
  Decoded DecodeMore();

  std::unique_ptr<PcmSource> source_;
  Resampler resampler_;
  FrameRing ring_;
  bool loop_;
  bool playedSinceRewind_ = false;
  std::atomic<bool> ended_{false};
  std::vector<float> decoded_;
  std::vector<float> resampled_;
  std::vector<float> stereo_;
};

}  // namespace kit
