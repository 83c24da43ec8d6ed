/*
 * Parses a line-based schema into a tree of nodes (fixed-width integer or f32 leaves, fixed-length
 * arrays, counted lists and records) and walks one or two byte states through that tree in schema
 * order. Parse drives Parser, which reads one node per line and recurses for record fields and for
 * the single element of an array or list. Compare and Measure each run a Walker over the top-level
 * nodes; it keeps a read offset into each state and a dotted path to the current leaf. A list's
 * entry count comes from the leaf read just before it.
 */
#include "state_diff.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <sstream>

namespace golden {

// A list keeps size 0 because its bytes depend on the count in the state; a record's size is the
// sum of its fields' sizes.
struct StateSchema::Node {
  enum class Kind { kLeaf, kArray, kList, kRecord };
  Kind kind = Kind::kLeaf;
  std::string name;
  std::string type;                             // a leaf's: i8 .. u64, f32
  size_t length = 0;                            // an array's length, a list's capacity
  size_t size = 0;                              // bytes of one whole node; 0 for a list
  std::vector<std::unique_ptr<Node>> children;  // a record's fields, or the element
};

namespace {

using Node = StateSchema::Node;
using Kind = Node::Kind;

// Returns 0 for any name not in the table, and the parser treats 0 as an unknown type, so "f64" or
// an empty word is refused.
size_t LeafSize(const std::string& type) {
  static const struct {
    const char* type;
    size_t size;
  } kTypes[] = {{"i8", 1},  {"u8", 1},  {"i16", 2}, {"u16", 2}, {"i32", 4},
                {"u32", 4}, {"i64", 8}, {"u64", 8}, {"f32", 4}};
  for (const auto& t : kTypes) {
    if (type == t.type) return t.size;
  }
  return 0;
}

// at_ indexes the next unread line, and each ParseNode call consumes all lines of one node, nested
// fields and elements included.
class Parser {
 public:
  explicit Parser(const std::string& text) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines_.push_back(line);
  }

  bool AtEnd() const { return at_ == lines_.size(); }

  // The second word decides the kind: "{" opens a record, "[N]" an array of N, "list N" a list of
  // capacity N, anything else a leaf type. An array or list takes the next line as its element, so
  // "a [3]" followed by "v u16" is an array of size 6. A blank line gives an empty type and fails
  // as unknown.
  std::unique_ptr<Node> ParseNode() {
    if (AtEnd()) return Fail("the schema ends inside a node");
    std::istringstream words(lines_[at_++]);
    auto node = std::make_unique<Node>();
    std::string what;
    words >> node->name >> what;
    if (what == "{") {
      node->kind = Kind::kRecord;
      // Only leading spaces are stripped, so a tab-indented "}" or one with trailing spaces is
      // parsed as another field.
      while (!AtEnd() && Trimmed(lines_[at_]) != "}") {
        std::unique_ptr<Node> field = ParseNode();
        if (!field) return nullptr;
        node->size += field->size;
        node->children.push_back(std::move(field));
      }
      if (AtEnd()) return Fail("a record without its }");
      ++at_;
      return node;
    }
    if (what.size() > 2 && what.front() == '[' && what.back() == ']') {
      node->kind = Kind::kArray;
      const auto read =
          std::from_chars(what.data() + 1, what.data() + what.size() - 1, node->length);
      if (read.ec != std::errc() || read.ptr != what.data() + what.size() - 1)
        return Fail("a bad length '" + what + "'");
    } else if (what == "list" && words >> node->length) {
      node->kind = Kind::kList;
    } else {
      node->type = what;
      node->size = LeafSize(what);
      return node->size != 0 ? std::move(node) : Fail("unknown type '" + what + "'");
    }
    std::unique_ptr<Node> element = ParseNode();
    if (!element) return nullptr;
    // Entries a list skips past must have one size.
    if (element->size == 0) return Fail("an element of no fixed size");
    if (node->kind == Kind::kArray) node->size = node->length * element->size;
    node->children.push_back(std::move(element));
    return node;
  }

  const std::string& Error() const { return error_; }

 private:
  static std::string Trimmed(const std::string& line) {
    const size_t first = line.find_first_not_of(' ');
    return first == std::string::npos ? "" : line.substr(first);
  }

