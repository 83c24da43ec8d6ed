/*
 * Hashes recorded bytes and the live state with the same FNV-1a steps, so identical state gives
 * equal values.
 */
#include "shell/state_hash.h"

uint64_t HashStateBytes(const uint8_t* bytes, size_t size) {
  uint64_t hash = STATE_HASH_START;
  for (size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= STATE_HASH_PRIME;
  }
  return hash;
}

uint64_t HashGameState() {
  StateHasher hasher;
  VisitGameState(hasher);
  return hasher.Value();
}
