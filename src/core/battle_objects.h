// The battle's shared data: the one record type of players, familiars,
// shots, arena hazards and draw-list entries; the pools that hold them; the
// per-slot arrays beside the players; the round and match state; and the
// per-player statistics the result screens read. All static, zero at start.
#pragma once

#include <cstdint>

constexpr int PLAYER_SLOTS = 4;
constexpr int HAZARD_ATTACK_SLOT = 4;
constexpr int STAT_SLOTS = 5;  // the players, then what the arena hazards score
constexpr int FAMILIAR_CAPACITY = 4;
constexpr int SHOT_CAPACITY = 256;
constexpr int ARENA_HAZARD_CAPACITY = 16;
constexpr int TRAIL_LENGTH = 5;
constexpr int KO_PARTICLES = 32;

constexpr int16_t OWNER_ID_ARENA_HAZARD = 51;
constexpr int32_t START_HP = 350;
constexpr float GAUGE_MAX = 700.0f;
constexpr float SPELL_STOCK_MAX = 200.0f;
constexpr float SPELL_CARD_COST = 100.0f;
constexpr int32_t POWER_UP_FRAMES = 1000;
// The round intro's frames: attacks are taken above this round clock, and
// below 0 between rounds.
constexpr int32_t ROUND_INTRO_FRAMES = 280;
constexpr int32_t ROUND_END_FRAMES = 120;
constexpr int32_t ROUND_GAP_FRAMES = -100;
constexpr int32_t KO_FREEZE_FRAMES = 60;

// The player's `state`. A player counts as knocked out from STATE_KO_BURST on.
enum ActionState : int32_t {
  STATE_IDLE = 0,
  STATE_WALK = 1,
  STATE_ATTACK_STANDING = 2,
  STATE_ATTACK_MOVING = 3,
  STATE_ATTACK_FOLLOW_THROUGH = 4,
  STATE_SKILL = 5,
  STATE_BOMB = 6,
  STATE_BOMB_HIT = 7,
  STATE_CHARGE = 8,
  STATE_SPELL_CARD = 9,
  STATE_HIT_SLIDE = 10,
  STATE_KNOCKDOWN = 11,
  STATE_KO_BURST = 13,
  STATE_GHOST_IDLE = 14,
  STATE_GHOST_WALK = 15,
  STATE_GHOST_ATTACK_STANDING = 16,
  STATE_GHOST_ATTACK_MOVING = 17,
  STATE_GHOST_ATTACK_FOLLOW_THROUGH = 18,
};

// The ghost states are the live states 0-4 moved up by this much.
constexpr int32_t GHOST_STATE_OFFSET = 14;

struct BattleObject {
  int16_t characterId;
  float x, y, z;
  float vx, vy, vz;
  float trailX[TRAIL_LENGTH], trailY[TRAIL_LENGTH], trailZ[TRAIL_LENGTH];
  float speed;
  int16_t hitCooldown;
  uint8_t holdFlag;
  uint8_t noMoveFlag;
  int32_t timer;
  int32_t timer2;
  float gauge;
  int32_t hp;
  float knockdownMeter;
  int32_t state;
  int32_t heading;
  int32_t knockAngle;
  int32_t attackNumber;
  int16_t recovery;
  int16_t drawClass;
  int16_t slot;
};

inline bool IsKnockedOut(const BattleObject& player) {
  return player.state >= STATE_KO_BURST;
}

// A shot's or player's slot names a player only from 0 to 3; slot 4 is the
// arena hazards', which have no player record or per-player arrays.
inline bool IsPlayerSlot(int slot) {
  return slot >= 0 && slot < PLAYER_SLOTS;
}

// Pools.
extern BattleObject g_Players[PLAYER_SLOTS];
extern BattleObject g_Familiars[FAMILIAR_CAPACITY];
extern BattleObject g_Shots[SHOT_CAPACITY];
extern BattleObject g_ArenaHazards[ARENA_HAZARD_CAPACITY];

