/*
 * Checks the seeded generator shared by kit::NextRandomWord and RandomInt against recorded streams
 * per seed, and checks that reseeding restarts it, that bounded draws stay in range and that a
 * negative bound still uses up a word. Each test calls SeedRandom first, because both functions
 * advance one shared stream.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "platform/kit.h"

namespace {

struct KnownStream {
  uint32_t seed;
  // The first five words straight after seeding.
  std::array<uint32_t, 5> firstWords;
  uint32_t wordAfter10000;   // the output that follows 10,000 draws
  std::array<int, 5> draws;  // RandomInt(0), (1), (9), (255), (INT_MAX) from a fresh seed
};

// Computed once, outside this code base, from the generator's published
// description with the two-step 69069 seeding.
constexpr KnownStream kKnownStreams[] = {
    {0,
     {0x1c75c7c9, 0xda9649c5, 0x84e243e5, 0xa75c2a2f, 0xaa8796b4},
     0x0347b59b,
     {0, 1, 5, 167, 1430506330}},
    {1,
     {0xd3f6b9e5, 0xef284157, 0x0d3639c7, 0x22f28abf, 0xc8061f7e},
     0xa98bdaf0,
     {0, 1, 0, 34, 1677922239}},
    {59,
     {0x6d649243, 0x56f23f08, 0x7fc5a063, 0x9c16f32f, 0x9713ed9f},
     0x479e8aa2,
     {0, 0, 4, 156, 1267332815}},
    {4357,
     {0xaae64ac3, 0x5e7c47da, 0xb98e8121, 0xb010f327, 0x92da86b4},
     0x4e67f69c,
     {0, 0, 7, 176, 1231897434}},
};

TEST(Random, KnownStreamsPerSeed) {
  for (const KnownStream& known : kKnownStreams) {
    SCOPED_TRACE(known.seed);
    SeedRandom(known.seed);
    for (uint32_t word : known.firstWords) EXPECT_EQ(kit::NextRandomWord(), word);
    // Five words are already drawn, so this loop draws 9,995 more, and the next call is word
    // 10,001.
    for (int i = 5; i < 10000; ++i) kit::NextRandomWord();
    EXPECT_EQ(kit::NextRandomWord(), known.wordAfter10000);

    // Reseeded because the word checks above moved the stream on.
    SeedRandom(known.seed);
    const int bounds[] = {0, 1, 9, 255, INT_MAX};
    for (size_t i = 0; i < std::size(bounds); ++i) EXPECT_EQ(RandomInt(bounds[i]), known.draws[i]);
  }
}

TEST(Random, ReseedingRestartsTheStream) {
  SeedRandom(59);
  const int first = RandomInt(1000000);
  // Moves the stream on, so only the reseed can explain the match that follows.
  RandomInt(5);
  SeedRandom(59);
  EXPECT_EQ(RandomInt(1000000), first);
}

TEST(Random, BoundsStayInRange) {
  SeedRandom(7);
  bool sawZero = false, sawOne = false;
  for (int i = 0; i < 1000; ++i) {
    EXPECT_EQ(RandomInt(0), 0);
    const int coin = RandomInt(1);
    ASSERT_TRUE(coin == 0 || coin == 1);
    sawZero |= coin == 0;
    sawOne |= coin == 1;
    ASSERT_GE(RandomInt(INT_MAX), 0);
  }
  EXPECT_TRUE(sawZero && sawOne);
}

TEST(Random, NegativeBoundGivesZeroAndStillTakesADraw) {
  SeedRandom(3);
  kit::NextRandomWord();
  const uint32_t second = kit::NextRandomWord();
  SeedRandom(3);
  // Only the zero results are checked here; the draw taken is shown below.
  EXPECT_EQ(RandomInt(-1), 0);
  EXPECT_EQ(RandomInt(INT_MIN), 0);
  // n = INT_MAX keeps all but the lowest bit of the output.
  SeedRandom(3);
  // If this call took no word, the next draw would see the first word, not the second.
  RandomInt(-5);
  EXPECT_EQ(static_cast<uint32_t>(RandomInt(INT_MAX)), second >> 1);
}

}  // namespace
