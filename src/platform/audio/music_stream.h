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

  // Feeding side: decodes until the ring is full or the piece has ended.
  void Feed();
  // Audio side: adds up to `frames` frames times `gain` onto `out`; returns
  // how many were ready.
  int MixOnto(float* out, int frames, float gain);
  // Every frame of a once-only piece has been mixed.
  bool Finished() const;

 private:
  bool DecodeMore();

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
