#include "battle/spell_card_behaviours.h"

#include "battle/attack_spawner.h"
#include "battle/effects.h"
#include "battle/player_movement.h"
#include "battle/shot_geometry.h"
#include "battle/spell_cards.h"
#include "core/angles.h"
#include "core/input.h"
#include "core/loop_state.h"
#include "core/resources.h"
#include "core/selection_state.h"

// Every card is a script over the player's state timer t, as it stood when
// the update began: the first update (SPELL_CARD_START_TIMER) sets the
// card's length, windows of t fire the card's attacks and effects, the
// declaration bar drains, and the card ends at its end value with a
// recovery. Most cards then count down the release gap that their shots
// leave in timer2 and brake the player.

namespace {

constexpr float VANISHED_HEIGHT = -10000.0f;  // far above the arena, out of sight

bool IsFirstUpdate(const BattleObject& player) {
  return player.timer == SPELL_CARD_START_TIMER;
}

bool Within(int32_t t, int32_t from, int32_t below) {
  return t >= from && t < below;
}

void CountDownGap(BattleObject& player) {
  if (player.timer2 > 0) --player.timer2;
}

void Brake(BattleObject& player, int32_t weight) {
  BlendVelocity(player.vx, player.vy, 0.0f, 0.0f, weight, 1);
}

// The usual end of an update: the gap runs down and the player slows.
void GapAndBrake(BattleObject& player) {
  CountDownGap(player);
  Brake(player, 6);
}

void EndCard(BattleObject& player, int16_t recovery) {
  player.state = STATE_IDLE;
  player.hitCooldown = 0;
  player.recovery = recovery;
}

// The timer counts down; true on the update the card ends. A timer that
// something else has put below the end value ends the card too, so that no
// card can count on for good.
bool CountDownCard(BattleObject& player, int32_t endValue, int16_t recovery) {
  --player.timer;
  if (player.timer > endValue) return false;
  EndCard(player, recovery);
  return true;
}

void Flash(int32_t timer, int32_t length) {
  g_FlashTimer = timer;
  g_FlashLength = length;
}

void LaunchAlongHeading(BattleObject& player, float speed) {
  player.speed = speed;
  player.vx = speed * (CosAt(player.heading) / 256.0f);
  player.vy = speed * (SinAt(player.heading) / 256.0f);
}

// A release waits until the gap of the card's last shots has run out.
bool ReleaseOnGap(BattleObject& player, int32_t s, int32_t attack) {
  if (player.timer2 != 0) return false;
  SpawnAttack(player, attack, s);
  return true;
}

// Every other player in play drifts toward the caster, team mates too; a
// character 8 protected inside its own card stands firm.
void PullOthersToward(const BattleObject& caster, int32_t s, float speed) {
  for (int32_t i = 0; i < PlayersInPlay(); ++i) {
    BattleObject& other = g_Players[i];
    if (i == s) continue;
    if (other.characterId == 8 && other.state == STATE_SPELL_CARD && other.hitCooldown > 0) {
      continue;
    }
    const int32_t angle = AngleFromTo(other.x, other.y, caster.x, caster.y);
    BlendVelocity(other.vx, other.vy, speed * (CosAt(angle) / 256.0f),
                  speed * (SinAt(angle) / 256.0f), 6, 1);
  }
}

void SteerByInput(BattleObject& player, int32_t s, float speed) {
  float targetX = 0.0f;
  float targetY = 0.0f;
  int32_t heading = 0;
  if (SteeringHeading(s, heading)) {
    targetX = speed * (CosAt(heading) / 256.0f);
    if (heading != 0 && heading != 128) targetY = speed * (SinAt(heading) / 256.0f);
  }
  BlendVelocity(player.vx, player.vy, targetX, targetY, 5, 1);
}

bool AnyPlayerStunned() {
  for (int32_t i = 0; i < PlayersInPlay(); ++i) {
    if (g_HitStun[i] > 0) return true;
  }
  return false;
}

bool HasLiveLungeShot(int32_t s) {
  for (const BattleObject& shot : g_Shots) {
    if (shot.state == 1 && shot.slot == s && shot.characterId == 2 && shot.attackNumber == 6) {
      return true;
    }
  }
  return false;
}

// --- Character 2's lunge -------------------------------------------------------------

constexpr int32_t LUNGE_START = 102;
constexpr int32_t LUNGE_HOLD = 101;
constexpr int32_t LUNGE_HOP = 100;

void StartLunge(BattleObject& player, int32_t s) {
  LaunchAlongHeading(player, 10.0f);
  player.gauge = 0.0f;
  SpawnAttack(player, 6, s);
  player.hitCooldown = 2;
  g_RegenBlock[s] = 100;
}

// The lunge runs until its shot ends, which sends the player into the hop.
void HoldLunge(BattleObject& player, int32_t s) {
  player.hitCooldown = 2;
  player.timer2 = 0;
  // A lunge whose shot was never made (a full pool) or has gone without
  // a hop would hold the player, untouchable, for the rest of the round.
  if (!HasLiveLungeShot(s)) HopBack(player);
}

// The hop holds the timer until the player comes down.
void HopAfterLunge(BattleObject& player) {
  player.z += player.vz;
  if (player.z <= 8.0f) {
    player.vz += 0.2f;
  } else {
    player.z = 0.0f;
    player.vz = 0.0f;
    player.timer = LUNGE_HOP - 1;
    SpawnEffect(player, EFFECT_LANDING);
  }
  player.timer2 += 2;
  player.hitCooldown = 2;
}

// --- Character 3's drop ------------------------------------------------------------------

void FallFromAbove(BattleObject& player) {
  if (player.z >= 0.0f) return;
  player.vz += 0.05f;
  player.z += player.vz;
  if (player.z < 0.0f) return;
  player.z = 0.0f;
  SpawnEffect(player, EFFECT_LANDING);
}

void RunVanishAndDrop(BattleObject& player, int32_t t) {
  if (t == 280) {
    SpawnEffect(player, EFFECT_LANDING);
    SpawnEffect(player, EFFECT_VANISH);
    player.z = VANISHED_HEIGHT;
    player.hitCooldown = 60;
    PlaySoundEffect(SE_TELEPO);
  }
  if (t == 240) {
    g_FreezeTimer = 48;
    player.z = VANISHED_HEIGHT;
    PlaySoundEffect(SE_SPELL);
  }
  if (Within(t, 140, 240) && t % 3 == 1) {
    SpawnEffect(player, EFFECT_FALLING_STRIKE);
    player.gauge -= 30.0f;
    player.hitCooldown = 60;
    player.z = VANISHED_HEIGHT;
  }
  if (t == 140) {
    player.z = -48.0f;
    player.vz = 0.0f;
    player.hitCooldown = 256;
  }
  if (t < 140) FallFromAbove(player);
}

// --- Character 5's hop -------------------------------------------------------------------

// True on the update the player comes down.
bool FallAfterHop(BattleObject& player) {
  player.vz += 0.125f;
  player.z += player.vz;
  if (player.z < 0.0f) return false;
  player.z = 0.0f;
  return true;
}

// --- Character 8's turn ------------------------------------------------------------------

// Over the first updates the player turns round to face down; knockAngle
// keeps which way it turns.
void TurnToFaceDown(BattleObject& player, int32_t t) {
  if (t == 267) {
    player.knockAngle = player.heading >= 65 && player.heading <= 192 ? 0 : 1;
    g_SlowMotionFrames = 30;
    PlaySoundEffect(SE_SHOT_R);
  }
  if (t < 240) return;
  const bool turnsDown = player.knockAngle == 0;
  player.heading = WrapAngle(player.heading + (turnsDown ? -16 : 16));
  const int32_t h = player.heading;
  const bool facingDown = turnsDown ? h >= 161 && h <= 192 : h >= 192 && h <= 223;
  if (t < 260 && facingDown) player.heading = HEADING_DOWN;
}

// The barrage of characters 2 and 8: flashes, sparks on the clock, and the
// gap releases that shake the screen. True on an update that releases.
bool RunBarrage(BattleObject& player, int32_t s, int16_t protection) {
  if (g_SceneClock % 5 == 0) DispatchShotHit(player, player, 16);
  if (g_PowerUpFrames[s] > 0 && g_SceneClock % 8 == 0) Flash(4, 8);
  if (!ReleaseOnGap(player, s, 5)) return false;
  player.hitCooldown = protection;
  g_ScreenShake = 4;
  player.gauge -= 10.0f;
  g_RegenBlock[s] = 140;
  return true;
}

}  // namespace

