/*
 * Runs one player's attack input each update. The buttons become a requested attack, which starts
 * when the player is free, out of recovery and has enough gauge. While the timer sits inside the
 * release window and the gap has run out, each update releases shots through SpawnAttack.
 * Character 4 may chain attack 4 into attack 7, and the attack ends with its recovery once the
 * timer reaches 0. Ghost states are the normal states shifted by GHOST_STATE_OFFSET, so every
 * check goes through the States built for this player.
 */
#include "battle/attack_start.h"

#include "battle/attack_animation.h"
#include "battle/attack_spawner.h"
#include "battle/spell_cards.h"
#include "core/attack_tables.h"
#include "core/input.h"

namespace {

constexpr int32_t RELEASE_REGEN_BLOCK = 60;
constexpr int32_t GHOST_RECOVERY_FACTOR = 6;

// Extra releases of attacks 1-4 during the power-up, by character id.
constexpr int16_t POWER_UP_USE_BONUS[][4] = {
    {6, 0, 1, 0},  {3, 2, 3, 1},  {20, 0, 14, 0}, {3, 0, 5, 0},  {4, 0, 8, 0},  {12, 0, 4, 0},
    {12, 0, 4, 0}, {12, 0, 4, 0}, {0, 0, 0, 0},   {12, 0, 4, 0}, {12, 0, 4, 0},
};
// The row count, 11, bounds the character ids that UseBonus may look up.
constexpr int32_t BONUS_TABLE_IDS = sizeof POWER_UP_USE_BONUS / sizeof POWER_UP_USE_BONUS[0];

// Character 4's attack 4 may chain into its attack 7.
constexpr int16_t CHAIN_CHARACTER = 4;
constexpr int16_t CHAIN_VARIANT = 2;
constexpr int32_t CHAIN_FROM = 4;
constexpr int32_t CHAIN_TO = 7;
constexpr int32_t CHAIN_BEFORE = 28;
constexpr float CHAIN_GAUGE = 64.0f;
constexpr int32_t CHAIN_DURATION = 64;
constexpr int32_t CHAIN_BONUS = 4;

bool IsAttackNumber(int32_t attack) {
  return attack >= 1 && attack <= ATTACKS_PER_CHARACTER;
}

const AttackSpec& TableEntry(int32_t s, int32_t attack) {
  return g_AttackTables[s].attacks[attack - 1];
}

int32_t UseBonus(const BattleObject& player, int32_t s, int32_t attack) {
  if (g_PowerUpFrames[s] <= 0) return 0;
  const int32_t id = player.characterId;
  // This is checked before the range test, because attack 7 lies outside the table's attacks 1-4.
  if (id == CHAIN_CHARACTER && attack == CHAIN_TO) return CHAIN_BONUS;
  if (id < 0 || id >= BONUS_TABLE_IDS || attack < 1 || attack > 4) return 0;
  return POWER_UP_USE_BONUS[id][attack - 1];
}

bool WithinUseLimit(const BattleObject& player, int32_t s, int32_t attack) {
  // For example, a use limit of 3 plus a bonus of 6 allows releases while the count is below 9.
  return g_AttackReleaseCount[s] < TableEntry(s, attack).useLimit + UseBonus(player, s, attack);
}

bool Held(int32_t button, int32_t s) {
  // Buttons are numbered from 1, so they are shifted to index the array.
  return g_HeldButton[button - 1][s] > 0;
}

// The attack the buttons ask for, 0 for none.
int32_t Request(const BattleObject& player, int32_t s) {
  if (g_StoryPhase != 0) return 0;
  const bool styleHeld = Held(GAME_BUTTON_STYLE_VESRA, s);
  const int16_t id = player.characterId;
  // While characters 0 and 10 hold charge frames, the style button alone picks attack 4 or 2,
  // whatever the attack buttons do.
  if ((id == 0 || id == 10) && g_ChargeFrames[s] > 0) return styleHeld ? 4 : 2;
  if (Held(GAME_BUTTON_ATTACK_A, s)) return styleHeld ? 3 : 1;
  if (Held(GAME_BUTTON_ATTACK_B, s)) return styleHeld ? 4 : 2;
  return 0;
}

struct States {
  int32_t idle, walk, standing, moving, followThrough;
};

States StatesFor(const BattleObject& player) {
  // A state past STATE_KO_BURST selects the ghost set.
  const int32_t o = player.state > STATE_KO_BURST ? GHOST_STATE_OFFSET : 0;
  return {o + STATE_IDLE, o + STATE_WALK, o + STATE_ATTACK_STANDING, o + STATE_ATTACK_MOVING,
          o + STATE_ATTACK_FOLLOW_THROUGH};
}

bool IsFree(const BattleObject& player, const States& st) {
  return player.state == st.idle || player.state == st.walk;
}

bool IsAttacking(const BattleObject& player, const States& st) {
  return player.state >= st.standing && player.state <= st.followThrough;
}

void EnterAttackState(BattleObject& player, const States& st) {
  // A player with vx 0 attacks standing; any other vx gives the moving state.
  player.state = player.vx == 0.0f ? st.standing : st.moving;
}

// Characters 0, 10 and 5 charge their attacks 2 and 4. Returns true when
// the charge takes this update.
bool TakesCharge(BattleObject& player, int32_t s, int32_t request, const States& st) {
  const int16_t id = player.characterId;
  const bool charger = id == 0 || id == 10 || id == 5;
  // A charge starts only in the normal state set and only when no charge frames are held.
  if (st.idle != STATE_IDLE || !charger || g_ChargeFrames[s] != 0) return false;
  if (request != 2 && request != 4) return false;
  // Character 5 enters the charge state only when the B button count is exactly 1. Either way the
  // update ends here.
  if (id != 5 || g_HeldButton[GAME_BUTTON_ATTACK_B - 1][s] == 1) player.state = STATE_CHARGE;
  return true;
}

// A refused start leaves the player free at once: an attack state with no
// attack would read the table before its first record.
void RefuseStart(BattleObject& player, int32_t s, const States& st) {
  player.state = st.idle;
  player.recovery = 0;
  g_AttackReleaseCount[s] = 0;
  player.z = 0.0f;
  player.noMoveFlag = 0;
}

// Returns false when the update ends here.
bool StartAttack(BattleObject& player, int32_t s, int32_t request, const States& st) {
  // A charge that takes the update ends it before any use-limit check.
  if (TakesCharge(player, s, request, st)) return false;
  if (!WithinUseLimit(player, s, request)) {
    RefuseStart(player, s, st);
    return true;
  }
  const AttackSpec& entry = TableEntry(s, request);
  player.timer = entry.duration;
  g_CurrentAttack[s] = static_cast<int16_t>(request);
  if (entry.moveLock == 1) player.noMoveFlag = 1;
  SelectAttackAnimation(player, request);
  // A player already in follow-through stays there.
  if (player.state != st.followThrough) EnterAttackState(player, st);
  return true;
}

void Release(BattleObject& player, int32_t s, int32_t request, const States& st) {
  const int32_t attack = g_CurrentAttack[s];
  const AttackSpec& entry = TableEntry(s, attack);
  SpawnAttack(player, attack, s);
  if (player.characterId == CHAIN_CHARACTER && g_PowerUpFrames[s] > 0) {
    // In power-up, character 4's familiar fires the same attack from its own record.
    SpawnAttack(g_Familiars[s], attack, s);
  }
  ++g_AttackReleaseCount[s];
  player.gauge -= static_cast<float>(entry.gaugeCost);
  // Gauge never goes below 0.
  if (player.gauge <= 0.0f) player.gauge = 0.0f;
  g_RegenBlock[s] = RELEASE_REGEN_BLOCK;
  const int32_t type = entry.hitType;
  if (request == attack || type == HIT_TYPE_BOUNCE || type == HIT_TYPE_STREAM ||
      type == HIT_TYPE_BEAM) {
    // Rewinding to releaseFrame - 1 keeps the timer inside the window MayRelease checks. So the
    // attack repeats once the source's gap clears, up to the use limit. Otherwise follow-through
    // stops further releases.
    player.timer = entry.releaseFrame - 1;
  } else {
    player.state = st.followThrough;
  }
}

bool MayRelease(const BattleObject& player, int32_t s, const States& st) {
  const int32_t attack = g_CurrentAttack[s];
  if (player.state != st.standing && player.state != st.moving) return false;
  if (!IsAttackNumber(attack)) return false;
  const AttackSpec& entry = TableEntry(s, attack);
  return player.timer > 0 && player.timer < entry.releaseFrame && player.timer2 == 0 &&
         player.gauge >= static_cast<float>(entry.gaugeCost) && WithinUseLimit(player, s, attack);
}

// The variant alone stays 2 after the attack is over, so the chain also asks
// that attack 4 is the one running.
void ChainAttack(BattleObject& player, int32_t s, int32_t request, const States& st) {
  if (player.characterId != CHAIN_CHARACTER || g_AttackAnimVariant[s] != CHAIN_VARIANT) return;
  if (!IsAttacking(player, st) || g_CurrentAttack[s] != CHAIN_FROM) return;
  // The chain opens only in the last 27 frames of attack 4 and with at least 64 gauge.
  if (player.timer >= CHAIN_BEFORE || player.gauge < CHAIN_GAUGE) return;
  if (request == CHAIN_FROM) {
    g_CurrentAttack[s] = CHAIN_TO;
    player.timer = CHAIN_DURATION;
    player.noMoveFlag = 1;
    SelectAttackAnimation(player, CHAIN_TO);
    g_AttackReleaseCount[s] = 0;
  }
  // This runs even without a chain request, and puts a player in follow-through back into standing
  // or moving.
  EnterAttackState(player, st);
}

void EndAttack(BattleObject& player, int32_t s, int32_t attackAtStart, const States& st) {
  // Recovery comes from the attack running when the update began, because ChainAttack may have
  // replaced it.
  int32_t recovery = IsAttackNumber(attackAtStart) ? TableEntry(s, attackAtStart).recovery : 0;
  // Ghosts recover six times longer.
  if (st.idle != STATE_IDLE) recovery *= GHOST_RECOVERY_FACTOR;
  player.recovery = static_cast<int16_t>(recovery);
  player.state = st.idle;
  g_AttackReleaseCount[s] = 0;
  player.z = 0.0f;
  player.noMoveFlag = 0;
}

bool IsBusyElsewhere(const BattleObject& player) {
  const int32_t state = player.state;
  return state == STATE_SKILL || state == STATE_BOMB || state == STATE_CHARGE ||
         state == STATE_SPELL_CARD || player.timer == POWER_UP_START_TIMER;
}

}  // namespace

void UpdateAttackInput(BattleObject& player, int32_t slot) {
  if (!IsPlayerSlot(slot) || IsBusyElsewhere(player)) return;
  const int32_t s = slot;
  const States st = StatesFor(player);
  const int32_t attackAtStart = g_CurrentAttack[s];
  const int32_t request = Request(player, s);
  // A free player with no request has no current attack, so the start test below can pass.
  if (IsFree(player, st) && request == 0) g_CurrentAttack[s] = 0;
  if (g_CurrentAttack[s] == 0 && request != 0 && player.recovery == 0 && IsFree(player, st) &&
      player.gauge >= static_cast<float>(TableEntry(s, request).gaugeCost)) {
    if (!StartAttack(player, s, request, st)) return;
  }
  if (MayRelease(player, s, st)) Release(player, s, request, st);
  ChainAttack(player, s, request, st);
  // Release and chain read the timer before it counts down. An attack whose timer reaches 0 ends
  // in this same update.
  if (player.timer > 0) --player.timer;
  if (player.timer2 > 0) --player.timer2;
  if (player.timer == 0 && IsAttacking(player, st)) EndAttack(player, s, attackAtStart, st);
}
