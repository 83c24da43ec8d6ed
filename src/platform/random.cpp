// The kit's generator: MT19937.
//
// The game's streams come from the generator as its authors' 1998 reference
// code seeds it: two steps of the linear-congruential generator
// x = 69069 x + 1 fill each state word, high halves first. The seeding of
// std::mt19937 (multiplier 1812433253) gives different streams, so the
// generator is written out here. As in that reference code, drawing before
// any seed seeds with 4357.
#include "platform/random.h"

#include <array>
#include <cstdint>

#include "platform/kit.h"

namespace {

constexpr int kStateWords = 624;
constexpr int kShift = 397;
constexpr uint32_t kMatrixA = 0x9908B0DFu;
constexpr uint32_t kUpperBit = 0x80000000u;
constexpr uint32_t kLowerBits = 0x7FFFFFFFu;
constexpr uint32_t kUnseededSeed = 4357;

struct Generator {
  std::array<uint32_t, kStateWords> state{};
  int next = kStateWords + 1;  // past the end and then some: not seeded yet
};

Generator& TheGenerator() {
  static Generator generator;
  return generator;
}

void Seed(Generator& g, uint32_t seed) {
  for (uint32_t& word : g.state) {
    word = seed & 0xFFFF0000u;
    seed = 69069u * seed + 1u;
    word |= (seed & 0xFFFF0000u) >> 16;
    seed = 69069u * seed + 1u;
  }
  g.next = kStateWords;
}

void Twist(Generator& g) {
  for (int k = 0; k < kStateWords; ++k) {
    const uint32_t y = (g.state[k] & kUpperBit) | (g.state[(k + 1) % kStateWords] & kLowerBits);
    g.state[k] = g.state[(k + kShift) % kStateWords] ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
  }
  g.next = 0;
}

}  // namespace

uint32_t kit::NextRandomWord() {
  Generator& g = TheGenerator();
  if (g.next > kStateWords) Seed(g, kUnseededSeed);
  if (g.next == kStateWords) Twist(g);
  uint32_t y = g.state[g.next++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

int SeedRandom(uint32_t seed) {
  Seed(TheGenerator(), seed);
  return 0;
}

int RandomInt(int n) {
  // Every call takes one output, whatever n is, so the stream stays in step.
  const uint64_t word = kit::NextRandomWord();
  if (n < 0) return 0;
  // 64-bit so that n + 1 and the product cannot overflow at n = INT_MAX.
  return static_cast<int>((word * (static_cast<uint64_t>(n) + 1u)) >> 32);
}
