/*
 * Checks what a round start resets and what it keeps, and checks the full battle reset.
 * RunRoundStart returns every slot to its corner with full hit points and gauge. It clears the
 * per-round pools and timers, but leaves the character, the settings and the match-wide counters
 * alone. InitPlayerForRound clears the shared round state only when it reaches the last slot, and
 * it ignores slot numbers outside the pool. ResetBattleObjects zeroes every battle record,
 * including the last entry of each array.
 */
#include "battle/round_start.h"

#include <gtest/gtest.h>

#include "battle/arena_map.h"
#include "battle/battle_fixture.h"
#include "battle/effects.h"
#include "battle/items.h"
#include "core/loop_state.h"
#include "core/selection_state.h"

namespace {

using RoundStartTest = BattleTest;

// Every slot's record dirtied the way a round leaves it.
void DirtySlot(int32_t s) {
  // Every field gets a nonzero value unlike its reset value, so each check can tell a reset from a
  // field that was left alone.
  BattleObject& p = g_Players[s];
  p.hp = -20;
  p.gauge = 13.0f;
  p.knockdownMeter = 44.0f;
  p.hitCooldown = -2;
  p.z = -7.0f;
  p.vx = p.vy = p.vz = 3.0f;
  p.heading = 17;
  p.attackNumber = 5;
  p.timer = 8888;
  p.timer2 = 9;
  p.recovery = 12;
  p.noMoveFlag = 1;
  p.state = STATE_GHOST_WALK;
  p.slot = 3;
  p.x = p.y = 300.0f;
  p.holdFlag = 1;
  p.speed = 11.5f;
  p.knockAngle = 99;
  p.trailX[2] = 123.0f;
  g_InvulnTimer[s] = 100;
  g_SkipMapCollision[s] = 1;
  g_LowLifeLatch[s] = 1;
  g_ChargeFrames[s] = 6666;
  g_SpellBar[s] = 4000;
  g_PowerUpFrames[s] = 300;
  g_HitStun[s] = 5;
  g_AttachedShotFlag[s] = 1;
  g_AttackReleaseCount[s] = 3;
  g_RoundWins[s] = 2;
  g_RegenBlock[s] = 40;
  g_SpellBarMax[s] = 10000;
  g_WallHitDone[s] = 1;
}

TEST_F(RoundStartTest, EverySlotGoesBackToItsCornerWithFullHitPointsAndGauge) {
  struct Corner {
    int32_t slot;
    float x, y;
  };
  // Slots 0 and 1 take the top corners and slots 2 and 3 the bottom ones, at x 96 or 544 and y 96
  // or 442.
  const Corner corners[] = {{0, 96, 96}, {1, 544, 96}, {2, 96, 442}, {3, 544, 442}};
  g_PlayerCount = 2;  // slots out of play are reset all the same
  for (const Corner& c : corners) {
    DirtySlot(c.slot);
    // Characters 1 to 4 differ by slot, so a kept characterId can be matched to its own slot.
    g_Players[c.slot].characterId = static_cast<int16_t>(c.slot + 1);
  }

  RunRoundStart();

  for (const Corner& c : corners) {
    SCOPED_TRACE(c.slot);
    const BattleObject& p = g_Players[c.slot];
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
    EXPECT_EQ(p.hp, START_HP);
    EXPECT_EQ(p.gauge, GAUGE_MAX);
    EXPECT_EQ(p.state, STATE_IDLE);
    EXPECT_EQ(p.heading, 192);
    EXPECT_EQ(p.slot, c.slot);
    EXPECT_EQ(p.knockdownMeter, 0.0f);
    EXPECT_EQ(p.hitCooldown, 0);
    EXPECT_EQ(p.z, 0.0f);
    EXPECT_EQ(p.vx, 0.0f);
    EXPECT_EQ(p.vy, 0.0f);
    EXPECT_EQ(p.vz, 0.0f);
    EXPECT_EQ(p.attackNumber, 0);
    EXPECT_EQ(p.timer, 0);
    EXPECT_EQ(p.timer2, 0);
    EXPECT_EQ(p.recovery, 0);
    EXPECT_EQ(p.noMoveFlag, 0);
    EXPECT_EQ(g_InvulnTimer[c.slot], 0);
    EXPECT_EQ(g_SkipMapCollision[c.slot], 0);
    EXPECT_EQ(g_LowLifeLatch[c.slot], 0);
    EXPECT_EQ(g_ChargeFrames[c.slot], 0);
    EXPECT_EQ(g_SpellBar[c.slot], 0);
    EXPECT_EQ(g_PowerUpFrames[c.slot], 0);
    EXPECT_EQ(g_HitStun[c.slot], 0);
    EXPECT_EQ(g_AttachedShotFlag[c.slot], 0);
    EXPECT_EQ(g_AttackReleaseCount[c.slot], 0);
    // The win count set at round start copies g_RoundWins, which is 2 for every slot here.
    EXPECT_EQ(g_RoundStartWins[c.slot], 2);
    // What the round start leaves alone.
    EXPECT_EQ(p.characterId, c.slot + 1);
    EXPECT_EQ(p.holdFlag, 1);
    EXPECT_EQ(p.speed, 11.5f);
    EXPECT_EQ(p.knockAngle, 99);
    EXPECT_EQ(p.trailX[2], 123.0f);
    EXPECT_EQ(g_RoundWins[c.slot], 2);
    EXPECT_EQ(g_RegenBlock[c.slot], 40);
    EXPECT_EQ(g_SpellBarMax[c.slot], 10000);
    EXPECT_EQ(g_WallHitDone[c.slot], 1);
  }
}

TEST_F(RoundStartTest, SpellStockFollowsTheHandicapAndItemPointsKeepThreeQuarters) {
  struct Case {
    int32_t handicap;
    float stock;
    int32_t items;
    int32_t itemsAfter;
  };
  // Stock is 100 per handicap step. Items keep three quarters, rounded down: 7 gives 5 (5.25), 3
  // gives 2 (2.25) and 1000 gives 750.
  const Case cases[] = {{0, 0, 7, 5}, {1, 100, 0, 0}, {2, 200, 1000, 750}, {1, 100, 3, 2}};
  for (int32_t s = 0; s < PLAYER_SLOTS; ++s) {
    g_HandicapSpellStock[s] = cases[s].handicap;
    g_ItemsCollected[s] = cases[s].items;
    g_SpellStock[s] = 55.0f;
  }

  RunRoundStart();

  for (int32_t s = 0; s < PLAYER_SLOTS; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(g_SpellStock[s], cases[s].stock);
    // The previous stock is recorded as the same amount in int16_t.
    EXPECT_EQ(g_PrevSpellStock[s], static_cast<int16_t>(cases[s].stock));
    EXPECT_EQ(g_ItemsCollected[s], cases[s].itemsAfter);
  }
}

TEST_F(RoundStartTest, OnlyCharacterFourTakesItsFamiliarAlong) {
  g_Players[0].characterId = 4;
  g_Players[1].characterId = 3;
  g_Familiars[1].state = 2;
  g_Familiars[0].timer = 77;

  // Character 4's familiar is placed at 96,48, which is 48 above slot 0's corner. Its state
  // becomes 1 and its timer is kept, while slot 1's familiar goes to state 0. Both familiars take
  // their slot numbers.
  RunRoundStart();

  EXPECT_EQ(g_Familiars[0].state, 1);
  EXPECT_EQ(g_Familiars[0].x, 96.0f);
  EXPECT_EQ(g_Familiars[0].y, 48.0f);
  EXPECT_EQ(g_Familiars[0].slot, 0);
  EXPECT_EQ(g_Familiars[0].timer, 77);
  EXPECT_EQ(g_Familiars[1].state, 0);
  EXPECT_EQ(g_Familiars[1].slot, 1);
}

TEST_F(RoundStartTest, EverythingOfOneRoundIsClearedAndTheMatchStateKept) {
  // The last index of each pool is dirtied, so a clear that stops one entry short would show up.
  g_Shots[255].state = 1;
  g_ArenaHazards[3].state = 2;
  g_ItemState[127] = 2;
  g_Items[5].kind = 11;
  g_EffectInUse[511] = 1;
  g_Effects[0].kind = 40;
  g_BlockDamage[299] = 50;
  g_BlockBreakTimer[0] = 96;
  g_FreezeTimer = 40;
  g_SpellDarkening = 1;
  g_ContinueScreen = 1;
  g_ContinueCursor = 1;
  g_CutInTimer = 150;
  g_RoundResultGiven = 1;
  g_RoundClock = 0;
  g_RoundEndTimer = 3;
  g_MatchWinner = 2;
  g_TimeLeft = 1234;

  RunRoundStart();

  EXPECT_EQ(g_Shots[255].state, 0);
  EXPECT_EQ(g_ArenaHazards[3].state, 0);
  EXPECT_EQ(g_ItemState[127], 0);
  EXPECT_EQ(g_Items[5].kind, 0);
  EXPECT_EQ(g_EffectInUse[511], 0);
  EXPECT_EQ(g_Effects[0].kind, 0);
  EXPECT_EQ(g_BlockDamage[299], 0);
  EXPECT_EQ(g_BlockBreakTimer[0], 0);
  EXPECT_EQ(g_FreezeTimer, 0);
  EXPECT_EQ(g_SpellDarkening, 0);
  EXPECT_EQ(g_ContinueScreen, 0);
  EXPECT_EQ(g_ContinueCursor, 0);
  EXPECT_EQ(g_CutInTimer, 0);
  EXPECT_EQ(g_RoundResultGiven, 0);
  EXPECT_EQ(g_RoundClock, 0);
  // The round-end timer, the winner and the time left belong to the match, and they stay as set.
  EXPECT_EQ(g_RoundEndTimer, 3);
  EXPECT_EQ(g_MatchWinner, 2);
  EXPECT_EQ(g_TimeLeft, 1234);
}

TEST_F(RoundStartTest, OnlyTheLastSlotResetsTheRoundAndSlotsOutsideThePoolAreRefused) {
  g_Shots[0].state = 1;
  // Slots 0 to 2 reset their players but leave the shot pool untouched.
  for (int32_t s = 0; s < PLAYER_SLOTS - 1; ++s) InitPlayerForRound(g_Players[s], s);
  EXPECT_EQ(g_Shots[0].state, 1);

  BattleObject stray{};
  // Slots 4 and -1 are refused, so the zeroed object keeps hp 0 and the pool is not cleared.
  InitPlayerForRound(stray, 4);
  InitPlayerForRound(stray, -1);
  EXPECT_EQ(stray.hp, 0);
  EXPECT_EQ(g_Shots[0].state, 1);

  // The last slot also clears the round-wide pools.
  InitPlayerForRound(g_Players[3], 3);
  EXPECT_EQ(g_Shots[0].state, 0);
}

// ResetBattleObjects reaches the match-wide counters as well, such as matches won, the round
// number and the continue cursor.
TEST_F(RoundStartTest, OneResetReturnsEveryBattleRecordToZero) {
  g_Players[3].trailZ[4] = 1.0f;
  g_Familiars[2].state = 2;
  g_Shots[255].slot = 3;
  g_ArenaHazards[15].hp = 9;
  g_KoParticleVy[3][31] = 2.0f;
  g_CpuModeTimer[3] = 4;
  g_MatchesWon[4] = 5;
  g_RoundResultGiven = 1;
  g_ContinueCursor = 1;
  g_RoundNumber = 6;

  ResetBattleObjects();

  EXPECT_EQ(g_Players[3].trailZ[4], 0.0f);
  EXPECT_EQ(g_Familiars[2].state, 0);
  EXPECT_EQ(g_Shots[255].slot, 0);
  EXPECT_EQ(g_ArenaHazards[15].hp, 0);
  EXPECT_EQ(g_KoParticleVy[3][31], 0.0f);
  EXPECT_EQ(g_CpuModeTimer[3], 0);
  EXPECT_EQ(g_MatchesWon[4], 0);
  EXPECT_EQ(g_RoundResultGiven, 0);
  EXPECT_EQ(g_ContinueCursor, 0);
  EXPECT_EQ(g_RoundNumber, 0);
}

}  // namespace
