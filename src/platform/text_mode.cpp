/*
 * Serves game file bytes as a read-only stdio stream in text mode. ToTextMode converts the bytes
 * once into a std::string. A heap TextStream owns that string and a read position. fopencookie
 * routes reads, seeks and close to its static functions and leaves writing unset. Close deletes
 * the TextStream, so once the FILE exists it owns the stream.
 */
#include "platform/text_mode.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace {

std::string ToTextMode(const uint8_t* bytes, size_t size) {
  std::string text;
  text.reserve(size);
  // A CR directly followed by LF is dropped, so "a\r\nb" reads as "a\nb". A lone CR, or a CR that
  // is the last byte, stays. The first 0x1A stops the loop.
  for (size_t i = 0; i < size && bytes[i] != 0x1A; ++i)
    if (bytes[i] != '\r' || i + 1 >= size || bytes[i + 1] != '\n')
      text += static_cast<char>(bytes[i]);
  return text;
}

// A read-only stream over text that the stream owns.
struct TextStream {
  std::string text;
  size_t position = 0;

  static ssize_t Read(void* cookie, char* buffer, size_t size) {
    auto* stream = static_cast<TextStream*>(cookie);
    // At the end of the text n is 0, which stdio takes as end of file.
    const size_t n = std::min(size, stream->text.size() - stream->position);
    std::memcpy(buffer, stream->text.data() + stream->position, n);
    stream->position += n;
    return static_cast<ssize_t>(n);
  }

  static int Seek(void* cookie, off64_t* offset, int whence) {
    auto* stream = static_cast<TextStream*>(cookie);
    const auto size = static_cast<off64_t>(stream->text.size());
    const off64_t base = whence == SEEK_SET   ? 0
                         : whence == SEEK_CUR ? static_cast<off64_t>(stream->position)
                                              : size;
    // Tested before adding: an offset near the limits of its type must be
    // refused, not overflow.
    if (*offset < -base || *offset > size - base) {
      errno = EINVAL;
      return -1;
    }
    *offset += base;
    stream->position = static_cast<size_t>(*offset);
    return 0;
  }

  static int Close(void* cookie) {
    delete static_cast<TextStream*>(cookie);
    return 0;
  }
};

}  // namespace

FILE* kit::OpenTextModeStream(const uint8_t* bytes, size_t size) {
  auto* stream = new TextStream{ToTextMode(bytes, size)};
  FILE* file =
      fopencookie(stream, "r", {TextStream::Read, nullptr, TextStream::Seek, TextStream::Close});
  // Without a FILE nothing would ever call Close, so the stream is freed here.
  if (file == nullptr) delete stream;
  return file;
}
