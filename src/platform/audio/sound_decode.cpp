/*
 * DecodeSound reads source frames in 4096-frame chunks up to kMaxSoundSeconds and pushes each
 * chunk through a Resampler to the device rate. TakeReady appends whatever output is ready as
 * stereo and enforces maxFrames.
 */
#include "platform/audio/sound_decode.h"

#include "platform/audio/pcm_source.h"
#include "platform/audio/resampler.h"

namespace kit {

namespace {

constexpr int kChunkFrames = 4096;
constexpr const char* kOverBudget = "longer than the frames allowed";

// Moves every frame the resampler has ready to the end of the sound; false,
// with nothing kept, once the sound comes to more than `maxFrames`.
bool TakeReady(Resampler* resampler, int channels, size_t maxFrames, std::vector<float>* scratch,
               DecodedSound* out) {
  for (;;) {
    int made = resampler->Pull(scratch->data(), kChunkFrames);
    // Pull gives 0 when it needs more input, or after Finish, once drained.
    if (made == 0) return true;
    // Checked before growing, so `out` never holds more than maxFrames; on failure it is emptied.
    if (out->frames + made > maxFrames) {
      *out = DecodedSound{};
      out->overBudget = true;
      return false;
    }
    out->samples.resize((out->frames + made) * 2);
    ToStereo(scratch->data(), channels, made, out->samples.data() + out->frames * 2);
    out->frames += made;
  }
}

}  // namespace

void ToStereo(const float* in, int channels, int frames, float* out) {
  for (int i = 0; i < frames; ++i) {
    out[2 * i] = in[i * channels];
    // For mono, channels - 1 is 0, so both sides take the one sample.
    out[2 * i + 1] = in[i * channels + channels - 1];
  }
}

bool DecodeSound(std::vector<uint8_t> bytes, int deviceRate, DecodedSound* out, std::string* why,
                 size_t maxFrames) {
  std::unique_ptr<PcmSource> source = OpenPcmSource(std::move(bytes), why);
  if (!source) return false;
  int channels = source->Channels();
  // Counted in source frames before resampling; for example, 44100 Hz gives 2646000.
  int64_t limit = static_cast<int64_t>(source->Rate()) * kMaxSoundSeconds;
  Resampler resampler(channels, source->Rate(), deviceRate);
  std::vector<float> input(kChunkFrames * 2);
  std::vector<float> scratch(kChunkFrames * 2);
  *out = DecodedSound{};
  int64_t read = 0;
  while (read < limit) {
    int got =
        source->Read(input.data(), static_cast<int>(std::min<int64_t>(kChunkFrames, limit - read)));
    if (got < 0) {
      *why = "damaged sound data";
      return false;
    }
    if (got == 0) break;
    read += got;
    resampler.Push(input.data(), got);
    if (!TakeReady(&resampler, channels, maxFrames, &scratch, out)) {
      *why = kOverBudget;
      return false;
    }
  }
  if (read == 0) {
    *why = "no sound data";
    return false;
  }
  // Only a sound that reached the limit and still has a frame beyond it is marked cut, so a file
  // of exactly the limit is not.
  out->cut = read >= limit && source->Read(input.data(), 1) > 0;
  // Lets the resampler make the last frames, which need taps past the end.
  resampler.Finish();
  if (!TakeReady(&resampler, channels, maxFrames, &scratch, out)) {
    *why = kOverBudget;
    return false;
  }
  // Kept across resource loads: it holds no room beyond its frames.
  out->samples.shrink_to_fit();
  return true;
}

}  // namespace kit
