/*
 * Decodes MPEG audio held in memory through libmpg123, and checks frame headers so that cut files
 * can be refused before decoding. OpenMp3Source first walks the headers with Mp3FramesComplete. It
 * then builds an Mp3Source, whose MemoryReader feeds mpg123 through the ReadBytes and SeekBytes
 * callbacks. Open must succeed before Read or Rewind are called. It limits the decoder's output to
 * signed 16-bit mono or stereo and stores the stream's rate and channel count. Read then turns
 * those samples into floats.
 */
#include "platform/audio/mp3_source.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace kit {

namespace {

constexpr size_t kId3HeaderSize = 10;
// A bit in byte 5 of the tag header; when set, a footer of kId3HeaderSize bytes follows the tag.
constexpr uint8_t kId3FooterFlag = 0x10;

// Bit rates in kbit/s by [MPEG-1 or not][layer I, II, III][index].
constexpr int kBitRates[2][3][15] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
// Sample rates by [version bits][index]: MPEG 2.5, reserved, MPEG 2, MPEG 1.
constexpr int kSampleRates[4][3] = {
    {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};

// The length in bytes of the frame whose header starts at `h`; 0 when the
// four bytes are no frame header, -1 for a free-format frame.
int FrameLength(const uint8_t* h) {
  // The first eleven bits must all be set for a frame header.
  if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) return 0;
  int version = (h[1] >> 3) & 3;
  int layerBits = (h[1] >> 1) & 3;
  int bitRateIndex = h[2] >> 4;
  int rateIndex = (h[2] >> 2) & 3;
  // Reserved values: version 1, layer bits 0, bit rate index 15 and rate index 3 give no length.
  if (version == 1 || layerBits == 0 || bitRateIndex == 15 || rateIndex == 3) return 0;
  // Index 0 is free format, whose frame length the header does not carry.
  if (bitRateIndex == 0) return -1;
  int layer = 3 - layerBits;  // 0: layer I, 1: layer II, 2: layer III
  bool mpeg1 = version == 3;
  int bitRate = kBitRates[mpeg1 ? 0 : 1][layer][bitRateIndex] * 1000;
  int rate = kSampleRates[version][rateIndex];
  int padding = (h[2] >> 1) & 1;
  if (layer == 0) return (12 * bitRate / rate + padding) * 4;
  int perFrame = (layer == 2 && !mpeg1) ? 72 : 144;
  // For example, MPEG-1 layer III at index 9 (128 kbit/s) and 44100 Hz gives 144 * 128000 / 44100
  // = 417 in integer division, or 418 with padding.
  return perFrame * bitRate / rate + padding;
}

// Where the audio starts after an ID3v2 tag; past `size` when the tag is cut.
size_t AudioStart(const uint8_t* data, size_t size) {
  if (size < kId3HeaderSize || std::memcmp(data, "ID3", 3) != 0) return 0;
  // Each size byte carries seven bits, 28 bits in all, so a tag can declare up to about 256 MiB.
  size_t tagSize =
      (data[6] & 0x7F) << 21 | (data[7] & 0x7F) << 14 | (data[8] & 0x7F) << 7 | (data[9] & 0x7F);
  size_t footer = (data[5] & kId3FooterFlag) ? kId3HeaderSize : 0;
  // This may lie past `size`, and callers compare against it to spot a cut tag.
  return kId3HeaderSize + tagSize + footer;
}

// Owns the whole file, and position stays within [0, bytes.size()] because only ReadBytes and
// SeekBytes move it.
struct MemoryReader {
  std::vector<uint8_t> bytes;
  size_t position = 0;
};

// Gives mpg123 up to `count` bytes from the current position; at the end it copies and returns 0.
mpg123_ssize_t ReadBytes(void* source, void* destination, size_t count) {
  auto* reader = static_cast<MemoryReader*>(source);
  size_t n = std::min(count, reader->bytes.size() - reader->position);
  std::memcpy(destination, reader->bytes.data() + reader->position, n);
  reader->position += n;
  return static_cast<mpg123_ssize_t>(n);
}

off_t SeekBytes(void* source, off_t offset, int whence) {
  auto* reader = static_cast<MemoryReader*>(source);
  off_t size = static_cast<off_t>(reader->bytes.size());
  off_t base = whence == SEEK_SET   ? 0
               : whence == SEEK_CUR ? static_cast<off_t>(reader->position)
                                    : size;
  // Refuses a target outside [0, size] with -1 and leaves position unchanged. For example, with
  // size 100, SEEK_END and offset -10 give 90.
  if (offset < -base || offset > size - base) return -1;
  reader->position = static_cast<size_t>(base + offset);
  return base + offset;
}

class Mp3Source final : public PcmSource {
 public:
  explicit Mp3Source(std::vector<uint8_t> bytes) { reader_.bytes = std::move(bytes); }
  ~Mp3Source() override {
    if (handle_) mpg123_delete(handle_);
  }

