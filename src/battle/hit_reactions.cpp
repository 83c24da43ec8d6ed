/*
 * Steps a player through two hit states each update. In a hit slide the player stands still at
 * first, then slides along knockAngle with a decaying speed until slow enough to stand. In a
 * knockdown the player is carried while an attached shot holds it, falls under gravity while
 * airborne, and lies until its timer runs out. The player's z picks the airborne or lying branch,
 * so landing needs no state change. Getting up grants invulnerability and a hit cooldown.
 */
#include "battle/hit_reactions.h"

#include <algorithm>
#include <cmath>

#include "battle/effects.h"
#include "battle/player_movement.h"
#include "core/angles.h"
#include "core/loop_state.h"
#include "core/resources.h"

namespace {

constexpr int32_t STAGGER_UNTIL = 12;  // the first four updates stand still
constexpr float SLIDE_DECAY = 0.91f;
constexpr float SLIDE_SPEED_CAP = 10.0f;
constexpr float HELD_SPEED_CAP = 14.0f;
constexpr float FALL_SPEED_CAP = 10.0f;
constexpr float GRAVITY = 0.2f;
constexpr float GROUND_LINE = 8.0f;  // lying players are drawn this far below their ground
constexpr float LYING_DECAY = 0.6f;
constexpr float STOPPED = 0.1f;
// Kept in hitCooldown for the whole knockdown, so no new hit registers while down.
constexpr int32_t KNOCKDOWN_PASS_THROUGH = 1000;
constexpr int32_t GET_UP_PROTECTION = 90;

// Any component under 1 px per update is dropped, which stops drifting by fractions.
float ClearSmall(float v) {
  return std::fabs(v) < 1.0f ? 0.0f : v;
}

// Velocity along the knock-back angle at the stored speed, capped.
void KnockBackVelocity(BattleObject& player, float cap) {
  // The stored speed is capped without being changed. Speed 12 with cap 10 moves 10 px along the
  // angle.
  const float speed = std::min(player.speed, cap);
  player.vx = ClearSmall(CosAt(player.knockAngle) / 256.0f * speed);
  player.vy = ClearSmall(SinAt(player.knockAngle) / 256.0f * speed);
}

void Move(BattleObject& player) {
  player.x += player.vx;
  player.y += player.vy;
}

void FlyWhileAirborne(BattleObject& player, int32_t s) {
  player.vz += GRAVITY;
  player.z += player.vz;
  KnockBackVelocity(player, FALL_SPEED_CAP);
  Move(player);
  // Passing the ground line counts as landing. Setting speed to 0 ends the knock-back, and the
  // next update takes the lying branch.
  if (player.z > GROUND_LINE) {
    SpawnEffect(player, EFFECT_LANDING);
    PlaySoundEffect(SE_DOWN);
    player.speed = 0.0f;
  }
  // Map collision turns back on once the upward speed has dropped to 1 or less.
  if (player.vz >= -1.0f) g_SkipMapCollision[s] = 0;
  if (g_FreezeTimer == 0) ++player.timer2;
}

float SettleLying(float v) {
  return std::fabs(v) < STOPPED ? 0.0f : v * LYING_DECAY;
}

void LieAndGetUp(BattleObject& player, int32_t s) {
  // A lying timer already run out must still let the player get up.
  if (--player.timer <= 0) {
    g_InvulnTimer[s] = GET_UP_PROTECTION;
    player.hitCooldown = GET_UP_PROTECTION;
    player.state = STATE_IDLE;
    player.z = 0.0f;
    player.timer2 = 0;
  }
  // Each update keeps 0.6 of the speed, then drops it to 0 below 1 px before blending to rest.
  player.vx = ClearSmall(SettleLying(player.vx));
  player.vy = ClearSmall(SettleLying(player.vy));
  BlendVelocity(player.vx, player.vy, 0.0f, 0.0f, 5, 1);
  Move(player);
}

}  // namespace

void UpdateHitSlide(BattleObject& player, int32_t) {
  // Only on the first update of the slide.
  if (player.timer == HIT_SLIDE_FRAMES) player.hitCooldown = 2;
  if (player.timer > 0) --player.timer;
  // The slide is over: the update that stands the player up moves it no more.
  if (player.timer == 0 && player.speed < 1.0f) {
    player.state = STATE_IDLE;
    return;
  }
  if (player.timer >= STAGGER_UNTIL) {
    player.vx = 0.0f;
    player.vy = 0.0f;
  } else {
    // Speed 10 decays to 9.1, then 8.28; under 0.1 it snaps to 0.
    player.speed = player.speed < STOPPED ? 0.0f : player.speed * SLIDE_DECAY;
    KnockBackVelocity(player, SLIDE_SPEED_CAP);
  }
  Move(player);
}

void UpdateKnockdown(BattleObject& player, int32_t slot) {
  if (!IsPlayerSlot(slot)) return;
  player.hitCooldown = KNOCKDOWN_PASS_THROUGH;
  // A held player goes along its knock-back with the higher cap, ignoring gravity and the ground.
  if (g_AttachedShotFlag[slot] == 1) {
    KnockBackVelocity(player, HELD_SPEED_CAP);
    Move(player);
  } else if (player.z <= GROUND_LINE) {
    FlyWhileAirborne(player, slot);
  } else {
    LieAndGetUp(player, slot);
  }
}