// --- Characters 0 and 10 -----------------------------------------------------------------

// Pull and volley.
void UpdateSpellCardChar0Variant0(BattleObject& player, int32_t s) {
  const int32_t t = player.timer;
  if (IsFirstUpdate(player)) {
    player.timer = 400;
  } else {
    if (Within(t, 125, 380)) {
      PullOthersToward(player, s, 1.5f);
      if (ReleaseOnGap(player, s, 5)) {
        player.gauge -= 1.0f;
        g_RegenBlock[s] = 150;
      }
      player.hitCooldown = 4;
    } else {
      DrainSpellBar(s, 80);
    }
    if (t == 124) {
      SpawnAttack(player, 8, s);
      player.gauge = 0.0f;
      g_ScreenShake = 30;
      Flash(10, 12);
    }
    CountDownCard(player, 0, 80);
  }
  GapAndBrake(player);
}

// Dash strike.
void UpdateSpellCardChar0Variant1(BattleObject& player, int32_t s) {
  const int32_t t = player.timer;
  if (IsFirstUpdate(player)) {
    player.timer = 180;
    player.hitCooldown = 58;
    return;
  }
  if (t == 142) LaunchAlongHeading(player, 28.0f);
  if (t == 138) {
    player.gauge = 0.0f;
    SpawnAttack(player, 6, s);
    g_RegenBlock[s] = 160;
    g_ChargeFrames[s] = 0;
  }
  if (t < 120) DrainSpellBar(s, 100);
  CountDownCard(player, 20, 80);
  Brake(player, 3);
}

