/*
 * Writes and reads the state file: a raw header, then one zlib stream. StateFileWriter deflates
 * the schema at Open. Each AddFrame encodes the stretches that differ from the previous frame, as
 * LEB128 positions plus bytes XORed with that frame, and keeps the new state as the next base.
 * StateFileReader mirrors this: Refill inflates into a buffer that ReadByte and ReadNumber draw
 * from, and Next rebuilds each frame from the state it kept, so frames come only in order.
 */
#include "state_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace headless_runner {

namespace {

constexpr char kMagic[] = "KORVANTH-STATE 1\n";
constexpr size_t kMagicSize = sizeof kMagic - 1;
constexpr size_t kChunk = size_t{1} << 16;
// Far above any frame's state or schema; a longer one is a damaged file.
constexpr uint64_t kLargestBlock = uint64_t{1} << 26;

void AppendNumber(std::vector<uint8_t>* out, uint64_t number) {
  // Low 7 bits first, high bit marking more to come: 300 becomes 0xAC 0x02.
  while (number >= 0x80) {
    out->push_back(static_cast<uint8_t>(number | 0x80));
    number >>= 7;
  }
  out->push_back(static_cast<uint8_t>(number));
}

uint8_t PreviousAt(const std::vector<uint8_t>& previous, size_t i) {
  return i < previous.size() ? previous[i] : 0;
}

// The end of the stretch from `from` on where state and previous agree
// (previous read as zeros past its end).
size_t SameUntil(const std::vector<uint8_t>& state, const std::vector<uint8_t>& previous,
                 size_t from) {
  const size_t common = std::min(state.size(), previous.size());
  size_t i = from;
  while (i + 8 <= common && std::memcmp(&state[i], &previous[i], 8) == 0) i += 8;
  while (i < state.size() && state[i] == PreviousAt(previous, i)) ++i;
  return i;
}

size_t ChangedUntil(const std::vector<uint8_t>& state, const std::vector<uint8_t>& previous,
                    size_t from) {
  size_t i = from;
  while (i < state.size() && state[i] != PreviousAt(previous, i)) ++i;
  return i;
}

}  // namespace

StateFileWriter::~StateFileWriter() {
  // The destructor discards Close's result; call Close to learn whether writes reached the file.
  if (file_ != nullptr) Close();
}

bool StateFileWriter::Open(const std::string& path, const std::string& schema) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  return file != nullptr && Open(file, schema);
}

bool StateFileWriter::Open(std::FILE* file, const std::string& schema) {
  file_ = file;
  // The writer already owns the file, so it closes it on this failure.
  if (deflateInit(&stream_, Z_BEST_COMPRESSION) != Z_OK) {
    std::fclose(file_);
    file_ = nullptr;
    return false;
  }
  // A failed header write does not fail Open; failed_ carries it to Close.
  failed_ = std::fwrite(kMagic, 1, kMagicSize, file_) != kMagicSize;
  frame_.clear();
  AppendNumber(&frame_, schema.size());
  frame_.insert(frame_.end(), schema.begin(), schema.end());
  Deflate(frame_.data(), frame_.size(), Z_NO_FLUSH);
  return true;
}

void StateFileWriter::AddFrame(const std::vector<uint8_t>& state) {
  std::vector<size_t> runs;  // first and end of each changed stretch
  // Example: previous 00 11 22 33 and state 00 99 22 44 55 give runs [1,2) and [3,5). The frame is
  // 5, 2, then 1 1 and 1 2, then 99^11, 44^33 and 55^00.
  for (size_t i = SameUntil(state, previous_, 0); i < state.size();
       i = SameUntil(state, previous_, runs.back())) {
    runs.push_back(i);
    runs.push_back(ChangedUntil(state, previous_, i));
  }
  frame_.clear();
  // The full length is always written so the reader can resize even when no byte changed.
  AppendNumber(&frame_, state.size());
  AppendNumber(&frame_, runs.size() / 2);
  size_t end = 0;
  for (size_t r = 0; r < runs.size(); r += 2) {
    AppendNumber(&frame_, runs[r] - end);
    AppendNumber(&frame_, runs[r + 1] - runs[r]);
    end = runs[r + 1];
  }
  for (size_t r = 0; r < runs.size(); r += 2) {
    for (size_t i = runs[r]; i < runs[r + 1]; ++i)
      frame_.push_back(state[i] ^ PreviousAt(previous_, i));
  }
  Deflate(frame_.data(), frame_.size(), Z_NO_FLUSH);
  // The whole state becomes the base, so bytes cut off by a shorter frame count as zeros if a
  // later frame grows again.
  previous_ = state;
}

bool StateFileWriter::Close() {
  Deflate(nullptr, 0, Z_FINISH);
  deflateEnd(&stream_);
  // The earlier write failures, the stream's error flag and fclose all fold into one result.
  failed_ = std::ferror(file_) != 0 || failed_;
  failed_ = std::fclose(file_) != 0 || failed_;
  file_ = nullptr;
  return !failed_;
}

