/*
 * Decodes a WAV file held in memory into float samples. OpenWavSource has FindChunks walk the RIFF
 * chunks, filling a WavLayout from the fmt chunk and locating the data chunk. CheckLayout then
 * refuses anything but integer PCM of 8, 16, 24 or 32 bits or 32-bit float, before a WavSource
 * takes the bytes. WavSource reads whole frames from the data chunk, turning each sample into a
 * float with SampleAt, and keeps a frame cursor that Rewind sets back to zero.
 */
#include "platform/audio/wav_source.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/byte_order.h"

namespace kit {

namespace {

constexpr int kFormatPcm = 1;
constexpr int kFormatFloat = 3;
constexpr int kFormatExtensible = 0xFFFE;

struct WavLayout {
  int format = 0;
  int channels = 0;
  int64_t rate = 0;
  int bits = 0;
  size_t dataOffset = 0;
  size_t dataSize = 0;
};

bool ReadFmtChunk(const uint8_t* chunk, uint32_t size, WavLayout* layout) {
  if (size < 16) return false;
  layout->format = ReadLe16(chunk);
  layout->channels = ReadLe16(chunk + 2);
  layout->rate = ReadLe32(chunk + 4);
  layout->bits = ReadLe16(chunk + 14);
  // For the extensible format the real format code is the first two bytes of the subformat at
  // offset 24; with fewer than 26 bytes the format stays 0xFFFE, and CheckLayout refuses it.
  if (layout->format == kFormatExtensible && size >= 26) layout->format = ReadLe16(chunk + 24);
  return true;
}

// Walks the RIFF chunks; every declared size is checked against the bytes
// that are there before anything is read or allocated.
bool FindChunks(const std::vector<uint8_t>& bytes, WavLayout* layout, std::string* why) {
  bool haveFmt = false;
  // Chunks begin after the 12-byte RIFF header, which OpenWavSource makes sure is there.
  size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const uint8_t* header = bytes.data() + pos;
    uint32_t size = ReadLe32(header + 4);
    size_t body = pos + 8;
    size_t left = bytes.size() - body;
    if (std::memcmp(header, "fmt ", 4) == 0) {
      // A fmt chunk that runs past the file or is shorter than 16 bytes ends the walk.
      if (size > left || !ReadFmtChunk(bytes.data() + body, size, layout)) break;
      haveFmt = true;
    } else if (std::memcmp(header, "data", 4) == 0) {
      if (!haveFmt) break;
      if (size > left) {
        *why = "truncated sound data";
        return false;
      }
      layout->dataOffset = body;
      layout->dataSize = size;
      return true;
    }
    if (size > left) break;
    // An odd-sized body is followed by one pad byte, so a 5-byte chunk at 12 puts the next header
    // at 12 + 8 + 6 = 26.
    pos = body + size + (size & 1);
  }
  *why = haveFmt ? "no sound data" : "no format chunk";
  return false;
}

bool CheckLayout(const WavLayout& layout, std::string* why) {
  bool pcm = layout.format == kFormatPcm &&
             (layout.bits == 8 || layout.bits == 16 || layout.bits == 24 || layout.bits == 32);
  bool floats = layout.format == kFormatFloat && layout.bits == 32;
  if (!pcm && !floats) {
    *why = "unsupported WAV encoding " + std::to_string(layout.format) + "/" +
           std::to_string(layout.bits) + " bits";
    return false;
  }
  return IsPlayableLayout(layout.channels, layout.rate, why);
}

float SampleAt(const uint8_t* p, const WavLayout& layout) {
  switch (layout.bits) {
    case 8:
      // 8-bit samples are unsigned with 128 as silence, so 0 gives -1 and 255 gives about 0.99.
      return (p[0] - 128) / 128.0f;
    case 16:
      return static_cast<int16_t>(ReadLe16(p)) / 32768.0f;
    case 24:
      // The three bytes fill the top of a 32-bit word so the sign comes from the last byte: bytes
      // 00 00 80 give 0x80000000, which is -1.0.
      return static_cast<int32_t>(p[0] << 8 | p[1] << 16 | uint32_t{p[2]} << 24) / 2147483648.0f;
    default:
      if (layout.format == kFormatFloat) {
        float value;
        std::memcpy(&value, p, 4);
        // A damaged sample that is no number would turn every sound mixed
        // with it into noise: it reads as silence.
        return std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
      }
      return static_cast<int32_t>(ReadLe32(p)) / 2147483648.0f;
  }
}

class WavSource final : public PcmSource {
 public:
  WavSource(std::vector<uint8_t> bytes, const WavLayout& layout)
      : bytes_(std::move(bytes)),
        layout_(layout),
        frameBytes_(static_cast<size_t>(layout.channels) * (layout.bits / 8)),
        frameCount_(layout.dataSize / frameBytes_) {}

  int Channels() const override { return layout_.channels; }
  int Rate() const override { return static_cast<int>(layout_.rate); }

  int Read(float* out, int frames) override {
    // A negative request reads nothing, and the count stops at the frames left, so a read at the
    // end returns 0.
    size_t count = std::min<size_t>(static_cast<size_t>(std::max(frames, 0)), frameCount_ - next_);
    const uint8_t* p = bytes_.data() + layout_.dataOffset + next_ * frameBytes_;
    size_t stride = static_cast<size_t>(layout_.bits / 8);
    // `out` must hold count * channels floats, interleaved as the file stores them.
    for (size_t i = 0; i < count * layout_.channels; ++i, p += stride)
      out[i] = SampleAt(p, layout_);
    next_ += count;
    return static_cast<int>(count);
  }

  bool Rewind() override {
    next_ = 0;
    return true;
  }

 private:
  std::vector<uint8_t> bytes_;
  WavLayout layout_;
  size_t frameBytes_;
  size_t frameCount_;
  size_t next_ = 0;
};

}  // namespace

std::unique_ptr<PcmSource> OpenWavSource(std::vector<uint8_t> bytes, std::string* why) {
  WavLayout layout;
  if (bytes.size() < 12 || !FindChunks(bytes, &layout, why) || !CheckLayout(layout, why))
    return nullptr;
  return std::make_unique<WavSource>(std::move(bytes), layout);
}

}  // namespace kit
