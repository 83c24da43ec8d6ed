// Decoders for the kit's sound files, all behind one reader: interleaved
// float frames read in order, told apart by content and never by file name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit {

enum class SoundFormat { kUnknown, kWav, kOggVorbis, kMp3, kMidi };

// The rates a sound may have, whatever its format. No game sound comes near
// either end; a rate far past the top would make the resampler read
// thousands of frames for each one it makes, for minutes on end.
constexpr int kMinSoundRate = 1000;
constexpr int kMaxSoundRate = 768000;

// False, with the reason in `why`, unless the sound is mono or stereo at a
// rate in the range above. Takes the declared values as read, before they
// are narrowed to int.
bool IsPlayableLayout(int64_t channels, int64_t rate, std::string* why);

// What the first bytes say the file is; kUnknown for anything else.
SoundFormat SniffSoundFormat(const uint8_t* data, size_t size);

// A decoder that reads a sound from its start to its end.
class PcmSource {
 public:
  virtual ~PcmSource() = default;
  // 1 (mono) or 2 (left, right).
  virtual int Channels() const = 0;
  // Frames per second.
  virtual int Rate() const = 0;
  // Up to `frames` frames into `out`; 0 at the end, -1 when the data turns
  // out to be damaged, kNotYet while a source that gets ready off the frame
  // loop has nothing to give yet.
  virtual int Read(float* out, int frames) = 0;
  static constexpr int kNotYet = -2;
  // Back to the first frame; false when that fails.
  virtual bool Rewind() = 0;
};

// A decoder over the bytes of a WAV, Ogg Vorbis or MP3 file, which it keeps.
// Null, with the reason in `why`, when the bytes are none of these or are
// truncated or damaged where that can be told before playing.
std::unique_ptr<PcmSource> OpenPcmSource(std::vector<uint8_t> bytes, std::string* why);

}  // namespace kit
