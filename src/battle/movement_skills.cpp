// Every skill function both tests its own trigger and runs the skill's
// state, in the same call: a skill runs its first update on the frame it
// starts.
#include "battle/movement_skills.h"

#include "battle/arena_map.h"
#include "battle/attack_spawner.h"
#include "battle/effects.h"
#include "battle/player_movement.h"
#include "battle/shot_geometry.h"
#include "core/angles.h"
#include "core/input.h"
#include "core/numeric.h"
#include "core/resources.h"
#include "core/selection_state.h"
#include "platform/kit.h"

namespace {

// What starting a skill asks and does: the gauge it needs and takes, its
// timer, how much of the walking velocity it keeps and how long the gauge
// does not regenerate.
struct SkillStart {
  // The gauge needed to start the skill. `cost` can exceed it, so the gauge can go negative; for
  // example, a dash from 80 gauge leaves -40.
  float triggerGauge;
  float cost;
  int32_t timer;
  // Multiplies vx and vy once, when the skill starts.
  float keptVelocity;
  // Written to `g_RegenBlock` for the slot when the skill starts.
  int32_t regenBlock;
};

constexpr SkillStart DASH = {80.0f, 120.0f, 26, 0.2f, 40};
constexpr SkillStart WARP = {91.0f, 160.0f, 55, 0.2f, 64};
constexpr SkillStart FLIGHT = {91.0f, 170.0f, 102, 0.5f, 80};
constexpr SkillStart SWAP = {91.0f, 100.0f, 48, 0.2f, 48};
// The jump's timer counts up from 0, unlike the other skills, which count down.
constexpr SkillStart JUMP = {70.0f, 130.0f, 0, 1.0f, 48};
constexpr SkillStart CHARGE_DASH = {80.0f, 140.0f, 60, 0.2f, 52};
constexpr float BOMB_COST = 100.0f;

// A player's map box: 32 x 32, standing 16 px low.
constexpr int32_t BODY_BOX = 32;
constexpr int32_t BODY_BOX_Y_OFFSET = 16;

constexpr int32_t WARP_CLEARANCE = 24;  // half size of the boxes kept apart
// A map with no free spot left must not hold the battle in the warp's search.
constexpr int32_t WARP_SEARCH_DRAWS = 4096;

// After `ResolveSwap` sets the timer to 520, `UpdateSwapSkill` counts it down 20 updates to 500
// and then returns to idle.
constexpr int32_t SWAP_RESOLVED = 520;
constexpr int32_t SWAP_OVER = 500;

constexpr int32_t BOMB_FRAMES = 30;

// A counter of 1 marks the first update the button is held, so holding the button does not restart
// a skill.
int32_t SkillButton(int32_t s) {
  return g_HeldButton[GAME_BUTTON_STYLE_SPIRIT - 1][s];
}

bool IsStanding(const BattleObject& player) {
  return player.state == STATE_IDLE || player.state == STATE_WALK;
}

// A skill starts only from idle or walk, with enough gauge, on a fresh press, and while
// `g_StoryPhase` is 0. It sets `STATE_SKILL`, which the update functions then test.
bool StartSkill(BattleObject& player, int32_t s, const SkillStart& start) {
  if (!IsStanding(player) || player.gauge < start.triggerGauge || SkillButton(s) != 1 ||
      g_StoryPhase != 0) {
    return false;
  }
  player.timer = start.timer;
  player.state = STATE_SKILL;
  player.vx *= start.keptVelocity;
  player.vy *= start.keptVelocity;
  player.gauge -= start.cost;
  g_RegenBlock[s] = start.regenBlock;
  return true;
}

void Direction(int32_t heading, float speed, float& x, float& y) {
  x = CosAt(heading) / 256.0f * speed;
  y = SinAt(heading) / 256.0f * speed;
}

void SetVelocity(BattleObject& player, int32_t heading, float speed) {
  Direction(heading, speed, player.vx, player.vy);
}

// With weight w the velocity moves 1/(w+1) of the way to the target. For example, w = 8 takes vx
// from 0 toward 10 to about 1.11.
void EaseToward(BattleObject& player, int32_t heading, float speed, int32_t weight) {
  float x = 0.0f;
  float y = 0.0f;
  Direction(heading, speed, x, y);
  BlendVelocity(player.vx, player.vy, x, y, weight, 1);
}

// Keeps 6/7 of the velocity each update, easing toward a stop.
void Brake(BattleObject& player) {
  BlendVelocity(player.vx, player.vy, 0.0f, 0.0f, 6, 1);
}

// The eight-way target of a steered skill: the direction held times speed
// (straight left and right keep no vertical part), the heading following
// it; (0, 0) and false without a direction.
bool SteeringTarget(BattleObject& player, int32_t s, float speed, float& x, float& y) {
  int32_t heading = player.heading;
  x = 0.0f;
  y = 0.0f;
  if (!SteeringHeading(s, heading)) return false;
  Direction(heading, speed, x, y);
  if (heading == 0 || heading == 128) y = 0.0f;
  player.heading = heading;
  return true;
}

// Tests the 32 x 32 body box, set 16 px low, against the map blocks.
bool InBlock(float x, float y) {
  return FindMapBlockInBox(TruncToInt(x), TruncToInt(y), BODY_BOX, BODY_BOX, BODY_BOX_Y_OFFSET,
                           nullptr, nullptr) != 0;
}

float Clamp(float value, float low, float high) {
  return value < low ? low : value > high ? high : value;
}

// --- Warp ------------------------------------------------------------------------------

void SteerWarp(BattleObject& player, int32_t s) {
  // Steers at 12 when a direction is held; otherwise it keeps going along the current heading at
  // 8.
  if (!SteeringTarget(player, s, 12.0f, player.vx, player.vy)) {
    SetVelocity(player, player.heading, 8.0f);
  }
}

// Wanders off the block in random steps, drawing fresh spots away from the
// other fighters, until the spot is free. When the draws run out the warp
// ends where it began its search.
void LeaveBlock(BattleObject& player, int32_t s) {
  const float startX = player.x;
  const float startY = player.y;
  int32_t draws = 0;
  do {
    if (draws++ >= WARP_SEARCH_DRAWS) {
      player.x = startX;
      player.y = startY;
      return;
    }
    // Steps randomly on each axis by `RandomInt(256) - 128` and clamps the result to the arena
    // bounds.
    player.x = Clamp(player.x + static_cast<float>(RandomInt(256) - 128), ARENA_LEFT, ARENA_RIGHT);
    player.y = Clamp(player.y + static_cast<float>(RandomInt(256) - 128), ARENA_TOP, ARENA_BOTTOM);
    for (int32_t t = 0; t < PlayersInPlay(); ++t) {
      if (t == s) continue;
      const BattleObject& other = g_Players[t];
      // Redraws anywhere in the arena while the spot overlaps this fighter. These redraws count
      // against the same draw budget as the outer loop.
      while (draws < WARP_SEARCH_DRAWS && CheckBoxOverlap(player.x, player.y, other.x, other.y,
                                                          WARP_CLEARANCE, WARP_CLEARANCE)) {
        ++draws;
        player.x = static_cast<float>(RandomInt(588) + 32);
        player.y = static_cast<float>(RandomInt(400) + 32);
      }
    }
  } while (InBlock(player.x, player.y));
}

// --- Swap ------------------------------------------------------------------------------

bool SwapSpotFree(const BattleObject& familiar) {
  // The familiar's spot must be outside every block and strictly inside the arena bounds.
  return !InBlock(familiar.x, familiar.y) && familiar.x > ARENA_LEFT && familiar.x < ARENA_RIGHT &&
         familiar.y > ARENA_TOP && familiar.y < ARENA_BOTTOM;
}

// On a blocked spot the positions stay as they are and the protection is dropped by zeroing
// `hitCooldown`. Either way the timer jumps to 520, so the swap enters its 20-update tail.
void ResolveSwap(BattleObject& player, int32_t s) {
  BattleObject& familiar = g_Familiars[s];
  if (SwapSpotFree(familiar)) {
    const float x = player.x;
    const float y = player.y;
    player.x = familiar.x;
    player.y = familiar.y;
    familiar.x = x;
    familiar.y = y;
  } else {
    player.hitCooldown = 0;
  }
  player.timer = SWAP_RESOLVED;
}

// --- Bomb ------------------------------------------------------------------------------

void Detonate(BattleObject& player) {
  // Resets the timer to 0 so the bomb counts up toward `BOMB_FRAMES`.
  player.timer = 0;
  player.state = STATE_BOMB;
  PlaySoundEffect(SE_BOMB);
  SpawnEffect(player, EFFECT_LANDING);
}

bool IsBombing(const BattleObject& player) {
  return player.state == STATE_BOMB || player.state == STATE_BOMB_HIT;
}

}  // namespace