  std::unique_ptr<Node> Fail(const std::string& what) {
    if (error_.empty()) error_ = "schema line " + std::to_string(at_) + ": " + what;
    return nullptr;
  }

  std::vector<std::string> lines_;
  size_t at_ = 0;
  std::string error_;
};

// Little-endian: bytes {0x34, 0x12} give 0x1234.
uint64_t LeafBits(const uint8_t* bytes, size_t size) {
  uint64_t bits = 0;
  for (size_t i = 0; i < size; ++i) bits |= static_cast<uint64_t>(bytes[i]) << (8 * i);
  return bits;
}

int64_t SignedValue(uint64_t bits, size_t size) {
  // Sign-extends a value narrower than 8 bytes whose top bit is set: a 1-byte 0xFD becomes -3.
  if (size < 8 && (bits >> (8 * size - 1)) != 0) bits |= ~uint64_t{0} << (8 * size);
  return static_cast<int64_t>(bits);
}

// A leaf's bytes as the value they hold.
std::string FormatLeaf(const std::string& type, const uint8_t* bytes, size_t size) {
  const uint64_t bits = LeafBits(bytes, size);
  // to_chars gives the shortest round-trip form, so 312.0f prints as "312" and 311.5f as "311.5".
  if (type == "f32") {
    char text[32];
    const auto end =
        std::to_chars(text, text + sizeof text, std::bit_cast<float>(static_cast<uint32_t>(bits)));
    return std::string(text, end.ptr);
  }
  return type[0] == 'i' ? std::to_string(SignedValue(bits, size)) : std::to_string(bits);
}

// A leaf as a list's length: floats and values past the range count as
// none and as many as there can be.
int64_t LeafNumber(const std::string& type, const uint8_t* bytes, size_t size) {
  const uint64_t bits = LeafBits(bytes, size);
  if (type == "f32") return 0;
  if (type[0] == 'i') return SignedValue(bits, size);
  // An unsigned value above INT64_MAX is clamped instead of turning negative.
  return static_cast<int64_t>(std::min<uint64_t>(bits, INT64_MAX));
}

// Walks two states of one layout side by side.
class Walker {
 public:
  // Both vectors are held by reference and must outlive the Walker; limit caps how many
  // differences are stored, not how many are counted.
  Walker(const std::vector<uint8_t>& expected, const std::vector<uint8_t>& actual, size_t limit)
      : sides_{{expected}, {actual}}, limit_(limit) {}

  void Visit(const Node& node) {
    if (overrun_) return;
    switch (node.kind) {
      case Kind::kLeaf:
        VisitLeaf(node);
        return;
      case Kind::kRecord:
        for (const auto& field : node.children) {
          const size_t mark = path_.size();
          // The path is cut back to mark after each field, so siblings get "parent.field" instead
          // of piling up.
          if (!path_.empty()) path_ += '.';
          path_ += field->name;
          Visit(*field);
          path_.resize(mark);
        }
        return;
      case Kind::kArray:
        for (size_t i = 0; i < node.length; ++i) VisitElement(*node.children[0], i);
        return;
      case Kind::kList:
        VisitList(node);
        return;
    }
  }

  // A top-level node, named by itself.
  void VisitGlobal(const Node& node) {
    path_ = node.name;
    Visit(node);
  }

  bool Overrun() const { return overrun_; }
  bool AllRead() const {
    return sides_[0].at == sides_[0].bytes.size() && sides_[1].at == sides_[1].bytes.size();
  }
  size_t Total() const { return total_; }
  std::vector<FieldDifference> TakeDifferences() { return std::move(differences_); }

 private:
  struct Side {
    const std::vector<uint8_t>& bytes;
    size_t at = 0;
    int64_t lastNumber = 0;  // the last leaf's value: a list's length
  };

  void VisitElement(const Node& element, size_t i) {
    const size_t mark = path_.size();
    path_ += '[' + std::to_string(i) + ']';
    Visit(element);
    path_.resize(mark);
  }

