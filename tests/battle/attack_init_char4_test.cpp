// Character 4: blows held beside it, and shots from its familiar.
#include <gtest/gtest.h>

#include "battle/attack_release.h"
#include "core/angles.h"

namespace {

using CharFourAttacks = AttackInitTest;

constexpr float FAMILIAR_X = 250.0f;
constexpr float FAMILIAR_Y = 180.0f;

// Puts slot 1's familiar at a fixed point in state 2 with the given heading and timer, so its
// shots have known origins.
BattleObject& PlaceFamiliar(int32_t heading, int32_t timer) {
  BattleObject& f = g_Familiars[1];
  f.x = FAMILIAR_X;
  f.y = FAMILIAR_Y;
  f.heading = heading;
  f.timer = timer;
  f.state = 2;
  return f;
}

TEST_F(CharFourAttacks, FromAFixedPlaceAndHeading) {
  // Familiar shots are listed relative to the source: the familiar's point less SOURCE_X and
  // SOURCE_Y, plus 6 in y.
  const float atFamiliarX = FAMILIAR_X - SOURCE_X;
  const float atFamiliarY = FAMILIAR_Y + 6 - SOURCE_Y;
  const std::vector<AttackExpect> rows = {
      {1, {{atFamiliarX, atFamiliarY, 4, 1}}, 3},
      {2, {{16, 6, 224, 0}}, 8, 6},
      // 100 + 32 x (88 - 84) + 4 x ((80 - 84) / 8)
      {3, {{atFamiliarX, atFamiliarY, 228, 0.5f}}, 3},
      {4, {{42, 6, 0, 0}}, 8, 24},
      {5, {{16, 6, 0, 0}}, 4},
      {6, {{16, 6, 0, 0}}, 12},
      {7, {{36 * g_CosTable[208] / 256, 6 + 36 * g_SinTable[208] / 256, 208, 0}}},
      {8, {{16, 6, 0, 14}}, 12},
  };
  // The familiar is placed inside the callable with heading 100 and timer 84, which is what gives
  // attack 3 its heading of 228.
  CheckTable(rows, [this]() -> BattleObject& {
    PlaceFamiliar(100, 84);
    return Shooter(4);
  });
}

TEST_F(CharFourAttacks, HeadingsThatDependOnTheFacingTheReleaseOrTheFamiliar) {
  struct Case {
    int32_t attack;
    int32_t heading;
    int16_t releases;
    int32_t familiarTimer;
    int32_t want;
  };
  // Attack 2 turns 32 units by facing. Headings 64 through 192 add 32 (128 gives 160), while 193
  // and 63 subtract it (161 and 31), and 0 gives 224.
  const Case cases[] = {
      {2, 128, 0, 0, 160}, {2, 64, 0, 0, 96},  {2, 192, 0, 0, 224},
      {2, 193, 0, 0, 161}, {2, 63, 0, 0, 31},  {1, 0, 2, 0, 0},
      {1, 10, 5, 0, 4},    {3, 0, 0, 70, 168},  // 100 + 576 + 4 x (10 / 8)
      {3, 0, 0, 95, 128},                       // 100 - 224 + 4 x (-15 / 8), divided toward zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "attack " << c.attack << " heading " << c.heading);
    Fresh();
    PlaceFamiliar(100, c.familiarTimer);
    g_AttackReleaseCount[1] = c.releases;
    EXPECT_EQ(g_Shots[Release(Shooter(4, c.heading), c.attack).at(0)].heading, c.want);
  }
}

TEST_F(CharFourAttacks, TheTurnStrikeTurnsItsShooter) {
  BattleObject& p = Shooter(4, 20);
  Release(p, 7);
  // From heading 20 the strike leaves the shooter at 228, that is 20 + 208, the same 208 its shot
  // takes from heading 0.
  EXPECT_EQ(p.heading, 228);
}

}  // namespace