// The timer starts at 26 and is decremented at the end of each call. It reads 22 at the check on
// the fifth call, which launches the dash at speed 10. The fighter eases along the heading,
// leaving a star trail on odd timers, then brakes for the last 6 updates and returns to idle at 0.
void UpdateDashSkill(BattleObject& player, int32_t slot) {
  if (!IsPlayerSlot(slot)) return;
  if (StartSkill(player, slot, DASH)) {
    player.hitCooldown = 10;
    PlaySoundEffect(SE_DASH);
  }
  if (player.state != STATE_SKILL) return;
  if (player.timer == 22) SetVelocity(player, player.heading, 10.0f);
  if (--player.timer <= 0) {
    player.state = STATE_IDLE;
    Brake(player);
  } else if (player.timer <= 6) {
    Brake(player);
  } else {
    if (player.timer % 2 != 0) SpawnEffect(player, EFFECT_STAR_TRAIL);
    EaseToward(player, player.heading, 10.0f, 8);
  }
}

// Timeline of the timer: 48 plays the sound and sets a 40 hit cooldown. 35 launches at speed 9 and
// turns off map collision. From 34 down to 16 the fighter can be steered. At 15 collision returns,
// the fighter is moved off any block, and it stops.
void UpdateWarpSkill(BattleObject& player, int32_t slot) {
  if (!IsPlayerSlot(slot)) return;
  StartSkill(player, slot, WARP);
  if (player.state != STATE_SKILL) return;
  const int32_t t = player.timer;
  player.vx *= 0.9f;
  player.vy *= 0.9f;
  if (t == 48) {
    PlaySoundEffect(SE_TELEPO);
    player.hitCooldown = 40;
  }
  if (t == 35) {
    SetVelocity(player, player.heading, 9.0f);
    g_SkipMapCollision[slot] = 1;
  }
  if (t > 15 && t < 35) SteerWarp(player, slot);
  if (t == 15) {
    g_SkipMapCollision[slot] = 0;
    if (InBlock(player.x, player.y)) LeaveBlock(player, slot);
    player.vx = 0.0f;
    player.vy = 0.0f;
  }
  if (--player.timer <= 0) player.state = STATE_IDLE;
}

