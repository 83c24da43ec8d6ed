// One number for the whole game state, for the headless runner's trace: a
// replay that diverges shows it on the first frame whose hash differs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "shell/state_fields.h"

constexpr uint64_t STATE_HASH_START = 14695981039346656037ull;
constexpr uint64_t STATE_HASH_PRIME = 1099511628211ull;

// FNV-1a over values fed one by one, each as its little-endian bytes (floats
// by their bit pattern), so struct padding never enters the hash. A sink of
// VisitGameState that needs no names.
class StateHasher : public LeavesOnlySink {
 public:
  static constexpr bool kEveryElement = true;

  template <typename T>
  void Leaf(const char*, T value) {
    const uint64_t bits = LeafBits(value);
    for (size_t i = 0; i < sizeof(T); ++i) {
      hash_ ^= (bits >> (8 * i)) & 0xFF;
      hash_ *= STATE_HASH_PRIME;
    }
  }

  uint64_t Value() const { return hash_; }

 private:
  uint64_t hash_ = STATE_HASH_START;
};

// The same hash over bytes as a recorder of the state captured them.
uint64_t HashStateBytes(const uint8_t* bytes, size_t size);

// Hashes every global of the game's own state, record by record and field
// by field: the handles of loaded pictures and sounds as the numbers they
// are, the tables built at load time by their values.
uint64_t HashGameState();
