// The file korvanth-headless --state writes: the game state of every frame
// of a run, as the recorder captures it, with the schema that names its
// bytes. "KORVANTH-STATE 1\n", then one zlib stream of numbers (unsigned
// LEB128) and bytes:
//   the schema's length and its text;
//   per frame: the length of its state, the number of runs, each run's
//   distance from the end of the run before it and its length, then the
//   runs' bytes XORed with the previous frame's state (zeros past that
//   state's end).
// A run is a stretch of bytes that changed since the previous frame; most
// of the state stands still from one frame to the next, so a frame takes a
// few dozen bytes.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace headless_runner {

class StateFileWriter {
 public:
  StateFileWriter() = default;
  StateFileWriter(const StateFileWriter&) = delete;
  StateFileWriter& operator=(const StateFileWriter&) = delete;
  ~StateFileWriter();

  // False when the file cannot be created.
  bool Open(const std::string& path, const std::string& schema);
  // Writes to a file opened already, which the writer then closes.
  bool Open(std::FILE* file, const std::string& schema);
  void AddFrame(const std::vector<uint8_t>& state);
  // False when anything written since Open did not reach the file.
  bool Close();

 private:
  void Deflate(const uint8_t* data, size_t size, int flush);

  std::FILE* file_ = nullptr;
  z_stream stream_{};
  bool failed_ = false;
  std::vector<uint8_t> previous_;
  std::vector<uint8_t> frame_;
};

class StateFileReader {
 public:
  StateFileReader() = default;
  StateFileReader(const StateFileReader&) = delete;
  StateFileReader& operator=(const StateFileReader&) = delete;
  ~StateFileReader();

  // Reads the header and the schema; false, with Error(), when the file
  // cannot be read or is not a state file.
  bool Open(const std::string& path);
  const std::string& Schema() const { return schema_; }
  // The next frame's state; false after the last frame (Error() empty) and
  // on a damaged file (Error() saying how).
  bool Next(std::vector<uint8_t>* state);
  const std::string& Error() const { return error_; }

 private:
  // Fills the decompressed buffer; false at the end of the stream.
  bool Refill();
  bool ReadByte(uint8_t* byte);
  bool ReadNumber(uint64_t* number);
  bool ReadBytes(uint8_t* data, size_t size);
  bool Damaged(const std::string& what);

  std::FILE* file_ = nullptr;
  z_stream stream_{};
  bool streamOpen_ = false;
  bool ended_ = false;
  std::vector<uint8_t> input_;
  std::vector<uint8_t> output_;
  size_t outputPos_ = 0;
  size_t outputEnd_ = 0;
  std::vector<uint8_t> state_;
  std::vector<uint64_t> runs_;
  std::string path_;
  std::string schema_;
  std::string error_;
};

}  // namespace headless_runner
