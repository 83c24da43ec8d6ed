// Any bytes through the sound decoding: whole as a sound effect, streamed
// as looping music, and checked as a MIDI file.
//
// The decoders are what is fuzzed, so each input gets a bounded share of
// decoding and of the resampling and mixing after it: a one-frame piece at
// 768 kHz loops 768,000 times a second, and a 4 KB WAV at 1 kHz decodes to
// seconds at the device rate, which took a run down to a few inputs a
// second without reaching any more of a decoder.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/midi_file.h"
#include "platform/audio/music_stream.h"
#include "platform/audio/sound_decode.h"

namespace {

constexpr int kEffectRate = 8000;
constexpr size_t kMaxEffectFrames = size_t{1} << 15;
constexpr int kMusicRate = 8000;
constexpr int kMusicFrames = 1024;
constexpr int64_t kMaxMusicSourceFrames = int64_t{1} << 14;

// A source that ends, and will not start over, once it has given its share
// of frames.
class Rationed final : public kit::PcmSource {
 public:
  explicit Rationed(std::unique_ptr<kit::PcmSource> source) : source_(std::move(source)) {}
  int Channels() const override { return source_->Channels(); }
  int Rate() const override { return source_->Rate(); }
  int Read(float* out, int frames) override {
    if (left_ <= 0) return 0;
    const int got = source_->Read(out, static_cast<int>(std::min<int64_t>(frames, left_)));
    if (got > 0) left_ -= got;
    return got;
  }
  bool Rewind() override { return left_ > 0 && source_->Rewind(); }

 private:
  std::unique_ptr<kit::PcmSource> source_;
  int64_t left_ = kMaxMusicSourceFrames;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  std::string why;
  kit::DecodedSound sound;
  kit::DecodeSound(bytes, kEffectRate, &sound, &why, kMaxEffectFrames);

  if (auto source = kit::OpenPcmSource(bytes, &why)) {
    kit::MusicStream stream(std::make_unique<Rationed>(std::move(source)), kMusicRate, true);
    std::vector<float> out(kMusicFrames * 2);
    for (int round = 0; round < 3; ++round) {
      stream.FeedHeadStart();
      stream.MixOnto(out.data(), kMusicFrames, 1.0f);
    }
  }

  size_t offset = 0;
  size_t length = 0;
  kit::FindMidiFile(data, size, &offset, &length);
  return 0;
}