  bool Open(std::string* why) {
    static std::once_flag initOnce;
    // Runs the library's global init once, even when sounds are opened from several threads.
    std::call_once(initOnce, [] { mpg123_init(); });
    handle_ = mpg123_new(nullptr, nullptr);
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    // On any failure handle_ is kept as it is, and the destructor deletes it.
    if (!handle_ || !Configure() || mpg123_open_handle(handle_, &reader_) != MPG123_OK ||
        mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK) {
      *why = "not a readable MPEG audio stream";
      return false;
    }
    // Checks the long rate before it is narrowed to int.
    if (!IsPlayableLayout(channels, rate, why)) return false;
    channels_ = channels;
    rate_ = static_cast<int>(rate);
    return true;
  }

  int Channels() const override { return channels_; }
  int Rate() const override { return rate_; }

  int Read(float* out, int frames) override {
    // Negative frame counts ask for nothing, and the int16 buffer only ever grows.
    size_t samples = static_cast<size_t>(std::max(frames, 0)) * channels_;
    if (decoded_.size() < samples) decoded_.resize(samples);
    size_t bytes = 0;
    // mpg123_read counts bytes, not samples.
    int result = mpg123_read(handle_, decoded_.data(), samples * sizeof(int16_t), &bytes);
    // A stream that changes its format mid-way would play at the wrong
    // speed: it counts as damaged.
    if (result == MPG123_NEW_FORMAT && SameFormat())
      result = mpg123_read(handle_, decoded_.data(), samples * sizeof(int16_t), &bytes);
    // A format that really changed leaves result at MPG123_NEW_FORMAT and ends here as damage.
    // MPG123_DONE with no bytes gives 0 frames, the end.
    if (result != MPG123_OK && result != MPG123_DONE) return -1;
    size_t got = bytes / sizeof(int16_t);
    // Dividing by 32768 maps -32768 to exactly -1.0 and 32767 to just under 1.0.
    for (size_t i = 0; i < got; ++i) out[i] = decoded_[i] / 32768.0f;
    // Integer division drops any partial frame.
    return static_cast<int>(got / channels_);
  }

  bool Rewind() override { return mpg123_seek(handle_, 0, SEEK_SET) >= 0; }

 private:
  bool Configure() {
    // Must run before mpg123_open_handle. Replacing the reader makes reader_, passed there, the
    // source handed to ReadBytes and SeekBytes.
    long flags = MPG123_QUIET | MPG123_SKIP_ID3V2 | MPG123_NO_FRANKENSTEIN;
    if (mpg123_param(handle_, MPG123_ADD_FLAGS, flags, 0) != MPG123_OK ||
        mpg123_replace_reader_handle(handle_, ReadBytes, SeekBytes, nullptr) != MPG123_OK ||
        mpg123_format_none(handle_) != MPG123_OK)
      return false;
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    // Every rate mpg123 supports is allowed, but only as signed 16-bit, to match the int16 buffer
    // in Read.
    for (size_t i = 0; i < count; ++i)
      mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    return true;
  }

  bool SameFormat() {
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    return mpg123_getformat(handle_, &rate, &channels, &encoding) == MPG123_OK && rate == rate_ &&
           channels == channels_;
  }

  MemoryReader reader_;
  mpg123_handle* handle_ = nullptr;
  std::vector<int16_t> decoded_;
  int channels_ = 0;
  int rate_ = 0;
};

}  // namespace

bool LooksLikeMp3(const uint8_t* data, size_t size) {
  // An ID3 tag alone is enough, with no frame header checked behind it.
  if (size >= kId3HeaderSize && std::memcmp(data, "ID3", 3) == 0) return true;
  // A free-format header (-1) counts as a match.
  return size >= 4 && FrameLength(data) != 0;
}

bool Mp3FramesComplete(const uint8_t* data, size_t size) {
  size_t pos = AudioStart(data, size);
  // The ID3 tag itself runs past the end.
  if (pos > size) return false;
  while (size - pos >= 4) {
    int length = FrameLength(data + pos);
    // Junk, a trailing tag or a free-format frame: the walk can tell no more.
    if (length <= 0) return true;
    // The frame claims more bytes than remain.
    if (size - pos < static_cast<size_t>(length)) return false;
    pos += static_cast<size_t>(length);
  }
  // Reached with fewer than four bytes left: one to three stray trailing bytes count as
  // truncation.
  return size == pos;
}

std::unique_ptr<PcmSource> OpenMp3Source(std::vector<uint8_t> bytes, std::string* why) {
  // Refused before any decoder is made, with its own reason.
  if (!Mp3FramesComplete(bytes.data(), bytes.size())) {
    *why = "truncated MPEG audio stream";
    return nullptr;
  }
  auto source = std::make_unique<Mp3Source>(std::move(bytes));
  if (!source->Open(why)) return nullptr;
  return source;
}

}  // namespace kit
