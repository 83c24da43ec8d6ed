#include "battle/spell_cards.h"

#include <algorithm>

#include "battle/attack_spawner.h"
#include "battle/charge_state.h"
#include "battle/effects.h"
#include "battle/shot_geometry.h"
#include "core/loop_state.h"
#include "core/resources.h"
#include "core/selection_state.h"

namespace {

constexpr int32_t DECLARATION_FLASH = 20;
constexpr int32_t FIELD_CLEAR_FRAMES = POWER_UP_FRAMES - 1;
constexpr int32_t FIELD_CLEAR_FLASH = 16;
constexpr int32_t POWER_UP_BAR_DRAIN = 10;
constexpr int32_t POWER_UP_VARIANT = 2;
constexpr int32_t CHARACTER_1_VOLLEY_ATTACK = 7;
constexpr float POWER_UP_HOP_SPEED = -3.0f;

bool IsEvenClock() {
  return (g_SceneClock & 1) == 0;
}

// Character 9 has no spell card, and the driver runs no script for it: a
// card it declared would hold the fighter in the spell state for good.
bool HasSpellCard(int32_t character) {
  return character >= 0 && character <= 10 && character != 9;
}

void Declare(int32_t s) {
  PlaySoundEffect(SE_SPELL);
  g_FreezeTimer = DECLARATION_FREEZE_FRAMES;
  g_SpellStock[s] -= SPELL_CARD_COST;
  g_SpellDarkening = 1;
  g_SpellBar[s] = SPELL_BAR_FULL;
  g_SpellBarMax[s] = SPELL_BAR_FULL;
  g_FlashTimer = DECLARATION_FLASH;
  g_FlashLength = DECLARATION_FLASH;
}

void StopAndProtect(BattleObject& player, int32_t state, int32_t timer) {
  player.state = state;
  player.vx = 0.0f;
  player.vy = 0.0f;
  player.timer = timer;
  player.hitCooldown = 2;
}

// The power-up's first real update wipes every player's shots off the field.
void ClearTheField(BattleObject& player, int32_t s) {
  g_FlashTimer = FIELD_CLEAR_FLASH;
  g_FlashLength = FIELD_CLEAR_FLASH;
  for (int32_t i = 0; i < PlayersInPlay(); ++i) CancelPlayerShots(i);
  if (player.characterId == 1) SpawnAttack(player, CHARACTER_1_VOLLEY_ATTACK, s);
}

void CountDownPowerUp(const BattleObject& player, int32_t s) {
  // Character 5's mode runs at half speed: it lasts twice as long.
  if (player.characterId == 5 && !IsEvenClock()) return;
  --g_PowerUpFrames[s];
  DrainSpellBar(s, POWER_UP_BAR_DRAIN);
}

// Characters 2 and 5 leave the power-up with a hop into the charge state.
void HopOutOfPowerUp(BattleObject& player, int32_t s) {
  player.state = STATE_CHARGE;
  player.timer = 0;
  player.timer2 = 0;
  player.vz = POWER_UP_HOP_SPEED;
  player.noMoveFlag = 0;
  g_AttackReleaseCount[s] = 0;
}

void RunCharacterPowerUp(BattleObject& player, int32_t s) {
  const bool over = g_PowerUpFrames[s] == 0;
  switch (player.characterId) {
    case 0:
      if (IsEvenClock()) SpawnEffect(player, EFFECT_TWINKLE);
      break;
    case 1:
      if (g_PowerUpFrames[s] % 16 == 15) SpawnAttack(player, CHARACTER_1_VOLLEY_ATTACK, s);
      break;
    case 2:
      if (over) HopOutOfPowerUp(player, s);
      break;
    case 4:
      player.hitCooldown = -2;  // half damage through the whole mode
      break;
    case 5:
      if (g_SceneClock % 4 == 0) SpawnEffect(player, EFFECT_SWIRL_BENEATH);
      if (over) {
        HopOutOfPowerUp(player, s);
        g_ChargeFrames[s] = CHARGE_REST_MARK;
      }
      break;
    default:
      break;
  }
}

}  // namespace

void StartSpellCard(BattleObject& player, int32_t s, int32_t variant) {
  if (!IsPlayerSlot(s) || !HasSpellCard(player.characterId)) return;
  // Character 2 may declare its button-4-free card in the middle of its power-up.
  const bool mayDeclareInPowerUp = player.characterId == 2 && player.holdFlag == 0;
  if (InPowerUp(s) && !mayDeclareInPowerUp) return;
  if (g_SpellStock[s] < SPELL_CARD_COST) return;
  StopAndProtect(player, STATE_SPELL_CARD, SPELL_CARD_START_TIMER);
  Declare(s);
  g_SpellVariant[s] = variant;
}

void StartPowerUpMode(BattleObject& player, int32_t s) {
  if (!IsPlayerSlot(s) || InPowerUp(s) || g_SpellStock[s] < SPELL_CARD_COST) return;
  StopAndProtect(player, STATE_IDLE, POWER_UP_START_TIMER);
  Declare(s);
  g_PowerUpFrames[s] = POWER_UP_FRAMES;
  g_SpellVariant[s] = POWER_UP_VARIANT;
  g_ChargeFrames[s] = 0;
}

void UpdatePowerUpMode(BattleObject& player, int32_t s) {
  // A spell card declared during the power-up holds the mode still.
  const bool inCard = player.state == STATE_SPELL_CARD;
  if (g_PowerUpFrames[s] == FIELD_CLEAR_FRAMES && !inCard) ClearTheField(player, s);
  if (!inCard) CountDownPowerUp(player, s);
  player.gauge = GAUGE_MAX;
  RunCharacterPowerUp(player, s);
}

void DrainSpellBar(int32_t s, int32_t amount) {
  // Some cards drain more than the full bar over their length; an empty bar
  // stays empty rather than reading below zero and turning the aura inside out.
  g_SpellBar[s] = std::max(0, g_SpellBar[s] - amount);
}
