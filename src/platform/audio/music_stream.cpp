#include "platform/audio/music_stream.h"

#include "platform/audio/sound_decode.h"

namespace kit {

namespace {

constexpr int kChunkFrames = 1024;
// About 0.4 s at 44.1 kHz: enough to ride out a busy feeding thread.
constexpr size_t kRingFrames = 16384;
// A few of the device's blocks: the feeding thread tops the ring up long
// before they are played.
constexpr size_t kHeadStartFrames = 2 * kChunkFrames;

}  // namespace

MusicStream::MusicStream(std::unique_ptr<PcmSource> source, int deviceRate, bool loop)
    : source_(std::move(source)),
      resampler_(source_->Channels(), source_->Rate(), deviceRate),
      ring_(kRingFrames),
      loop_(loop),
      decoded_(kChunkFrames * 2),
      resampled_(kChunkFrames * 2),
      stereo_(kChunkFrames * 2) {}

void MusicStream::Feed() {
  FeedUpTo(kRingFrames);
}

void MusicStream::FeedHeadStart() {
  FeedUpTo(kHeadStartFrames);
}

void MusicStream::FeedUpTo(size_t frames) {
  while (!ended_.load(std::memory_order_relaxed) && ring_.FreeFrames() >= kChunkFrames &&
         ring_.ReadyFrames() < frames) {
    int made = resampler_.Pull(resampled_.data(), kChunkFrames);
    if (made > 0) {
      ToStereo(resampled_.data(), source_->Channels(), made, stereo_.data());
      ring_.Write(stereo_.data(), static_cast<size_t>(made));
    } else if (resampler_.Drained()) {
      ended_.store(true, std::memory_order_release);
    } else {
      const Decoded decoded = DecodeMore();
      if (decoded == Decoded::kNotYet) return;
      if (decoded == Decoded::kEnd) resampler_.Finish();
    }
  }
}

// kEnd once the piece has no more frames: its end when it plays once, a
// damaged frame, or a loop that gives nothing after going back to its start.
MusicStream::Decoded MusicStream::DecodeMore() {
  int got = source_->Read(decoded_.data(), kChunkFrames);
  if (got == 0 && loop_ && playedSinceRewind_ && source_->Rewind()) {
    playedSinceRewind_ = false;
    got = source_->Read(decoded_.data(), kChunkFrames);
  }
  if (got == PcmSource::kNotYet) return Decoded::kNotYet;
  if (got <= 0) return Decoded::kEnd;
  playedSinceRewind_ = true;
  resampler_.Push(decoded_.data(), got);
  return Decoded::kMore;
}

int MusicStream::MixOnto(float* out, int frames, float gain) {
  return static_cast<int>(ring_.MixOnto(out, static_cast<size_t>(frames), gain));
}

bool MusicStream::Finished() const {
  return ended_.load(std::memory_order_acquire) && ring_.ReadyFrames() == 0;
}

}  // namespace kit