void StateFileWriter::Deflate(const uint8_t* data, size_t size, int flush) {
  stream_.next_in = const_cast<Bytef*>(data);
  stream_.avail_in = static_cast<uInt>(size);
  uint8_t out[kChunk];
  do {
    stream_.next_out = out;
    stream_.avail_out = kChunk;
    deflate(&stream_, flush);
    const size_t produced = kChunk - stream_.avail_out;
    if (std::fwrite(out, 1, produced, file_) != produced) failed_ = true;
  } while (stream_.avail_out == 0);
}

StateFileReader::~StateFileReader() {
  if (streamOpen_) inflateEnd(&stream_);
  if (file_ != nullptr) std::fclose(file_);
}

bool StateFileReader::Open(const std::string& path) {
  path_ = path;
  file_ = std::fopen(path.c_str(), "rb");
  if (file_ == nullptr) {
    error_ = path + ": cannot read it: " + std::strerror(errno);
    return false;
  }
  char magic[kMagicSize];
  if (std::fread(magic, 1, kMagicSize, file_) != kMagicSize ||
      std::memcmp(magic, kMagic, kMagicSize) != 0) {
    error_ = path + ": not a state file";
    return false;
  }
  if (inflateInit(&stream_) != Z_OK) return Damaged("cannot start decompressing");
  streamOpen_ = true;
  input_.resize(kChunk);
  output_.resize(kChunk);
  uint64_t length = 0;
  // The cap is checked before resizing, so a damaged length cannot request a huge allocation.
  if (!ReadNumber(&length) || length > kLargestBlock) return Damaged("no schema");
  schema_.resize(length);
  // Damaged always returns false; the || only records the message.
  return ReadBytes(reinterpret_cast<uint8_t*>(schema_.data()), length) || Damaged("no schema");
}

bool StateFileReader::Next(std::vector<uint8_t>* state) {
  // A stream that ended at a frame boundary is the normal end with Error() empty; anything else is
  // damage.
  if (outputPos_ == outputEnd_ && !Refill()) return ended_ ? false : Damaged("cut short");
  uint64_t length = 0;
  uint64_t count = 0;
  // count is capped by length, bounding the runs_ allocation by the frame size.
  if (!ReadNumber(&length) || length > kLargestBlock || !ReadNumber(&count) || count > length)
    return Damaged("a frame's runs");
  runs_.resize(2 * count);
  uint64_t end = 0;
  for (uint64_t r = 0; r < count; ++r) {
    uint64_t distance = 0;
    uint64_t size = 0;
    // Each term is checked against length (at most 2^26) before the sum, so the sum cannot
    // overflow.
    if (!ReadNumber(&distance) || !ReadNumber(&size) || distance > length || size > length ||
        end + distance + size > length)
      return Damaged("a run outside its frame");
    runs_[2 * r] = end + distance;
    end = runs_[2 * r + 1] = end + distance + size;
  }
  // state_ still holds the previous frame; resize keeps its prefix and zero-fills growth, matching
  // the writer's zeros past that end.
  state_.resize(length, 0);
  for (uint64_t r = 0; r < count; ++r) {
    for (uint64_t i = runs_[2 * r]; i < runs_[2 * r + 1]; ++i) {
      uint8_t change = 0;
      if (!ReadByte(&change)) return Damaged("a frame cut short");
      state_[i] ^= change;
    }
  }
  *state = state_;
  return true;
}

bool StateFileReader::Refill() {
  while (!ended_) {
    if (stream_.avail_in == 0) {
      const size_t got = std::fread(input_.data(), 1, input_.size(), file_);
      // A file that ends before Z_STREAM_END returns false with ended_ unset, which Next reports
      // as cut short.
      if (got == 0) return false;
      stream_.next_in = input_.data();
      stream_.avail_in = static_cast<uInt>(got);
    }
    stream_.next_out = output_.data();
    stream_.avail_out = static_cast<uInt>(output_.size());
    const int result = inflate(&stream_, Z_NO_FLUSH);
    if (result == Z_STREAM_END) ended_ = true;
    if (result != Z_OK && result != Z_STREAM_END) return false;
    outputPos_ = 0;
    outputEnd_ = output_.size() - stream_.avail_out;
    // inflate can consume input without output, so the loop goes on until it yields bytes or the
    // stream ends.
    if (outputEnd_ > 0) return true;
  }
  return false;
}

bool StateFileReader::ReadByte(uint8_t* byte) {
  if (outputPos_ == outputEnd_ && !Refill()) return false;
  *byte = output_[outputPos_++];
  return true;
}

bool StateFileReader::ReadNumber(uint64_t* number) {
  *number = 0;
  // Ten bytes cover 64 bits; a continuation bit on the tenth makes the number invalid.
  for (int shift = 0; shift < 64; shift += 7) {
    uint8_t byte = 0;
    if (!ReadByte(&byte)) return false;
    *number |= static_cast<uint64_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) return true;
  }
  return false;
}

bool StateFileReader::ReadBytes(uint8_t* data, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    if (!ReadByte(&data[i])) return false;
  }
  return true;
}

bool StateFileReader::Damaged(const std::string& what) {
  error_ = path_ + ": damaged: " + what;
  return false;
}

}  // namespace headless_runner