// --- Character 1 -------------------------------------------------------------------------

void UpdateSpellCardChar1Variant0(BattleObject& player, int32_t s) {
  const int32_t t = player.timer;
  if (IsFirstUpdate(player)) {
    player.timer = 240;
  } else {
    if (Within(t, 105, 220)) {
      player.hitCooldown = 4;
      if (t >= 160 && ReleaseOnGap(player, s, 5)) {
        player.gauge -= 30.0f;
        g_RegenBlock[s] = 150;
      }
    } else {
      DrainSpellBar(s, 80);
    }
    CountDownCard(player, 0, 80);
  }
  GapAndBrake(player);
}

void UpdateSpellCardChar1Variant1(BattleObject& player, int32_t s) {
  const int32_t t = player.timer;
  if (IsFirstUpdate(player)) {
    player.timer = 120;
    SpawnAttack(player, 6, s);
    SpawnEffect(player, EFFECT_CROSS);
    player.gauge = 0.0f;
    player.hitCooldown = 20;
    g_RegenBlock[s] = 120;
    Flash(8, 9);
    g_ScreenShake = 16;
    g_SlowMotionFrames = 16;
  } else {
    if (t < 100) DrainSpellBar(s, 100);
    CountDownCard(player, 0, 80);
  }
  GapAndBrake(player);
}

// --- Character 2 -------------------------------------------------------------------------

// Pull and barrage.
void UpdateSpellCardChar2Variant0(BattleObject& player, int32_t s) {
  const int32_t t = player.timer;
  if (IsFirstUpdate(player)) {
    player.timer = 280;
  } else {
    if (t == 278) PlaySoundEffect(SE_SHOT_M);
    if (t >= 220) PullOthersToward(player, s, 2.5f);
    if (Within(t, 40, 220)) {
      if (t == 219) {
        SpawnEffect(player, EFFECT_BEAM);
        Flash(20, 20);
        PlaySoundEffect(SE_SHOT_M2);
      }
      if (RunBarrage(player, s, 4) && g_PowerUpFrames[s] > 0)
        SpawnEffect(player, EFFECT_STAR_STREAK);
    } else {
      DrainSpellBar(s, 100);
    }
    // Declared in the power-up, the card ends the mode with the hop.
    if (CountDownCard(player, 0, 80) && g_PowerUpFrames[s] > 0) {
      g_PowerUpFrames[s] = 0;
      player.state = STATE_CHARGE;
      player.timer = 0;
      player.timer2 = 0;
      player.vz = -3.0f;
    }
  }
  GapAndBrake(player);
}