  void VisitLeaf(const Node& node) {
    for (Side& side : sides_) {
      // Both sides are checked before either is read or moved, so an overrun leaves both offsets
      // where they were.
      if (side.at + node.size > side.bytes.size()) {
        overrun_ = true;
        return;
      }
    }
    const uint8_t* e = &sides_[0].bytes[sides_[0].at];
    const uint8_t* a = &sides_[1].bytes[sides_[1].at];
    // Bytes are compared, not values, so f32 +0 and -0 count as a difference.
    if (!std::equal(e, e + node.size, a)) {
      // Every difference is counted even past limit_, so total can exceed the number returned.
      ++total_;
      if (differences_.size() < limit_) {
        differences_.push_back(
            {path_, FormatLeaf(node.type, e, node.size), FormatLeaf(node.type, a, node.size)});
      }
    }
    for (Side& side : sides_) {
      // Every leaf updates lastNumber on each side separately, so the two states can bring
      // different counts into the next list.
      side.lastNumber = LeafNumber(node.type, &side.bytes[side.at], node.size);
      side.at += node.size;
    }
  }

  // The entries both states have are compared; the rest of the longer one
  // is passed over (the count before the list already differs).
  void VisitList(const Node& node) {
    const Node& element = *node.children[0];
    // The count is clamped to [0, capacity]: -5 gives 0 entries, capacity + 9 gives capacity.
    const auto filled = [&](const Side& side) {
      return static_cast<size_t>(
          std::clamp<int64_t>(side.lastNumber, 0, static_cast<int64_t>(node.length)));
    };
    const size_t counts[2] = {filled(sides_[0]), filled(sides_[1])};
    const size_t common = std::min(counts[0], counts[1]);
    for (size_t i = 0; i < common && !overrun_; ++i) VisitElement(element, i);
    for (int s = 0; s < 2; ++s) {
      // Entries only one side has are skipped by their fixed size: with counts 1 and 2 and 40-byte
      // elements, the first side moves 0 bytes and the second 40.
      const size_t rest = (counts[s] - common) * element.size;
      if (sides_[s].at + rest > sides_[s].bytes.size()) overrun_ = true;
      sides_[s].at += rest;
    }
  }

  Side sides_[2];
  size_t limit_;
  std::string path_;
  std::vector<FieldDifference> differences_;
  size_t total_ = 0;
  bool overrun_ = false;
};

}  // namespace

// Defined here, where Node is complete, because unique_ptr<Node> needs the full type to be
// destroyed or moved.
StateSchema::StateSchema() = default;
StateSchema::StateSchema(StateSchema&&) noexcept = default;
StateSchema& StateSchema::operator=(StateSchema&&) noexcept = default;
StateSchema::~StateSchema() = default;

bool StateSchema::Parse(const std::string& text, std::string* error) {
  // Cleared first, so neither an earlier parse nor a failed one leaves nodes behind; empty text
  // succeeds with no nodes.
  top_.clear();
  Parser parser(text);
  while (!parser.AtEnd()) {
    std::unique_ptr<Node> node = parser.ParseNode();
    if (!node) {
      *error = parser.Error();
      top_.clear();
      return false;
    }
    top_.push_back(std::move(node));
  }
  return true;
}

std::vector<FieldDifference> StateSchema::Compare(const std::vector<uint8_t>& expected,
                                                  const std::vector<uint8_t>& actual, size_t limit,
                                                  size_t* total) const {
  Walker walker(expected, actual, limit);
  for (const auto& node : top_) walker.VisitGlobal(*node);
  *total = walker.Total();
  return walker.TakeDifferences();
}

size_t StateSchema::Measure(const std::vector<uint8_t>& state) const {
  // With the same state on both sides no leaf differs and nothing is stored; only the offsets
  // matter. An empty state under an empty schema also gives 0.
  Walker walker(state, state, 0);
  for (const auto& node : top_) walker.VisitGlobal(*node);
  return !walker.Overrun() && walker.AllRead() ? state.size() : 0;
}

std::string FirstSchemaChange(const std::string& expected, const std::string& actual) {
  std::istringstream e(expected);
  std::istringstream a(actual);
  std::string el;
  std::string al;
  for (int line = 1;; ++line) {
    const bool haveE = static_cast<bool>(std::getline(e, el));
    const bool haveA = static_cast<bool>(std::getline(a, al));
    if (!haveE && !haveA) return "";
    if (!haveE) el = "(end)";
    if (!haveA) al = "(end)";
    if (el != al) {
      return "line " + std::to_string(line) + ": expected '" + el + "', got '" + al + "'";
    }
  }
}

}  // namespace golden
