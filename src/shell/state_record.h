// The game state as bytes and the schema that names them: the headless
// runner's state dump, from which a replay that diverges can name the
// global and the field where it does.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/state_fields.h"

// Captures the bytes the hasher takes in, in the same order: every leaf as
// its little-endian bytes. A sink of VisitGameState.
class StateRecorder : public LeavesOnlySink {
 public:
  static constexpr bool kEveryElement = true;

  // Writes into bytes, from its start; Finish() cuts it to what was written.
  explicit StateRecorder(std::vector<uint8_t>* bytes) : bytes_(*bytes) {}

  template <typename T>
  void Leaf(const char*, T value) {
    if (used_ + sizeof(T) > bytes_.size()) Grow();
    const uint64_t bits = LeafBits(value);
    for (size_t i = 0; i < sizeof(T); ++i)
      bytes_[used_ + i] = static_cast<uint8_t>(bits >> (8 * i));
    used_ += sizeof(T);
  }

  void Finish() { bytes_.resize(used_); }

 private:
  // Back to what the vector held before the last Finish, or twice that: a
  // frame's state is about the size of the one before.
  void Grow() { bytes_.resize(std::max({bytes_.capacity(), 2 * bytes_.size(), size_t{4096}})); }

  std::vector<uint8_t>& bytes_;
  size_t used_ = 0;
};

// Writes the layout of the recorded bytes as text, one node a line,
// indented by depth:
//   NAME TYPE        a leaf: i8 i16 i32 i64 u8 u16 u32 u64 f32
//   NAME [N]         an array of N; its element is the next node
//   NAME list N      the filled entries of a list of N; as many as the value
//                    of the leaf before it; its element is the next node
//   NAME {  ...  }   a record, its fields between the braces
// An element's NAME is "-". A sink of VisitGameState.
class StateSchemaWriter {
 public:
  static constexpr bool kEveryElement = false;

  template <typename T>
  void Leaf(const char* name, T) {
    Line(name, LeafTypeName<T>());
  }
  void BeginRecord(const char* name);
  void EndRecord();
  void BeginArray(const char* name, size_t length);
  void EndArray() { --depth_; }
  void BeginList(const char* name, size_t capacity);
  void EndList() { --depth_; }

  const std::string& Text() const { return text_; }

 private:
  void Line(const char* name, const std::string& rest);

  std::string text_;
  int depth_ = 0;
};

// The game state now, as a StateRecorder captures it.
void RecordGameState(std::vector<uint8_t>* bytes);
// The schema of the recorded bytes.
std::string GameStateSchema();