// Per-slot arrays.
extern int32_t g_InvulnTimer[PLAYER_SLOTS];
extern int32_t g_HitStun[PLAYER_SLOTS];
extern int32_t g_RegenBlock[PLAYER_SLOTS];
extern float g_SpellStock[PLAYER_SLOTS];
extern int16_t g_PrevSpellStock[PLAYER_SLOTS];
extern int32_t g_PowerUpFrames[PLAYER_SLOTS];
extern int32_t g_SpellVariant[PLAYER_SLOTS];
extern int32_t g_SpellBar[PLAYER_SLOTS];
extern int32_t g_SpellBarMax[PLAYER_SLOTS];
extern int32_t g_ChargeFrames[PLAYER_SLOTS];
extern int16_t g_CurrentAttack[PLAYER_SLOTS];
extern int16_t g_AttackReleaseCount[PLAYER_SLOTS];
extern uint8_t g_LowLifeLatch[PLAYER_SLOTS];
extern uint8_t g_SkipMapCollision[PLAYER_SLOTS];
extern uint8_t g_AttachedShotFlag[PLAYER_SLOTS];
extern int32_t g_AttachedShotIndex[PLAYER_SLOTS];
extern uint8_t g_WallHitDone[PLAYER_SLOTS];
extern int32_t g_RoundWins[PLAYER_SLOTS];
extern int32_t g_RoundStartWins[PLAYER_SLOTS];
extern int32_t g_SpecialItemLevel[PLAYER_SLOTS];
extern int16_t g_AttackAnimVariant[PLAYER_SLOTS];
extern float g_KoParticleX[PLAYER_SLOTS][KO_PARTICLES];
extern float g_KoParticleY[PLAYER_SLOTS][KO_PARTICLES];
extern float g_KoParticleVx[PLAYER_SLOTS][KO_PARTICLES];
extern float g_KoParticleVy[PLAYER_SLOTS][KO_PARTICLES];
extern int32_t g_AppearCounter[PLAYER_SLOTS];
extern int32_t g_CpuTarget[PLAYER_SLOTS];
extern int32_t g_CpuMode[PLAYER_SLOTS];
extern int32_t g_CpuModeTimer[PLAYER_SLOTS];

// The slot's power-up runs; the hazards' slot has none.
inline bool InPowerUp(int slot) {
  return IsPlayerSlot(slot) && g_PowerUpFrames[slot] > 0;
}

// Round and match state.
extern int32_t g_RoundClock;
extern int32_t g_RoundEndTimer;
extern int32_t g_CutInTimer;
extern int32_t g_CutInAttacker;
extern int32_t g_CutInVictim;
extern int32_t g_TimeLeft;
extern int32_t g_MatchWinner;
extern int32_t g_RoundNumber;
extern int32_t g_ScreenShake;
extern int32_t g_FlashTimer;
extern int32_t g_FlashLength;
extern uint8_t g_SpellDarkening;
extern int32_t g_StoryPhase;
extern int32_t g_StoryFade;
extern int32_t g_ContinueScreen;
extern int32_t g_ContinueCursor;
// 1 once this round's result has been given, by a knock-out or a time-out;
// cleared by the round start. A round has one result.
extern uint8_t g_RoundResultGiven;

// Attacks and movement skills are taken once the round intro is over, and
// between rounds.
inline bool RoundIntroOver() {
  return g_RoundClock > ROUND_INTRO_FRAMES || g_RoundClock < 0;
}

// As the game leaves a battle, or a story stage's sequence begins: the scene
// clock, the round clock and its end countdown, the freeze and the story fade
// back to 0, and the story phase at storyPhase (1 starts the sequence).
void ResetBattleClocks(int32_t storyPhase);

// Statistics per owner slot; entry 4 collects the arena hazards' shots.
extern int32_t g_Score[STAT_SLOTS];
extern int32_t g_DamageDealt[STAT_SLOTS];
extern int32_t g_ShotsFired[STAT_SLOTS];
extern int32_t g_ShotsHit[STAT_SLOTS];
extern int32_t g_KnockOuts[STAT_SLOTS];
extern int32_t g_BlocksBroken[STAT_SLOTS];
extern int32_t g_MatchesWon[STAT_SLOTS];
extern int32_t g_ItemsCollected[STAT_SLOTS];

// A slot with statistics: the players' and the arena hazards'.
inline bool IsStatSlot(int slot) {
  return slot >= 0 && slot < STAT_SLOTS;
}

// Everything above back to its start value of zero: the records, the per-slot
// arrays, the round and match state and the statistics.
void ResetBattleObjects();
