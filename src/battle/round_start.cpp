/*
 * Resets the battle for a new round. RunRoundStart calls InitPlayerForRound for every slot in
 * order, whatever the player count, and each call resets that slot's arrays, its player record,
 * its spell stock and then its familiar, which copies the freshly placed player position. The call
 * for the last slot also resets the round once: the shared pools and timers are cleared, the arena
 * map is read, and in story mode the stage's start positions are set after the corners.
 */
#include "battle/round_start.h"

#include <cstring>

#include "battle/arena_hazards.h"
#include "battle/arena_map.h"
#include "battle/effects.h"
#include "battle/items.h"
#include "core/angles.h"
#include "core/loop_state.h"
#include "core/selection_state.h"
#include "core/story_stages.h"
#include "core/story_state.h"

namespace {

constexpr int32_t START_HEADING = HEADING_DOWN;
constexpr float FAMILIAR_HEIGHT = 48.0f;

// Arena id to the map file it loads.
constexpr const char* ARENA_MAP_FILES[] = {
    "Resource\\Mpd\\00.mpd", "Resource\\Mpd\\00.mpd", "Resource\\Mpd\\01.mpd",
    "Resource\\Mpd\\01.mpd", "Resource\\Mpd\\02.mpd", "Resource\\Mpd\\03.mpd",
    "Resource\\Mpd\\04.mpd", "Resource\\Mpd\\05.mpd",
};
// Keeps the map table as long as ARENA_COUNT, so the range check in LoadArena covers every index
// it reads.
static_assert(sizeof ARENA_MAP_FILES / sizeof ARENA_MAP_FILES[0] == ARENA_COUNT);

void ResetSlotArrays(int32_t s) {
  g_InvulnTimer[s] = 0;
  // The wins are kept as they stood when this round began.
  g_RoundStartWins[s] = g_RoundWins[s];
  g_SkipMapCollision[s] = 0;
  g_LowLifeLatch[s] = 0;
  g_ChargeFrames[s] = 0;
  g_SpellBar[s] = 0;
  g_PowerUpFrames[s] = 0;
  g_HitStun[s] = 0;
  g_AttachedShotFlag[s] = 0;
  g_AttackReleaseCount[s] = 0;
}

void ResetPlayerRecord(BattleObject& player, int32_t s) {
  player.hp = START_HP;
  player.gauge = GAUGE_MAX;
  player.knockdownMeter = 0.0f;
  player.hitCooldown = 0;
  player.z = 0.0f;
  player.vx = 0.0f;
  player.vy = 0.0f;
  player.vz = 0.0f;
  player.heading = START_HEADING;
  player.attackNumber = 0;
  player.timer = 0;
  player.timer2 = 0;
  player.recovery = 0;
  player.noMoveFlag = 0;
  player.state = STATE_IDLE;
  player.slot = static_cast<int16_t>(s);
  // The four corners: slot 0 at (96, 96), slot 1 at (544, 96), slot 2 at (96, 442), slot 3 at
  // (544, 442).
  player.x = static_cast<float>(96 + 448 * (s % 2));
  player.y = static_cast<float>(96 + 346 * (s / 2));
}

// The stock is 100 per handicap step, so handicap 2 starts at 200; the items collected drop to
// three quarters, so 10 becomes 7.
void ResetSpellStock(int32_t s) {
  g_SpellStock[s] = 100.0f * static_cast<float>(g_HandicapSpellStock[s]);
  g_PrevSpellStock[s] = static_cast<int16_t>(static_cast<int32_t>(g_SpellStock[s]));
  // Three quarters, truncated toward zero, without losing the low digits of
  // a large count to float rounding.
  g_ItemsCollected[s] = static_cast<int32_t>(static_cast<int64_t>(g_ItemsCollected[s]) * 3 / 4);
}

void ResetFamiliar(const BattleObject& player, int32_t s) {
  BattleObject& familiar = g_Familiars[s];
  familiar.slot = static_cast<int16_t>(s);
  familiar.x = player.x;
  familiar.y = player.y - FAMILIAR_HEIGHT;
  familiar.vx = 0.0f;
  familiar.vy = 0.0f;
  // Character 4's familiar starts in state 1; every other starts in state 0.
  familiar.state = player.characterId == 4 ? 1 : 0;
}

void ClearRoundPools() {
  std::memset(g_Shots, 0, sizeof g_Shots);
  std::memset(g_ArenaHazards, 0, sizeof g_ArenaHazards);
  std::memset(g_Items, 0, sizeof g_Items);
  std::memset(g_ItemState, 0, sizeof g_ItemState);
  std::memset(g_Effects, 0, sizeof g_Effects);
  std::memset(g_EffectInUse, 0, sizeof g_EffectInUse);
  std::memset(g_BlockDamage, 0, sizeof g_BlockDamage);
  std::memset(g_BlockBreakTimer, 0, sizeof g_BlockBreakTimer);
}

void ClearRoundTimers() {
  g_FreezeTimer = 0;
  g_SpellDarkening = 0;
  g_ContinueScreen = 0;
  g_ContinueCursor = 0;
  // A cut-in cut short in the last round must not resume in this one.
  g_CutInTimer = 0;
  g_RoundResultGiven = 0;
}

void LoadArena() {
  // An arena id out of range reads no map and spawns no hazard.
  if (g_ArenaId < 0 || g_ArenaId >= ARENA_COUNT) return;
  ReadMapFile(ARENA_MAP_FILES[g_ArenaId]);
  if (g_ArenaId == 2 || g_ArenaId == 3) SpawnArenaHazard();
}

void ResetRound() {
  // The pools are cleared before the arena loads, so the hazard spawned for arenas 2 and 3 is not
  // wiped by the clear.
  ClearRoundPools();
  ClearRoundTimers();
  LoadArena();
  if (g_StoryMode > 0) SetStoryStartPositions(g_StoryStage);
}

}  // namespace

void InitPlayerForRound(BattleObject& player, int32_t slot) {
  if (!IsPlayerSlot(slot)) return;
  ResetSlotArrays(slot);
  ResetPlayerRecord(player, slot);
  ResetSpellStock(slot);
  ResetFamiliar(player, slot);
  // Only the last slot's call resets the round, so a call for any other slot alone leaves the
  // pools, timers and map as they are.
  if (slot == PLAYER_SLOTS - 1) ResetRound();
}

void RunRoundStart() {
  for (int32_t s = 0; s < PLAYER_SLOTS; ++s) InitPlayerForRound(g_Players[s], s);
}
