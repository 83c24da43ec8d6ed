// Which sheet cell a fighter shows, and the motions and tints that come with
// picking it: tables of cells per character, state, timer and heading; the
// spins, hops and the lunge of the drawing path at both presentation rates;
// and what a picker may and may not change.
#include "battle/draw/sprite_cells.h"

#include <gtest/gtest.h>

#include "battle/attack_animation.h"
#include "battle/battle_fixture.h"
#include "core/angles.h"
#include "core/attack_tables.h"
#include "core/input.h"
#include "core/loop_state.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "platform/kit.h"
#include "platform/render/render_state.h"

namespace {

uint32_t CurrentTint() {
  SetBlendMode(BLEND_ALPHA, 255);
  kit::BlendParams blend;
  kit::PictureBlend(false, &blend);
  return blend.tint;
}

class SpriteCellsTest : public BattleTest {
 protected:
  // A player of the character in slot s, standing in the state given.
  BattleObject& Fighter(int32_t s, int16_t character, int32_t state, int32_t heading = 0) {
    BattleObject& p = Player(s);
    p.slot = static_cast<int16_t>(s);
    p.characterId = character;
    p.state = state;
    p.heading = heading;
    return p;
  }
  // An attack of the given duration running for `elapsed` frames.
  void Attacking(BattleObject& p, int32_t variant, int32_t duration, int32_t elapsed) {
    g_CurrentAttack[p.slot] = 1;
    g_AttackTables[p.slot].attacks[0].duration = static_cast<uint16_t>(duration);
    g_AttackAnimVariant[p.slot] = static_cast<int16_t>(variant);
    p.timer = duration - elapsed;
  }
  // The cell of the player's drawn copy.
  int32_t CellOf(const BattleObject& p, int32_t flag = 0) {
    BattleObject copy = p;
    return PickAnimCell(copy, flag);
  }
};

TEST_F(SpriteCellsTest, EachCharactersPicturesByStateHeadingAndClock) {
  // Character 0 idling up-left: row 3 of 50-cell rows, three columns by tens.
  Fighter(0, 0, STATE_IDLE, 96);
  for (int32_t clock = 0; clock < 30; ++clock) {
    g_SceneClock = clock;
    EXPECT_EQ(CellOf(Player(0)), 151 + clock / 10) << "clock " << clock;
  }
  // Character 9 shows 0, 1, 0, 2 whatever it does.
  const int32_t states[] = {STATE_IDLE, STATE_KNOCKDOWN, STATE_SPELL_CARD, 40};
  for (int32_t state : states) {
    Fighter(0, 9, state, 200);
    const int32_t cells[] = {0, 1, 0, 2};
    for (int32_t clock = 0; clock < 32; ++clock) {
      g_SceneClock = clock;
      EXPECT_EQ(CellOf(Player(0)), cells[clock / 8]) << "state " << state << " clock " << clock;
    }
  }
  // Character 7 thrown facing down-right (row 7 of 30-cell rows).
  BattleObject& thrown = Fighter(1, 7, STATE_KNOCKDOWN, 224);
  for (int32_t k = 0; k < 5; ++k) {
    thrown.timer2 = 6 * k;
    EXPECT_EQ(CellOf(thrown), 227 + k);
  }
  // Character 5 in slot 2 resting with charge word 8000: columns 32 to 35.
  BattleObject& resting = Fighter(2, 5, STATE_CHARGE, 0);
  g_ChargeFrames[2] = 8000;
  for (int32_t k = 0; k < 4; ++k) {
    resting.timer = 8 * k;
    EXPECT_EQ(CellOf(resting), 32 + k);
  }
}

// The remappings of computed columns read as a mapping of the value first
// computed, so that every rule of the lists is reached.
TEST_F(SpriteCellsTest, AttackColumnsFollowTheirRemappings) {
  struct Case {
    int16_t character;
    int32_t variant;
    int32_t duration;
    int32_t elapsed;
    int32_t column;  // with the heading's row, or a cell of its own
    int32_t heading = 0;
  };
  // The last rows are character 8's lunge from t = 52 on: even sixteenths
  // of a turn keep their row; odd ones have two cells of their own each.
  const Case cases[] = {
      {8, 0, 60, 0, 0},          {8, 0, 60, 3, 7},          {8, 0, 60, 6, 8},
      {8, 0, 60, 9, 8},          {8, 0, 60, 18, 10},        {8, 1, 60, 0, 0},
      {8, 1, 60, 3, 11},         {8, 1, 60, 6, 12},         {8, 1, 60, 21, 12},
      {8, 1, 60, 24, 13},        {8, 1, 60, 30, 14},        {5, 1, 60, 0, 0},
      {5, 1, 60, 6, 12},         {5, 1, 60, 36, 14},        {5, 0, 60, 0, 0},
      {5, 0, 60, 6, 8},          {7, 0, 60, 0, 0},          {7, 0, 60, 30, 14},
      {1, 2, 60, 0, 6},          {1, 2, 60, 7, 7},          {1, 2, 60, 14, 7},
      {1, 2, 60, 40, 9},         {3, 0, 60, 0, 0},          {3, 0, 60, 3, 13},
      {3, 1, 60, 12, 13},        {3, 1, 60, 30, 15},        {4, 1, 60, 0, 12},
      {4, 1, 60, 16, 13},        {4, 1, 60, 20, 13},        {4, 1, 60, 40, 14},
      {4, 2, 60, 0, 16},         {4, 2, 60, 60, 17},        {0, 0, 60, 8, 13},
      {2, 3, 60, 0, 9},          {8, 3, 100, 48, 47, 32},   {8, 3, 100, 60, 48, 32},
      {8, 3, 100, 48, 252, 16},  {8, 3, 100, 60, 253, 16},  {8, 3, 100, 48, 254, 48},
      {8, 3, 100, 60, 255, 48},  {8, 3, 100, 48, 240, 80},  {8, 3, 100, 60, 241, 80},
      {8, 3, 100, 48, 244, 144}, {8, 3, 100, 60, 249, 208}, {8, 3, 100, 48, 250, 240},
      {8, 3, 100, 60, 251, 240},
  };
  for (const Case& c : cases) {
    BattleObject& p = Fighter(0, c.character, STATE_ATTACK_STANDING, c.heading);
    Attacking(p, c.variant, c.duration, c.elapsed);
    EXPECT_EQ(CellOf(p), c.column) << "character " << c.character << " variant " << c.variant
                                   << " elapsed " << c.elapsed << " heading " << c.heading;
  }
}

TEST_F(SpriteCellsTest, HitStatesAndTheirTints) {
  struct Case {
    int16_t character;
    int32_t state;
    int32_t t;
    int32_t t2;
    float z;
    int32_t cell;
    uint32_t tint;  // as set when the frame shows it
  };
  constexpr uint32_t kPale = 0xFFA0A0;
  constexpr uint32_t kRed = 0xFF0000;
  const Case cases[] = {
      {0, STATE_HIT_SLIDE, 16, 0, 0.0f, 26, kPale}, {0, STATE_KNOCKDOWN, 3, 8, 0.0f, 30, kRed},
      {0, STATE_KNOCKDOWN, 45, 0, 9.0f, 34, kRed},  {0, STATE_KNOCKDOWN, 51, 0, 9.0f, 35, kRed},
      {0, STATE_KNOCKDOWN, 30, 0, 9.0f, 35, kRed},  {0, STATE_KNOCKDOWN, 66, 0, 9.0f, 33, kRed},
      {1, STATE_HIT_SLIDE, 15, 0, 0.0f, 14, kRed},  {1, STATE_KO_BURST, 60, 0, 9.0f, 22, kPale},
      {1, STATE_KO_BURST, 54, 0, 9.0f, 22, kPale},  {10, STATE_KNOCKDOWN, 0, 32, -5.0f, 26, kRed},
      {8, STATE_HIT_SLIDE, 15, 0, 0.0f, 19, kRed},  {8, STATE_KNOCKDOWN, 0, 0, 20.0f, 28, kPale},
  };
  g_SceneClock = 3;  // the hit slide tints on clocks divisible by 3
  for (const Case& c : cases) {
    SetDrawTint(255, 255, 255);
    BattleObject& p = Fighter(0, c.character, c.state, 0);
    p.timer = c.t;
    p.timer2 = c.t2;
    p.z = c.z;
    EXPECT_EQ(CellOf(p), c.cell) << "character " << c.character << " state " << c.state;
    if (c.state == STATE_HIT_SLIDE || c.t % 3 == 0) {
      EXPECT_EQ(CurrentTint(), c.tint);
    }
  }
  // Between the tinted frames the tint is left as it was.
  SetDrawTint(255, 255, 255);
  BattleObject& p = Fighter(0, 0, STATE_KNOCKDOWN, 0);
  p.timer = 4;
  CellOf(p);
  EXPECT_EQ(CurrentTint(), 0xFFFFFFu);
}

TEST_F(SpriteCellsTest, GhostsShowTheirLiveStatesAndOddStatesShowCell39) {
  Fighter(0, 1, STATE_GHOST_WALK, 64).timer = 12;
  const int32_t ghost = CellOf(Player(0));
  Fighter(0, 1, STATE_WALK, 64).timer = 12;
  EXPECT_EQ(ghost, CellOf(Player(0)));
  EXPECT_EQ(ghost, 5 + 40 * 2);
  const int32_t odd[] = {STATE_BOMB, 12, 19, 77};
  for (int32_t state : odd) EXPECT_EQ(CellOf(Fighter(0, 1, state, 160)), 39) << state;
  // Character 5's skill state has a walk picture of its own.
  Fighter(0, 5, STATE_SKILL, 0).timer = 16;
  EXPECT_EQ(CellOf(Player(0)), 5);
}

TEST_F(SpriteCellsTest, SpinsTurnTheRealPlayerAndKeepItsHeadingAnAngle) {
  // Character 0's variant 1 turns by 16 per drawn frame past its wind-up.
  BattleObject& p = Fighter(0, 0, STATE_ATTACK_STANDING, 250);
  Attacking(p, 1, 60, 30);
  CellOf(p);
  EXPECT_EQ(p.heading, 10) << "250 + 16 wraps to 10";
  for (int i = 0; i < 100; ++i) CellOf(p);
  EXPECT_EQ(p.heading, (10 + 1600) % 256);

  // Half-rate presentation doubles the step; the familiar's copy (flag 1)
  // and a freeze stop it.
  g_DisplayConfig.halfRatePresent = 1;
  p.heading = 0;
  CellOf(p);
  EXPECT_EQ(p.heading, 32);
  CellOf(p, 1);
  EXPECT_EQ(p.heading, 32);
  g_FreezeTimer = 5;
  CellOf(p);
  EXPECT_EQ(p.heading, 32);

  // Character 4's variant 3 turns the other way.
  g_FreezeTimer = 0;
  g_DisplayConfig.halfRatePresent = 0;
  BattleObject& q = Fighter(1, 4, STATE_ATTACK_STANDING, 8);
  Attacking(q, 3, 80, 40);
  CellOf(q);
  EXPECT_EQ(q.heading, 248);
  CellOf(q, 1);
  EXPECT_EQ(q.heading, 248);
}

TEST_F(SpriteCellsTest, ThrownCharacter4TurnsOnlyItsPictureRow) {
  BattleObject& p = Fighter(0, 4, STATE_KNOCKDOWN, 240);
  p.timer2 = 3;  // 240 + 48 = 288, the row of 32
  EXPECT_EQ(CellOf(p), 18 + 30 * 1);
  EXPECT_EQ(PickAnimCell(p, 1), 18 + 30 * 1) << "the real record as the familiar passes it";
  EXPECT_EQ(p.heading, 240) << "drawing must not turn a real record";
}

TEST_F(SpriteCellsTest, TheTrembleMovesOnlyTheDrawnCopy) {
  BattleObject& p = Fighter(0, 5, STATE_CHARGE, 0);
  g_ChargeFrames[0] = 7000;
  p.x = 200.0f;
  p.y = 150.0f;
  g_FreezeTimer = 10;  // the tremble goes on in a freeze

  SeedRandom(7);
  BattleObject copy = p;
  EXPECT_EQ(PickAnimCell(copy, 0), 6);
  const float dx = copy.x - p.x;
  const float dy = copy.y - p.y;
  EXPECT_TRUE(dx >= -1.0f && dx <= 1.0f && dy >= -1.0f && dy <= 1.0f);
  const int next = RandomInt(1000);

  // The cut-in passes the real record: it keeps its place, the two draws are
  // made all the same.
  SeedRandom(7);
  EXPECT_EQ(PickAnimCell(p, 0), 6);
  EXPECT_EQ(p.x, 200.0f);
  EXPECT_EQ(p.y, 150.0f);
  EXPECT_EQ(RandomInt(1000), next);
}

TEST_F(SpriteCellsTest, TheHopRisesAndLandsAtTheDrawingsPace) {
  struct Case {
    int32_t halfRate;
    int32_t callsToLand;
  };
  // vz -4 + 0.2 per call: back on the ground after 41 calls; 0.4: 21.
  const Case cases[] = {{0, 41}, {1, 21}};
  for (const Case& c : cases) {
    ResetBattle();
    g_DisplayConfig.halfRatePresent = c.halfRate;
    BattleObject& p = Fighter(0, 0, STATE_ATTACK_STANDING, 0);
    Attacking(p, 0, 70, 0);
    SelectAttackAnimation(p, 4);
    EXPECT_EQ(g_AttackAnimVariant[0], 2);
    EXPECT_EQ(p.z, -4.0f);
    EXPECT_EQ(p.vz, -4.0f);
    int calls = 0;
    while (p.z < 0.0f && calls < 100) {
      ++calls;
      CellOf(p);
      EXPECT_EQ(p.hitCooldown, 2);
      // A freeze holds it in the air.
      g_FreezeTimer = 1;
      const float z = p.z;
      CellOf(p);
      EXPECT_EQ(p.z, z);
      g_FreezeTimer = 0;
    }
    EXPECT_EQ(calls, c.callsToLand) << "half rate " << c.halfRate;
    EXPECT_EQ(p.vz, 0.0f);
  }
}

TEST_F(SpriteCellsTest, TheBackwardHopOfCharacter8) {
  BattleObject& p = Fighter(0, 8, STATE_ATTACK_STANDING, 0);
  Attacking(p, 0, 60, 0);
  SelectAttackAnimation(p, 2);
  EXPECT_EQ(g_AttackAnimVariant[0], 2);
  EXPECT_EQ(p.vx, -6.0f);
  EXPECT_EQ(p.z, -2.0f);
  p.vx = 0.0f;
  CellOf(p);
  EXPECT_EQ(p.vx, -6.0f) << "pushed back while in the air";
  EXPECT_FLOAT_EQ(p.vz, -1.65f);
}

class LungeTest : public SpriteCellsTest {
 protected:
  // Character 8 in slot 0 at (300, 200) lunging, timer t; enemies placed
  // by the tests.
  BattleObject& Lunger(int32_t t) {
    g_PlayerCount = 4;
    BattleObject& p = Fighter(0, 8, STATE_ATTACK_STANDING, 0);
    Attacking(p, 3, 100, 100 - t);
    p.x = 300.0f;
    p.y = 200.0f;
    for (int32_t s = 1; s < 4; ++s) {
      Fighter(s, 1, STATE_IDLE, 0);
      Player(s).x = 600.0f;
      Player(s).y = 20.0f + 100.0f * s;
    }
    return p;
  }
};

TEST_F(LungeTest, TurnsAtRandomDashesThenFacesTheNearestEnemy) {
  SeedRandom(3);
  const int turn = RandomInt(1);
  SeedRandom(3);
  BattleObject& p = Lunger(80);
  CellOf(p);
  EXPECT_EQ(p.heading, turn == 0 ? 32 : 224);

  p.heading = 0;
  p.timer = 75;
  CellOf(p);
  EXPECT_EQ(p.vx, 12.0f);
  EXPECT_EQ(p.hitCooldown, -2);

  // Slot 1 stands right of the lunger and slightly up; slot 2 further off.
  Player(1).x = 340.0f;
  Player(1).y = 170.0f;
  p.timer = 72;
  CellOf(p);
  EXPECT_FLOAT_EQ(p.vx, 2.4f);
  EXPECT_EQ(p.heading, (257 - GetAngleBetween(300, 200, 340, 170)) & 255);
}

TEST_F(LungeTest, TheNearestEnemyIsAliveAndNotATeamMate) {
  struct Case {
    const char* name;
    int32_t teamMode;
    int32_t knockedOutSlot;
    int32_t expectedSlot;  // -1: keeps the copy's heading
  };
  const Case cases[] = {
      {"free-for-all", 0, -1, 1},
      {"the nearest is knocked out", 0, 1, 2},
      {"team battle, the nearest a mate", 1, -1, 2},
      {"nobody left", 1, 2, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetBattle();
    BattleObject& p = Lunger(72);
    p.heading = 40;
    g_TeamMode = c.teamMode;
    const int32_t teams[] = {0, 0, 1, 0};
    for (int32_t s = 0; s < 4; ++s) g_Team[s] = teams[s];
    Player(1).x = 320.0f;
    Player(2).x = 390.0f;
    Player(3).state = STATE_GHOST_IDLE;
    if (c.knockedOutSlot >= 0) Player(c.knockedOutSlot).state = STATE_KO_BURST;
    BattleObject copy = p;
    PickAnimCell(copy, 0);
    if (c.expectedSlot < 0) {
      EXPECT_EQ(p.heading, 40);
    } else {
      const BattleObject& e = Player(c.expectedSlot);
      EXPECT_EQ(p.heading, (257 - GetAngleBetween(300, 200, static_cast<int32_t>(e.x),
                                                  static_cast<int32_t>(e.y))) &
                               255);
    }
  }
}

TEST_F(SpriteCellsTest, SpellCardsAndTheirFrameTables) {
  struct Case {
    int16_t character;
    int32_t spellVariant;
    int32_t t;
    float z;
    int32_t cell;
  };
  const Case cases[] = {
      {5, 0, 9999, 0.0f, 240}, {5, 0, 400, 0.0f, 320}, {5, 0, 394, 0.0f, 321},
      {5, 0, 0, 0.0f, 336},    {5, 0, 340, 0.0f, 325}, {6, 0, 300, 0.0f, 0},
      {3, 1, 310, 0.0f, 0},    {3, 1, 303, 0.0f, 321}, {3, 1, 244, 0.0f, 322},
      {3, 1, 140, 0.0f, 320},  {3, 1, 50, 0.0f, 0},    {3, 1, 200, -4.0f, 323},
      {3, 1, 10, -4.0f, 329},  {8, 0, 250, 0.0f, 257}, {8, 0, 96, 0.0f, 265},
      {8, 1, 300, 0.0f, 256},  {0, 0, 124, 0.0f, 39},  {2, 1, 95, 0.0f, 23},
  };
  for (const Case& c : cases) {
    BattleObject& p = Fighter(0, c.character, STATE_SPELL_CARD, 0);
    g_SpellVariant[0] = c.spellVariant;
    p.timer = c.t;
    p.z = c.z;
    EXPECT_EQ(CellOf(p), c.cell) << "character " << c.character << " spell " << c.spellVariant
                                 << " t " << c.t;
  }
}

}  // namespace
