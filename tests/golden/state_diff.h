// Reads the state dumps of korvanth-headless --state by their schema: which
// global and field each byte belongs to, and which fields two states of the
// same layout hold different values in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace golden {

struct FieldDifference {
  std::string path;  // e.g. g_Players[1].x
  std::string expected;
  std::string actual;
};

class StateSchema {
 public:
  StateSchema();
  StateSchema(StateSchema&&) noexcept;
  StateSchema& operator=(StateSchema&&) noexcept;
  ~StateSchema();

  // False, with a message naming the line, when the text is no schema.
  bool Parse(const std::string& text, std::string* error);

  // The fields whose values differ, in the order of the state, the first
  // `limit` of them; `total` gets how many there are in all. The entries of
  // a list are compared as far as both states have them.
  std::vector<FieldDifference> Compare(const std::vector<uint8_t>& expected,
                                       const std::vector<uint8_t>& actual, size_t limit,
                                       size_t* total) const;

  // The number of bytes a state of this layout takes, or 0 when the bytes
  // do not fit it (too few, or some left over).
  size_t Measure(const std::vector<uint8_t>& state) const;

  struct Node;

 private:
  std::vector<std::unique_ptr<Node>> top_;
};

// The first line where two schema texts part, as "line N: expected '...',
// got '...'"; empty when they are the same.
std::string FirstSchemaChange(const std::string& expected, const std::string& actual);

}  // namespace golden
