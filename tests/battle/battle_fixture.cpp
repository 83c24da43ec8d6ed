/*
 * Brings every battle module, the selection and the shell back to one fixed start, so each test,
 * or each case in a table, begins from the same battle. ResetBattle clears the battle objects,
 * shot hit data, items, effects and arena blocks, then the selection and the shell. StartFight
 * sets the player count, runs the round start and then fixes the clocks. Fighter chains both and
 * gives slot 0 a character and that character's attack table. The free helpers read the global
 * player and shot arrays directly.
 */
#include "battle/battle_fixture.h"

#include <cstring>

#include "battle/arena_map.h"
#include "battle/attack_spawner.h"
#include "battle/effects.h"
#include "battle/items.h"
#include "battle/round_start.h"
#include "core/angles.h"
#include "core/attack_tables.h"
#include "core/input.h"
#include "core/loop_state.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "core/story_state.h"

namespace {

template <typename T>
void Zero(T& object) {
  // Byte-wise zeroing of the whole object, so an array passed by reference is cleared in full; it
  // suits only plain tables and records.
  std::memset(&object, 0, sizeof object);
}

void ResetSelection() {
  g_PlayerCount = 2;
  g_TeamMode = 0;
  Zero(g_Team);
  Zero(g_CpuControlled);
  for (int32_t& stock : g_HandicapSpellStock) stock = 1;
  for (int32_t& power : g_HandicapPower) power = 2;
  g_ArenaId = 0;
  g_StoryMode = 0;
  g_StoryStage = 0;
  g_AttractTimer = 0;
}

void ResetShell() {
  g_GameConfig = GameConfig{1, 1, 1, 0, 0, 0, 1, 20, 19, 0, 0};
  g_DisplayConfig = DisplayConfig{};
  g_SceneId = SCENE_BATTLE;
  g_SceneClock = 1;
  g_FrameCounter = 0;
  g_FreezeTimer = 0;
  g_SlowMotionFrames = 0;
  g_CaptureRequest = 0;
  Zero(g_HeldDown);
  Zero(g_HeldLeft);
  Zero(g_HeldRight);
  Zero(g_HeldUp);
  Zero(g_HeldButton);
  Zero(g_AttackTables);
  // Rebuilt after the attack tables are zeroed, since tests compute expected velocities from
  // g_CosTable and g_SinTable.
  BuildTrigTables();
}

}  // namespace

void BattleTest::SetUp() {
  HeadlessKit::SetUp();
  ResetBattle();
}

void BattleTest::ResetBattle() {
  ResetBattleObjects();
  ResetShotHitData();
  Zero(g_Items);
  Zero(g_ItemState);
  Zero(g_Effects);
  Zero(g_EffectInUse);
  Zero(g_ShotHitInfo);
  Zero(g_MapCells);
  Zero(g_BlockDamage);
  Zero(g_BlockBreakTimer);
  ResetSelection();
  ResetShell();
}

void BattleTest::StartFight(int32_t players) {
  g_PlayerCount = players;
  RunRoundStart();
  // Set after RunRoundStart, so these values are what every test starts from whatever the round
  // start left there.
  g_RoundClock = 400;
  g_TimeLeft = 5000;
}

BattleObject& BattleTest::Fighter(int16_t character, int32_t state) {
  ResetBattle();
  StartFight();
  BattleObject& p = Player(0);
  p.characterId = character;
  p.state = state;
  // The attack table follows the character chosen, so attacks come out for the fighter the test
  // asked for.
  g_AttackTables[0] = ConstantAttackTable(character);
  return p;
}

void BattleTest::HoldDirections(int32_t slot, bool up, bool down, bool left, bool right) {
  // A count of 10 reads as a direction held for a while rather than pressed this frame; 0 releases
  // it.
  g_HeldUp[slot] = up ? 10 : 0;
  g_HeldDown[slot] = down ? 10 : 0;
  g_HeldLeft[slot] = left ? 10 : 0;
  g_HeldRight[slot] = right ? 10 : 0;
}

BattleObject& Player(int32_t slot) {
  return g_Players[slot];
}

int32_t LiveShots() {
  int32_t live = 0;
  for (const BattleObject& shot : g_Shots) live += shot.state == 1 ? 1 : 0;
  return live;
}

int32_t ShotsOfAttack(int32_t attack) {
  int32_t count = 0;
  // The bool adds as 0 or 1.
  for (const BattleObject& shot : g_Shots) count += shot.state == 1 && shot.attackNumber == attack;
  return count;
}
