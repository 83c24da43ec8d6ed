// The charge state holds a fighter for its character's own purpose: a
// charged attack, a wind-up before a spell card or power-up, or the hop and
// rest after one. Character 5's charge counter doubles as the word that says
// which of these it is.
#include "battle/charge_state.h"

#include "battle/attack_spawner.h"
#include "battle/attack_start.h"
#include "battle/effects.h"
#include "battle/movement_skills.h"
#include "battle/player_movement.h"
#include "battle/spell_cards.h"
#include "core/angles.h"
#include "core/input.h"

namespace {

constexpr int32_t CHARGED_RELEASE = 24;  // a charge above this fires when let go
constexpr int32_t FULL_CHARGE = 160;
constexpr int32_t CHARGE_SPARK_EVERY = 12;

constexpr int32_t WIND_UP_START = 48;
constexpr int32_t WIND_UP_SPIN_UNTIL = 16;
constexpr int32_t LONG_WIND_UP_START = 96;
constexpr int16_t WIND_UP_PROTECTION = 20;

constexpr float LYING_DEPTH = 8.0f;
constexpr float LYING_Z = 8.1f;
constexpr int32_t REST_FRAMES = 120;

// Character 5's count of a charged attack stays below its spell wind-up.
constexpr int32_t CHAR5_COUNT_LIMIT = CHAR5_SPELL_WIND_UP - 1;
constexpr float CHAR5_CHARGE_COST = 150.0f;
constexpr int32_t CHAR5_AFTER_PHASE = 48;
constexpr int16_t CHAR5_RECOVERY = 64;

constexpr int32_t CHAR8_LANDING_FRAMES = 64;
constexpr int16_t CHAR8_RECOVERY = 72;

bool Held(int32_t button, int32_t s) {
  return g_HeldButton[button - 1][s] > 0;
}

void Brake(BattleObject& player) {
  BlendVelocity(player.vx, player.vy, 0.0f, 0.0f, 5, 1);
}

void Rest(BattleObject& player) {
  Brake(player);
  ++player.timer;
}

void ReturnToIdle(BattleObject& player) {
  player.state = STATE_IDLE;
}

// Spell cards and power-ups refuse without stock; a refused start must not
// hold the fighter in its wind-up for good.
void LeaveRefusedWindUp(BattleObject& player, int32_t s) {
  if (player.state != STATE_CHARGE) return;
  ReturnToIdle(player);
  player.timer = 0;
  player.noMoveFlag = 0;
  g_ChargeFrames[s] = 0;
}

void StartSpellAfterWindUp(BattleObject& player, int32_t s, int32_t variant) {
  StartSpellCard(player, s, variant);
  LeaveRefusedWindUp(player, s);
}

void StartPowerUpAfterWindUp(BattleObject& player, int32_t s) {
  StartPowerUpMode(player, s);
  LeaveRefusedWindUp(player, s);
}

// Characters 0 and 10: charging while button 2 is held.
void ChargeAttack(BattleObject& player, int32_t s) {
  UpdatePlayerMovement(player, s);
  int32_t step = 1;
  if (player.characterId == 10) ++step;
  if (g_LowLifeLatch[s] != 0) ++step;
  g_ChargeFrames[s] += step;
  if (Held(GAME_BUTTON_ATTACK_B, s)) {
    UpdateBombSkill(player, s);
    if (InPowerUp(s)) g_ChargeFrames[s] = FULL_CHARGE;
  } else {
    ReturnToIdle(player);
    if (g_ChargeFrames[s] > CHARGED_RELEASE) UpdateAttackInput(player, s);
  }
  if (g_ChargeFrames[s] % CHARGE_SPARK_EVERY == 0) SpawnEffect(player, EFFECT_CHARGE_GLOW);
}

void SpellWindUpChar1(BattleObject& player, int32_t s) {
  player.noMoveFlag = 1;
  player.hitCooldown = WIND_UP_PROTECTION;
  if (player.timer < WIND_UP_SPIN_UNTIL) player.heading = WrapAngle(player.heading + 16);
  if (player.timer == WIND_UP_START) {
    player.noMoveFlag = 0;
    StartSpellAfterWindUp(player, s, 1);
  } else {
    Rest(player);
  }
}

// Character 2 after its power-up: a hop that ends lying on the ground, then
// a rest.
void HopChar2(BattleObject& player) {
  player.noMoveFlag = 1;
  if (player.z <= LYING_DEPTH) {
    player.vz += 0.2f;
    player.hitCooldown = 2;
    ++player.timer2;
    player.z += player.vz;
    if (player.z > LYING_DEPTH) {
      player.timer = 0;
      player.vz = 0.0f;
      SpawnEffect(player, EFFECT_LANDING);
    }
  }
  if (player.z > LYING_DEPTH) {
    player.timer2 = 0;
    player.z = LYING_Z;
  }
  if (player.timer == REST_FRAMES) {
    ReturnToIdle(player);
    player.timer = 0;
    player.z = 0.0f;
    player.noMoveFlag = 0;
  } else {
    Rest(player);
  }
}

void PowerUpWindUpChar3(BattleObject& player, int32_t s) {
  player.noMoveFlag = 1;
  player.hitCooldown = WIND_UP_PROTECTION;
  if (player.timer == WIND_UP_START) {
    player.noMoveFlag = 0;
    StartPowerUpAfterWindUp(player, s);
  } else {
    Rest(player);
  }
}

// Character 4 holds its wind-up to 96 while button 5 stays down; let go,
// it declares at 48 or 96, whichever comes next.
void SpellWindUpChar4(BattleObject& player, int32_t s) {
  player.noMoveFlag = 1;
  ++g_ChargeFrames[s];
  if (player.timer % 12 == 1) SpawnEffect(player, EFFECT_SPELL_WIND_UP);
  const bool held = Held(GAME_BUTTON_SPELL, s);
  if (held && player.timer == LONG_WIND_UP_START) {
    StartSpellAfterWindUp(player, s, 0);
  } else if (!held && (player.timer == WIND_UP_START || player.timer == LONG_WIND_UP_START)) {
    player.noMoveFlag = 0;
    StartSpellAfterWindUp(player, s, 0);
  } else {
    Rest(player);
  }
}

void PowerUpRestChar5(BattleObject& player, int32_t s) {
  player.noMoveFlag = 1;
  if (player.timer == REST_FRAMES) {
    ReturnToIdle(player);
    player.timer = 0;
    player.z = 0.0f;
    g_ChargeFrames[s] = 0;
    player.noMoveFlag = 0;
  } else {
    Rest(player);
  }
}

void PowerUpWindUpChar5(BattleObject& player, int32_t s) {
  player.noMoveFlag = 1;
  if (player.timer > 48 && player.timer % 4 == 0) {
    player.hitCooldown = 6;
    SpawnEffect(player, EFFECT_SWIRL);
  }
  if (player.timer == 80) {
    StartPowerUpAfterWindUp(player, s);
    player.noMoveFlag = 0;
  } else {
    Rest(player);
  }
}

void SpellWindUpChar5(BattleObject& player, int32_t s) {
  player.noMoveFlag = 1;
  if (player.timer == 24) player.hitCooldown = 8;
  if (player.timer == 30) {
    StartSpellAfterWindUp(player, s, 1);
    player.noMoveFlag = 0;
  } else {
    Rest(player);
  }
}

// After the charged shot is let go (or pushed the fighter back): a short
// recovery, then the fighter is free.
void AfterChargeChar5(BattleObject& player, int32_t s) {
  if (++player.timer2 >= CHAR5_AFTER_PHASE) {
    player.noMoveFlag = 0;
    player.recovery = CHAR5_RECOVERY;
    g_ChargeFrames[s] = 0;
    ReturnToIdle(player);
    player.timer2 = 0;
  }
  Brake(player);
}

// Character 5's charged attack always runs to 24 and fires, even when
// button 2 was let go earlier.
void ChargeAttackChar5(BattleObject& player, int32_t s) {
  const int32_t c = g_ChargeFrames[s];
  if (player.noMoveFlag == 1 || (!Held(GAME_BUTTON_ATTACK_B, s) && c > CHARGED_RELEASE)) {
    AfterChargeChar5(player, s);
    return;
  }
  if (c >= CHARGED_RELEASE) {
    UpdatePlayerMovement(player, s);
  } else {
    Brake(player);
  }
  player.timer2 = 0;
  const bool style = player.holdFlag == 1;
  if (c == 0) {
    if (player.gauge < CHAR5_CHARGE_COST) {
      g_ChargeFrames[s] = 0;
      ReturnToIdle(player);
      return;
    }
    SpawnEffect(player, style ? EFFECT_GATHER_SMALL : EFFECT_GATHER);
    player.gauge -= CHAR5_CHARGE_COST;
  }
  player.gauge -= style ? 3.0f : 2.0f;
  if (c == CHARGED_RELEASE) SpawnAttack(player, style ? 8 : 7, s);
  if (c < CHAR5_COUNT_LIMIT) g_ChargeFrames[s] = c + 1;
}

void ChargeChar5(BattleObject& player, int32_t s) {
  const int32_t word = g_ChargeFrames[s];
  if (word >= CHARGE_REST_MARK) {
    PowerUpRestChar5(player, s);
  } else if (word >= CHAR5_POWER_UP_WIND_UP) {
    PowerUpWindUpChar5(player, s);
  } else if (word >= CHAR5_SPELL_WIND_UP) {
    SpellWindUpChar5(player, s);
  } else {
    ChargeAttackChar5(player, s);
  }
}

// Character 8 lands from the hop its attacks end in, then recovers.
void LandingChar8(BattleObject& player, int32_t s) {
  if (g_ChargeFrames[s] >= CHARGE_REST_MARK) {
    Rest(player);
    return;
  }
  ++player.timer;
  player.noMoveFlag = 1;
  if (player.z < 0.0f) {
    player.vz += 0.2f;
    player.z += player.vz;
    if (player.z >= 0.0f) {
      player.z = 0.0f;
      player.vz = 0.0f;
      SpawnEffect(player, EFFECT_LANDING);
    }
  }
  if (player.z >= 0.0f) Brake(player);
  if (player.timer == CHAR8_LANDING_FRAMES) {
    player.recovery = CHAR8_RECOVERY;
    g_AttackReleaseCount[s] = 0;
    ReturnToIdle(player);
    player.noMoveFlag = 0;
    player.timer2 = 0;
    player.timer = 0;
    player.z = 0.0f;
    g_ChargeFrames[s] = 0;
  }
}

}  // namespace

void UpdateChargeState(BattleObject& player, int32_t slot) {
  if (!IsPlayerSlot(slot)) return;
  switch (player.characterId) {
    case 0:
    case 10:
      ChargeAttack(player, slot);
      break;
    case 1:
      SpellWindUpChar1(player, slot);
      break;
    case 2:
      HopChar2(player);
      break;
    case 3:
      PowerUpWindUpChar3(player, slot);
      break;
    case 4:
      SpellWindUpChar4(player, slot);
      break;
    case 5:
      ChargeChar5(player, slot);
      break;
    case 8:
      LandingChar8(player, slot);
      break;
    default:
      Rest(player);
      break;
  }
}