// The timer equals 102 only on the starting call, which sets an 84 hit cooldown. From 101 down to
// 27 the fighter steers at 4.5 with a swirl every fourth update. Outside that window the target is
// 0, so the velocity blends toward a stop.
void UpdateFlightSkill(BattleObject& player, int32_t slot) {
  if (!IsPlayerSlot(slot)) return;
  StartSkill(player, slot, FLIGHT);
  if (player.state != STATE_SKILL) return;
  const int32_t t = player.timer;
  if (t == 102) player.hitCooldown = 84;
  float x = 0.0f;
  float y = 0.0f;
  if (t > 26 && t < 102) {
    if (t % 4 == 1) SpawnEffect(player, EFFECT_SWIRL);
    SteeringTarget(player, slot, 4.5f, x, y);
  }
  BlendVelocity(player.vx, player.vy, x, y, 8, 1);
  if (--player.timer <= 0) player.state = STATE_IDLE;
}

// Timeline of the timer from 48: protection is held at 22 from 47 until the swap resolves at 35.
// `ResolveSwap` then moves the timer above 500, and the first branch runs the remaining updates.
void UpdateSwapSkill(BattleObject& player, int32_t slot) {
  if (!IsPlayerSlot(slot)) return;
  if (StartSkill(player, slot, SWAP)) {
    player.hitCooldown = 22;
    PlaySoundEffect(SE_DORODORO);
  }
  if (player.state != STATE_SKILL) return;
  const int32_t t = player.timer;
  player.vx *= 0.9f;
  player.vy *= 0.9f;
  if (t > SWAP_OVER) {
    if (--player.timer <= SWAP_OVER) player.state = STATE_IDLE;
    return;
  }
  // Untouchable until the swap resolves.
  if (t <= 47 && player.hitCooldown >= 20) player.hitCooldown = 22;
  if (t == 35) ResolveSwap(player, slot);
  --player.timer;
}

