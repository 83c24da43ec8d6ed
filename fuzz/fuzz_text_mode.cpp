// Text-mode reading over any bytes, as a damaged or hostile dialogue script
// may bring them. The text is the file cut at its first 0x1A with the CR of
// each CR LF pair left out; reads, seeks and tells in any order and under
// any buffering agree with it.
//
// The first two bytes say how many of the rest are the file; the bytes after
// the file choose the buffering and then the operations.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/text_mode.h"

namespace {

// Reads the operations' bytes; past their end every byte reads as 0.
struct Script {
  const uint8_t* at;
  const uint8_t* end;

  bool Done() const { return at >= end; }
  uint8_t Byte() { return at < end ? *at++ : 0; }
  int64_t Signed(int bytes) {
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | Byte();
    const int shift = 64 - 8 * bytes;
    return static_cast<int64_t>(value << shift) >> shift;
  }
};

void Require(bool condition) {
  if (!condition) std::abort();
}

std::string WithoutCarriageReturns(const std::string& text) {
  std::string kept;
  for (const char c : text)
    if (c != '\r') kept += c;
  return kept;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

std::string ReadToEnd(FILE* file) {
  std::string text;
  char buffer[256];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
    text.append(buffer, got);
  return text;
}

void CheckTheText(const std::string& file, const std::string& text) {
  const std::string kept = file.substr(0, file.find('\x1A'));
  Require(text.size() <= kept.size());
  Require(WithoutCarriageReturns(text) == WithoutCarriageReturns(kept));
  Require(Count(text, "\r") == Count(kept, "\r") - Count(kept, "\r\n"));
}

void SetBuffering(FILE* file, uint8_t choice) {
  static char buffer[64];
  if (choice % 4 == 1) setvbuf(file, nullptr, _IONBF, 0);
  if (choice % 4 == 2) setvbuf(file, buffer, _IOFBF, 1 + choice / 4 % sizeof buffer);
}

// Where a seek should land, or -1 for a target outside the text.
int64_t SeekTarget(int64_t base, int64_t offset, size_t size) {
  __int128 target = static_cast<__int128>(base) + offset;
  return target < 0 || target > static_cast<__int128>(size) ? -1 : static_cast<int64_t>(target);
}

// Near the text, anything a long can hold, or close to a long's limits.
int64_t Offset(uint8_t kind, Script* script) {
  switch (kind % 4) {
    case 0:
    case 1:
      return script->Signed(2);
    case 2:
      return script->Signed(8);
    default: {
      const int64_t step = script->Byte();
      return kind & 4 ? INT64_MAX - step : INT64_MIN + step;
    }
  }
}

void Step(FILE* file, const std::string& text, Script* script, size_t* position) {
  const size_t left = text.size() - *position;
  switch (script->Byte() % 6) {
    case 0: {
      char buffer[256];
      const size_t wanted = script->Byte();
      const size_t got = std::fread(buffer, 1, wanted, file);
      Require(got == std::min(wanted, left));
      Require(std::memcmp(buffer, text.data() + *position, got) == 0);
      *position += got;
      break;
    }
    case 1: {
      const int c = std::fgetc(file);
      Require(c == (left == 0 ? EOF : static_cast<uint8_t>(text[*position])));
      *position += left > 0;
      break;
    }
    case 2: {
      char buffer[256];
      const int size = 2 + script->Byte() % 254;
      const char* line = std::fgets(buffer, size, file);
      Require((line == nullptr) == (left == 0));
      if (line == nullptr) break;
      const size_t end = text.find('\n', *position);
      const size_t lineEnd = end == std::string::npos ? text.size() : end + 1;
      const size_t length = std::min<size_t>(lineEnd - *position, static_cast<size_t>(size - 1));
      Require(std::memcmp(buffer, text.data() + *position, length) == 0 && buffer[length] == 0);
      *position += length;
      break;
    }
    case 3: {
      const uint8_t how = script->Byte();
      const int whence = how % 3 == 0 ? SEEK_SET : how % 3 == 1 ? SEEK_CUR : SEEK_END;
      const int64_t offset = Offset(how / 3, script);
      const int64_t base = whence == SEEK_SET   ? 0
                           : whence == SEEK_CUR ? static_cast<int64_t>(*position)
                                                : static_cast<int64_t>(text.size());
      const int64_t target = SeekTarget(base, offset, text.size());
      const int result = std::fseek(file, static_cast<long>(offset), whence);
      if (target >= 0) {
        Require(result == 0);
        *position = static_cast<size_t>(target);
      } else {
        // A refused seek may leave the stream anywhere; the reader seeks
        // back to where it was.
        Require(result != 0);
        std::clearerr(file);
        Require(std::fseek(file, static_cast<long>(*position), SEEK_SET) == 0);
      }
      break;
    }
    case 4:
      Require(std::ftell(file) == static_cast<long>(*position));
      break;
    default:
      std::rewind(file);
      *position = 0;
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t fileSize = std::min<size_t>(data[0] | data[1] << 8, size - 2);
  const uint8_t* fileBytes = data + 2;
  const std::string file(reinterpret_cast<const char*>(fileBytes), fileSize);

  FILE* whole = kit::OpenTextModeStream(fileBytes, fileSize);
  Require(whole != nullptr);
  const std::string text = ReadToEnd(whole);
  std::fclose(whole);
  CheckTheText(file, text);

  Script script{fileBytes + fileSize, data + size};
  FILE* stream = kit::OpenTextModeStream(fileBytes, fileSize);
  Require(stream != nullptr);
  SetBuffering(stream, script.Byte());
  size_t position = 0;
  for (int steps = 0; !script.Done() && steps < 1000; ++steps)
    Step(stream, text, &script, &position);
  std::fclose(stream);
  return 0;
}
