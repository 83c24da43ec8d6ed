/*
 * Defines the storage for the battle's shared data and its two resets. ResetBattleObjects sets
 * every pool, per-slot array, round and match variable and statistic to zero. ResetBattleClocks
 * touches only the clocks and the story fields, so records, wins and statistics survive it. It
 * also clears g_SceneClock and g_FreezeTimer, which are declared elsewhere and which
 * ResetBattleObjects does not touch.
 */
#include "core/battle_objects.h"

#include <cstring>

#include "core/loop_state.h"

BattleObject g_Players[PLAYER_SLOTS];
BattleObject g_Familiars[FAMILIAR_CAPACITY];
BattleObject g_Shots[SHOT_CAPACITY];
BattleObject g_ArenaHazards[ARENA_HAZARD_CAPACITY];

int32_t g_InvulnTimer[PLAYER_SLOTS];
int32_t g_HitStun[PLAYER_SLOTS];
int32_t g_RegenBlock[PLAYER_SLOTS];
float g_SpellStock[PLAYER_SLOTS];
int16_t g_PrevSpellStock[PLAYER_SLOTS];
int32_t g_PowerUpFrames[PLAYER_SLOTS];
int32_t g_SpellVariant[PLAYER_SLOTS];
int32_t g_SpellBar[PLAYER_SLOTS];
int32_t g_SpellBarMax[PLAYER_SLOTS];
int32_t g_ChargeFrames[PLAYER_SLOTS];
int16_t g_CurrentAttack[PLAYER_SLOTS];
int16_t g_AttackReleaseCount[PLAYER_SLOTS];
uint8_t g_LowLifeLatch[PLAYER_SLOTS];
uint8_t g_SkipMapCollision[PLAYER_SLOTS];
uint8_t g_AttachedShotFlag[PLAYER_SLOTS];
int32_t g_AttachedShotIndex[PLAYER_SLOTS];
uint8_t g_WallHitDone[PLAYER_SLOTS];
int32_t g_RoundWins[PLAYER_SLOTS];
int32_t g_RoundStartWins[PLAYER_SLOTS];
int32_t g_SpecialItemLevel[PLAYER_SLOTS];
int16_t g_AttackAnimVariant[PLAYER_SLOTS];
float g_KoParticleX[PLAYER_SLOTS][KO_PARTICLES];
float g_KoParticleY[PLAYER_SLOTS][KO_PARTICLES];
float g_KoParticleVx[PLAYER_SLOTS][KO_PARTICLES];
float g_KoParticleVy[PLAYER_SLOTS][KO_PARTICLES];
int32_t g_AppearCounter[PLAYER_SLOTS];
int32_t g_CpuTarget[PLAYER_SLOTS];
int32_t g_CpuMode[PLAYER_SLOTS];
int32_t g_CpuModeTimer[PLAYER_SLOTS];

int32_t g_RoundClock;
int32_t g_RoundEndTimer;
int32_t g_CutInTimer;
int32_t g_CutInAttacker;
int32_t g_CutInVictim;
int32_t g_TimeLeft;
int32_t g_MatchWinner;
int32_t g_RoundNumber;
int32_t g_ScreenShake;
int32_t g_FlashTimer;
int32_t g_FlashLength;
uint8_t g_SpellDarkening;
int32_t g_StoryPhase;
int32_t g_StoryFade;
int32_t g_ContinueScreen;
int32_t g_ContinueCursor;
uint8_t g_RoundResultGiven;

int32_t g_Score[STAT_SLOTS];
int32_t g_DamageDealt[STAT_SLOTS];
int32_t g_ShotsFired[STAT_SLOTS];
int32_t g_ShotsHit[STAT_SLOTS];
int32_t g_KnockOuts[STAT_SLOTS];
int32_t g_BlocksBroken[STAT_SLOTS];
int32_t g_MatchesWon[STAT_SLOTS];
int32_t g_ItemsCollected[STAT_SLOTS];

namespace {

// Takes the object by reference, so sizeof covers a whole array, two-dimensional ones included. In
// a BattleObject, floats of all-zero bits read as 0.0f.
template <typename T>
void Zero(T& object) {
  std::memset(&object, 0, sizeof object);
}

}  // namespace

// Leaves g_SceneClock and g_FreezeTimer untouched; only ResetBattleClocks clears those.
void ResetBattleObjects() {
  Zero(g_Players);
  Zero(g_Familiars);
  Zero(g_Shots);
  Zero(g_ArenaHazards);

  Zero(g_InvulnTimer);
  Zero(g_HitStun);
  Zero(g_RegenBlock);
  Zero(g_SpellStock);
  Zero(g_PrevSpellStock);
  Zero(g_PowerUpFrames);
  Zero(g_SpellVariant);
  Zero(g_SpellBar);
  Zero(g_SpellBarMax);
  Zero(g_ChargeFrames);
  Zero(g_CurrentAttack);
  Zero(g_AttackReleaseCount);
  Zero(g_LowLifeLatch);
  Zero(g_SkipMapCollision);
  Zero(g_AttachedShotFlag);
  Zero(g_AttachedShotIndex);
  Zero(g_WallHitDone);
  Zero(g_RoundWins);
  Zero(g_RoundStartWins);
  Zero(g_SpecialItemLevel);
  Zero(g_AttackAnimVariant);
  Zero(g_KoParticleX);
  Zero(g_KoParticleY);
  Zero(g_KoParticleVx);
  Zero(g_KoParticleVy);
  Zero(g_AppearCounter);
  Zero(g_CpuTarget);
  Zero(g_CpuMode);
  Zero(g_CpuModeTimer);

  g_RoundClock = 0;
  g_RoundEndTimer = 0;
  g_CutInTimer = 0;
  g_CutInAttacker = 0;
  g_CutInVictim = 0;
  g_TimeLeft = 0;
  g_MatchWinner = 0;
  g_RoundNumber = 0;
  g_ScreenShake = 0;
  g_FlashTimer = 0;
  g_FlashLength = 0;
  g_SpellDarkening = 0;
  g_StoryPhase = 0;
  g_StoryFade = 0;
  g_ContinueScreen = 0;
  g_ContinueCursor = 0;
  g_RoundResultGiven = 0;

  // Includes entry 4, the arena hazards' totals, so their score and damage are cleared as well.
  Zero(g_Score);
  Zero(g_DamageDealt);
  Zero(g_ShotsFired);
  Zero(g_ShotsHit);
  Zero(g_KnockOuts);
  Zero(g_BlocksBroken);
  Zero(g_MatchesWon);
  Zero(g_ItemsCollected);
}

// The round number, round wins, records and statistics are kept; only the timing state and the
// story phase change.
void ResetBattleClocks(int32_t storyPhase) {
  g_SceneClock = 0;
  g_RoundClock = 0;
  g_RoundEndTimer = 0;
  g_FreezeTimer = 0;
  g_StoryFade = 0;
  g_StoryPhase = storyPhase;
}