// Lunge, then a hop back once the lunge's shot ends.
void UpdateSpellCardChar2Variant1(BattleObject& player, int32_t s) {
  const int32_t t = player.timer;
  if (IsFirstUpdate(player)) {
    player.timer = 120;
    player.hitCooldown = 20;
  } else if (t == LUNGE_HOLD) {
    HoldLunge(player, s);
  } else if (t == LUNGE_HOP) {
    HopAfterLunge(player);
  } else {
    if (t == LUNGE_START) StartLunge(player, s);
    if (t < LUNGE_HOP) {
      Brake(player, 6);
      DrainSpellBar(s, 100);
    }
    CountDownCard(player, 0, 80);
  }
  CountDownGap(player);
}

// --- Character 3 -------------------------------------------------------------------------

void UpdateSpellCardChar3Variant0(BattleObject& player, int32_t s) {
  const int32_t t = player.timer;
  if (IsFirstUpdate(player)) {
    player.timer = 200;
  } else {
    if (t == 198) PlaySoundEffect(SE_SHOT_N2);
    if (Within(t, 136, 196) && t % 3 == 1) {
      SpawnAttack(player, 5, s);
      player.gauge -= 30.0f;
      player.hitCooldown = -60;  // half damage
      g_RegenBlock[s] = 130;
    }
    DrainSpellBar(s, 50);
    CountDownCard(player, 0, 80);
  }
  Brake(player, 6);
}

// Vanish and drop.
void UpdateSpellCardChar3Variant1(BattleObject& player, int32_t s) {
  const int32_t t = player.timer;
  if (IsFirstUpdate(player)) {
    player.timer = 320;
  } else {
    RunVanishAndDrop(player, t);
    if (t < 85) {
      player.hitCooldown = 0;
      g_RegenBlock[s] = 100;
    }
    if (t > 280 || t < 85) DrainSpellBar(s, 80);
    CountDownCard(player, 0, 80);
  }
  Brake(player, 6);
}

// --- Character 4 -------------------------------------------------------------------------

// Charged body attack: the longer the wind-up, the faster the charge.
void UpdateSpellCardChar4Variant0(BattleObject& player, int32_t s) {
  const int32_t t = player.timer;
  if (IsFirstUpdate(player)) {
    LaunchAlongHeading(player, g_ChargeFrames[s] > 70 ? 22.0f : 12.0f);
    player.gauge = 0.0f;
    player.timer = 160;
    player.hitCooldown = 40;
    SpawnAttack(player, 5, s);
    g_RegenBlock[s] = 110;
    Flash(5, 5);
    SpawnEffect(player, EFFECT_SCREEN_BAND);
    g_ChargeFrames[s] = 0;
    return;
  }
  if (t == 158) Flash(-15, 0);  // black
  if (t == 144) {
    player.vx *= 0.02f;
    player.vy *= 0.02f;
    // The body attack connected: hold the moment.
    if (AnyPlayerStunned()) g_FreezeTimer = 48;
  }
  if (t < 144) Brake(player, 3);
  if (t < 120) DrainSpellBar(s, 100);
  CountDownCard(player, 20, 80);
}

// Spinning volley, steered by the pad.
void UpdateSpellCardChar4Variant1(BattleObject& player, int32_t s) {
  const int32_t t = player.timer;
  if (IsFirstUpdate(player)) {
    player.timer = 250;
    player.knockAngle = player.heading;  // the facing to come back to
  } else {
    if (Within(t, 98, 230)) {
      if (ReleaseOnGap(player, s, 6)) {
        player.gauge -= 24.0f;
        g_RegenBlock[s] = 90;
      }
      player.heading = WrapAngle(player.heading + 232);
      player.hitCooldown = -2;  // half damage
      SteerByInput(player, s, 2.5f);
    } else {
      player.heading = player.knockAngle;
    }
    if (t == 88) {
      SpawnAttack(player, 8, s);
      SpawnEffect(player, EFFECT_GLOW);
      SpawnEffect(player, EFFECT_GLOW);
      Flash(10, 12);
    }
    DrainSpellBar(s, 40);
    CountDownCard(player, 0, 80);
  }
  GapAndBrake(player);
}

