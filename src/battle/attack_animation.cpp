// The attack-animation selectors by character: a table of variants by
// attack number, and the extra work of characters 0, 4 and 8.
#include "battle/attack_animation.h"

#include "battle/effects.h"
#include "battle/shot_geometry.h"
#include "core/loop_state.h"
#include "core/resources.h"

namespace {

// Marks a row entry that SetVariant skips, so the variant stored by an earlier attack stays in
// g_AttackAnimVariant.
constexpr int32_t UNCHANGED = -1;
constexpr int32_t FAMILIAR_LAUNCHED = 2;

// Variants by attack number 1, 2, 3, 4 and 7; UNCHANGED leaves the variant.
struct VariantRow {
  // Columns 0-3 hold attacks 1-4 and column 4 holds attack 7; SetVariant gives no other attack
  // number a column.
  int32_t byAttack[5];
};

constexpr VariantRow CHAR0_VARIANTS = {{0, 1, 0, 2, 2}};
constexpr VariantRow CHAR1_VARIANTS = {{0, 1, 1, 2, UNCHANGED}};
constexpr VariantRow CHAR3_VARIANTS = {{0, 1, 1, 0, UNCHANGED}};
constexpr VariantRow CHAR4_VARIANTS = {{0, 1, 0, 2, 3}};
constexpr VariantRow CHAR5_VARIANTS = {{0, 2, 1, 2, UNCHANGED}};
constexpr VariantRow CHAR8_VARIANTS = {{0, 2, 1, 3, UNCHANGED}};

// Maps the attack number to a column and stores that entry. For example, attack 7 on
// CHAR4_VARIANTS reads column 4 and stores 3, while attack 5 finds no column and returns without
// writing.
void SetVariant(const VariantRow& row, int32_t slot, int32_t attackNumber) {
  int32_t column = -1;
  if (attackNumber >= 1 && attackNumber <= 4) column = attackNumber - 1;
  if (attackNumber == 7) column = 4;
  if (column < 0 || row.byAttack[column] == UNCHANGED) return;
  g_AttackAnimVariant[slot] = static_cast<int16_t>(row.byAttack[column]);
}

void SelectAttackAnimationChar0(BattleObject& player, int32_t slot, int32_t attackNumber) {
  SetVariant(CHAR0_VARIANTS, slot, attackNumber);
  // The variant is stored first, so attack 4 sets variant 2 and then starts the hop with a 2-frame
  // hit cooldown.
  if (attackNumber != 4) return;
  player.vz = -4.0f;
  player.z -= 4.0f;
  player.hitCooldown = 2;
  SpawnEffect(player, EFFECT_LANDING);
}

void SelectAttackAnimationChar4(BattleObject& player, int32_t slot, int32_t attackNumber) {
  SetVariant(CHAR4_VARIANTS, slot, attackNumber);
  if (attackNumber != 3) return;
  g_Familiars[slot].timer = 0;
  g_Familiars[slot].state = FAMILIAR_LAUNCHED;
  // A state past STATE_KO_BURST takes the ghost follow-through; the familiar's timer and state are
  // already reset by this point.
  player.state = player.state > STATE_KO_BURST ? STATE_GHOST_ATTACK_FOLLOW_THROUGH
                                               : STATE_ATTACK_FOLLOW_THROUGH;
}

void SelectAttackAnimationChar8(BattleObject& player, int32_t slot, int32_t attackNumber) {
  SetVariant(CHAR8_VARIANTS, slot, attackNumber);
  if (attackNumber != 2) return;
  player.z -= 2.0f;
  player.vz = -2.0f;
  SetVelocityAlong(player, player.heading, -6.0f);
  player.hitCooldown = 2;
  PlaySoundEffect(SE_DASH);
}

}  // namespace

void SelectAttackAnimation(BattleObject& player, int32_t attackNumber) {
  const int32_t slot = player.slot;
  // Returns before any change for a non-player slot, since g_AttackAnimVariant and g_Familiars are
  // indexed by slot.
  if (!IsPlayerSlot(slot)) return;
  switch (player.characterId) {
    case 0:
    case 10:
      SelectAttackAnimationChar0(player, slot, attackNumber);
      break;
    case 1:
    case 2:
      SetVariant(CHAR1_VARIANTS, slot, attackNumber);
      break;
    case 3:
      SetVariant(CHAR3_VARIANTS, slot, attackNumber);
      break;
    case 4:
      SelectAttackAnimationChar4(player, slot, attackNumber);
      break;
    case 5:
    case 6:
    case 7:
      SetVariant(CHAR5_VARIANTS, slot, attackNumber);
      break;
    case 8:
      SelectAttackAnimationChar8(player, slot, attackNumber);
      break;
    // Any other character id keeps its stored variant and gets no extra work.
    default:
      break;
  }
}
