/*
 * Decodes an Ogg Vorbis file held wholly in memory into interleaved float frames. OpenVorbisSource
 * first walks the Ogg pages to refuse a cut-off file, then VorbisSource gives libvorbisfile read,
 * seek and tell callbacks over the byte vector and checks the first section's layout. Read
 * interleaves the decoder's per-channel planes and refuses a later section with another channel
 * count or rate; Rewind seeks back to byte 0.
 */
#include "platform/audio/vorbis_source.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace kit {

namespace {

constexpr size_t kPageHeaderSize = 27;
constexpr uint8_t kEndOfStreamFlag = 0x04;

struct MemoryReader {
  std::vector<uint8_t> bytes;
  size_t position = 0;
};

size_t ReadBytes(void* destination, size_t size, size_t count, void* source) {
  auto* reader = static_cast<MemoryReader*>(source);
  if (size == 0) return 0;
  // Only whole items are copied: with 10 bytes left and size 4, two items (8 bytes) go and 2 bytes
  // stay.
  size_t items = std::min(count, (reader->bytes.size() - reader->position) / size);
  std::memcpy(destination, reader->bytes.data() + reader->position, items * size);
  reader->position += items * size;
  return items;
}

int SeekBytes(void* source, ogg_int64_t offset, int whence) {
  auto* reader = static_cast<MemoryReader*>(source);
  ogg_int64_t base = whence == SEEK_SET   ? 0
                     : whence == SEEK_CUR ? static_cast<ogg_int64_t>(reader->position)
                                          : static_cast<ogg_int64_t>(reader->bytes.size());
  // A target before the start or past the end is refused with -1 and the position kept: in a
  // 100-byte file, SEEK_END with offset 5 fails while 0 lands on the end.
  if (offset < -base || offset > static_cast<ogg_int64_t>(reader->bytes.size()) - base) return -1;
  reader->position = static_cast<size_t>(base + offset);
  return 0;
}

long TellBytes(void* source) {
  return static_cast<long>(static_cast<MemoryReader*>(source)->position);
}

class VorbisSource final : public PcmSource {
 public:
  explicit VorbisSource(std::vector<uint8_t> bytes) { reader_.bytes = std::move(bytes); }
  ~VorbisSource() override {
    if (open_) ov_clear(&file_);
  }

  bool Open(std::string* why) {
    // No close callback: the bytes belong to reader_ and go with the source.
    ov_callbacks callbacks{ReadBytes, SeekBytes, nullptr, TellBytes};
    if (ov_open_callbacks(&reader_, &file_, nullptr, 0, callbacks) != 0) {
      *why = "not a readable Ogg Vorbis stream";
      return false;
    }
    // Set as soon as the open succeeds, so the destructor clears the file even when the layout
    // check below refuses it.
    open_ = true;
    vorbis_info* info = ov_info(&file_, -1);
    if (!IsPlayableLayout(info->channels, info->rate, why)) return false;
    channels_ = info->channels;
    rate_ = static_cast<int>(info->rate);
    return true;
  }

  int Channels() const override { return channels_; }
  int Rate() const override { return rate_; }

  int Read(float* out, int frames) override {
    int done = 0;
    while (done < frames) {
      float** planes = nullptr;
      int section = 0;
      // Asks for at most the frames still missing; got counts frames, and 0 means the end of the
      // stream.
      long got = ov_read_float(&file_, &planes, frames - done, &section);
      if (got == 0) break;
      // A hole or a bad packet means the file was damaged after its headers.
      if (got < 0 || !SameLayout(section)) return -1;
      for (long i = 0; i < got; ++i)
        for (int c = 0; c < channels_; ++c) out[(done + i) * channels_ + c] = planes[c][i];
      done += static_cast<int>(got);
    }
    return done;
  }

  bool Rewind() override { return ov_raw_seek(&file_, 0) == 0; }

 private:
  // A chained file may change layout between sections; the source keeps the first section's.
  bool SameLayout(int section) {
    vorbis_info* info = ov_info(&file_, section);
    return info && info->channels == channels_ && info->rate == rate_;
  }

  MemoryReader reader_;
  OggVorbis_File file_{};
  bool open_ = false;
  int channels_ = 0;
  int rate_ = 0;
};

}  // namespace

bool OggPagesComplete(const uint8_t* data, size_t size) {
  size_t pos = 0;
  bool lastEndsStream = false;
  // The walk goes on while a whole header with the capture tag remains; bytes after the last page
  // end it.
  while (size - pos >= kPageHeaderSize && std::memcmp(data + pos, "OggS", 4) == 0) {
    // Byte 26 is the segment count; the segment table right after the header gives each segment's
    // length, and their sum is the page body.
    size_t segments = data[pos + 26];
    if (size - pos - kPageHeaderSize < segments) return false;
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += data[pos + kPageHeaderSize + i];
    size_t pageSize = kPageHeaderSize + segments + body;
    if (size - pos < pageSize) return false;
    // Only the last page walked decides the result, so the data must end on a page flagged end of
    // stream; an empty buffer gives false.
    lastEndsStream = (data[pos + 5] & kEndOfStreamFlag) != 0;
    pos += pageSize;
  }
  return lastEndsStream;
}

std::unique_ptr<PcmSource> OpenVorbisSource(std::vector<uint8_t> bytes, std::string* why) {
  if (!OggPagesComplete(bytes.data(), bytes.size())) {
    *why = "truncated Ogg stream";
    return nullptr;
  }
  auto source = std::make_unique<VorbisSource>(std::move(bytes));
  if (!source->Open(why)) return nullptr;
  return source;
}

}  // namespace kit