// --- Characters 5, 6 and 7 ---------------------------------------------------------------

void UpdateSpellCardChar5Variant0(BattleObject& player, int32_t s) {
  const int32_t t = player.timer;
  if (IsFirstUpdate(player)) {
    player.timer = 400;
  } else {
    if (t == 393) PlaySoundEffect(SE_SHOT_D);
    if (Within(t, 130, 394)) {
      if (ReleaseOnGap(player, s, 5)) {
        player.gauge -= 1.0f;
        g_RegenBlock[s] = 150;
      }
      if (t % 16 == 0) {
        SpawnEffect(player, EFFECT_DEEP_CIRCLE);
        SpawnEffect(player, EFFECT_SHALLOW_CIRCLE);
      }
      player.hitCooldown = 4;
    } else {
      DrainSpellBar(s, 80);
    }
    CountDownCard(player, 0, 80);
  }
  GapAndBrake(player);
}

// A hop with a strike; the timer waits at 125 while the player is in the air.
void UpdateSpellCardChar5Variant1(BattleObject& player, int32_t s) {
  const int32_t t = player.timer;
  if (IsFirstUpdate(player)) {
    player.timer = 125;
    player.timer2 = 100;
    LaunchAlongHeading(player, 4.0f);
    player.vz = -2.5f;
    player.hitCooldown = 2;
    PlaySoundEffect(SE_JUMP);
    SpawnEffect(player, EFFECT_LANDING);
    SpawnAttack(player, 6, s);
    GapAndBrake(player);
    return;
  }
  if (t == 125) {
    player.hitCooldown = 2;
    if (FallAfterHop(player)) {
      player.timer = 124;
      SpawnEffect(player, EFFECT_LANDING);
    }
  } else {
    if (player.z < 0.0f) FallAfterHop(player);
    Brake(player, 6);
    DrainSpellBar(s, 80);
    if (CountDownCard(player, 0, 90)) {
      player.noMoveFlag = 0;
      g_ChargeFrames[s] = 0;
    }
  }
  CountDownGap(player);
}

// --- Character 8 -------------------------------------------------------------------------

// Turn and barrage.
void UpdateSpellCardChar8Variant0(BattleObject& player, int32_t s) {
  const int32_t t = player.timer;
  if (IsFirstUpdate(player)) {
    player.timer = 268;
  } else {
    TurnToFaceDown(player, t);
    if (Within(t, 60, 240)) {
      if (t == 239) {
        PlaySoundEffect(SE_SHOT_R2);
        Flash(20, 20);
      }
      RunBarrage(player, s, 5);
    } else {
      DrainSpellBar(s, 125);
    }
    CountDownCard(player, 0, 90);
  }
  GapAndBrake(player);
}

// Storm.
void UpdateSpellCardChar8Variant1(BattleObject& player, int32_t s) {
  const int32_t t = player.timer;
  if (IsFirstUpdate(player)) {
    player.timer = 350;
    player.hitCooldown = -120;  // half damage while it gathers
  } else {
    if (t > 290 && t < 350 && t % 10 == 9) {
      player.gauge -= 4.0f;
      SpawnEffect(player, EFFECT_EMITTER);
    }
    if (t == 250) {
      player.hitCooldown = 220;
      DispatchShotHit(player, player, 13);
      SpawnEffect(player, EFFECT_LANDING);
      SpawnAttack(player, 10, s);
      player.gauge -= 128.0f;
      PlaySoundEffect(SE_BAT);
    }
    if (t == 120) DispatchShotHit(player, player, 14);
    if (t == 114) PlaySoundEffect(SE_BAT);
    if (t == 30) SpawnEffect(player, EFFECT_LANDING);
    if (t > 250 || t < 25) DrainSpellBar(s, 80);
    CountDownCard(player, 0, 110);
  }
  Brake(player, 6);
}