// The first two updates only steer. From the third on, vz rises by 0.2 per update from -4, so the
// fighter peaks after 20 updates and lands after about 40. Landing restores idle and clears the
// 1000 hit cooldown.
void UpdateJumpSkill(BattleObject& player, int32_t slot) {
  if (!IsPlayerSlot(slot)) return;
  if (StartSkill(player, slot, JUMP)) {
    player.hitCooldown = 1000;
    player.vz = -4.0f;
    PlaySoundEffect(SE_JUMP);
    SpawnEffect(player, EFFECT_LANDING);
  }
  if (player.state != STATE_SKILL) return;
  float x = 0.0f;
  float y = 0.0f;
  SteeringTarget(player, slot, 4.0f, x, y);
  BlendVelocity(player.vx, player.vy, x, y, 32, 1);
  if (++player.timer < 3) return;
  player.vz += 0.2f;
  player.z += player.vz;
  if (player.z >= 0.0f) {
    player.state = STATE_IDLE;
    player.z = 0.0f;
    player.hitCooldown = 0;
    player.timer = 0;
  }
}

// A fresh press from idle, walk or charge spends 100 gauge, clears the charge frames and
// detonates. The bomb state ends once the timer passes 30.
void UpdateBombSkill(BattleObject& player, int32_t slot) {
  if (!IsPlayerSlot(slot)) return;
  const bool pressed = SkillButton(slot) == 1;
  const bool free = IsStanding(player) || player.state == STATE_CHARGE;
  if (pressed && free && g_StoryPhase == 0) {
    player.gauge -= BOMB_COST;
    g_ChargeFrames[slot] = 0;
    Detonate(player);
  }
  if (!IsBombing(player)) return;
  if (++player.timer > BOMB_FRAMES) {
    player.state = STATE_IDLE;
    player.z = 0.0f;
    player.hitCooldown = 0;
    player.timer = 0;
  }
  // A bomb that absorbed a shot may be set off again at no cost.
  if (pressed && player.state == STATE_BOMB_HIT) Detonate(player);
}

// Timeline of the timer from 60: while it is above 44 the heading turns 16 units per update. That
// is 16 updates, exactly one full turn. At 44 the fighter launches at 18 and spawns attack 8. 34
// adds a reversed afterimage, and 32 halves the velocity. Only the timers strictly between 32 and
// 44 keep easing toward speed 18.
void UpdateChargeDashSkill(BattleObject& player, int32_t slot) {
  if (!IsPlayerSlot(slot)) return;
  if (StartSkill(player, slot, CHARGE_DASH)) player.holdFlag = 0;
  if (player.state != STATE_SKILL) return;
  const int32_t t = player.timer;
  if (t > 44) player.heading = WrapAngle(player.heading + 16);
  if (t == 48) player.hitCooldown = -14;
  if (t == 44) {
    SetVelocity(player, player.heading, 18.0f);
    PlaySoundEffect(SE_DASH);
    SpawnAttack(player, 8, slot);
    SpawnEffect(player, EFFECT_AFTERIMAGE);
  }
  if (t == 34) SpawnEffect(player, EFFECT_AFTERIMAGE_REVERSED);
  if (t == 32) {
    player.vx *= 0.5f;
    player.vy *= 0.5f;
    PlaySoundEffect(SE_DASH);
  }
  if (--player.timer <= 0) {
    player.state = STATE_IDLE;
    Brake(player);
  } else if (player.timer >= 44 || player.timer <= 32) {
    Brake(player);
  } else {
    EaseToward(player, player.heading, 18.0f, 8);
  }
}
