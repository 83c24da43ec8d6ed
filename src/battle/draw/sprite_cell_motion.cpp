/*
 * Builds the CellCall snapshot that the sprite cell pickers read, along with helpers they share.
 * MakeCellCall copies the object, its owner player, timers, scene clock, attack variant and
 * elapsed attack time, and folds ghost states onto normal states. ResolvePick, IdleCycle and
 * ApplyHitTint turn that snapshot into a cell or a tint. The motion helpers move the owner player
 * (Spin, the hops, the lunge) or the object (the jitter); Spin, the hops and the lunge do nothing
 * while the freeze timer runs, and Spin and the hops take double steps at half rate.
 */
#include "battle/draw/sprite_cell_motion.h"

#include <cstdint>
#include <functional>

#include "battle/effects.h"
#include "battle/shot_geometry.h"
#include "core/angles.h"
#include "core/attack_tables.h"
#include "core/loop_state.h"
#include "core/numeric.h"
#include "core/resources.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "platform/kit.h"

namespace sprite_cells {

namespace {

// Ghost states map onto normal states by subtracting GHOST_FIRST, so the ghost range lines up with
// the states from 0.
constexpr int32_t GHOST_FIRST = STATE_GHOST_IDLE;
constexpr int32_t GHOST_LAST = STATE_GHOST_ATTACK_FOLLOW_THROUGH;

bool IsHalfRate() {
  return g_DisplayConfig.halfRatePresent != 0;
}

bool Frozen() {
  return g_FreezeTimer != 0;
}

int32_t AttackDuration(int32_t slot) {
  const int32_t attack = g_CurrentAttack[slot];
  // Any attack outside 1 to ATTACKS_PER_CHARACTER has duration 0, so elapsed becomes minus the
  // timer.
  if (attack < 1 || attack > ATTACKS_PER_CHARACTER) return 0;
  return g_AttackTables[slot].attacks[attack - 1].duration;
}

bool IsRealPlayerRecord(const BattleObject& object) {
  // std::less orders any two pointers, even unrelated ones. The test is true only for addresses
  // inside g_Players.
  const std::less<const BattleObject*> before;
  return !before(&object, &g_Players[0]) && before(&object, &g_Players[PLAYER_SLOTS]);
}

bool IsEnemy(int32_t slot, int32_t other) {
  // In team mode only players on another team are enemies; otherwise every other slot is.
  if (g_TeamMode == 1) return g_Team[other] != g_Team[slot];
  return other != slot;
}

// The heading from the object to the nearest living enemy, or the object's
// own heading when there is none.
int32_t HeadingToNearestEnemy(const CellCall& call) {
  const int32_t ox = TruncToInt(call.object.x);
  const int32_t oy = TruncToInt(call.object.y);
  int32_t nearest = -1;
  int32_t best = 0;
  for (int32_t i = 0; i < PlayersInPlay(); ++i) {
    const BattleObject& other = g_Players[i];
    if (IsKnockedOut(other) || !IsEnemy(call.slot, i)) continue;
    const int32_t distance = GetDistanceSquared(ox, oy, TruncToInt(other.x), TruncToInt(other.y));
    // On equal distance the lower slot stays the choice.
    if (nearest < 0 || distance < best) {
      nearest = i;
      best = distance;
    }
  }
  if (nearest < 0) return call.object.heading;
  const BattleObject& enemy = g_Players[nearest];
  return AngleFromTo(call.object.x, call.object.y, enemy.x, enemy.y);
}

}  // namespace

CellCall MakeCellCall(BattleObject& object, int32_t flag) {
  const int32_t slot = object.slot;
  int32_t state = object.state;
  if (state >= GHOST_FIRST && state <= GHOST_LAST) state -= GHOST_FIRST;
  return CellCall{
      .object = object,
      .player = g_Players[slot],
      .slot = slot,
      .flag = flag,
      .state = state,
      .t = object.timer,
      .t2 = object.timer2,
      .clock = g_SceneClock,
      .variant = g_AttackAnimVariant[slot],
      .elapsed = AttackDuration(slot) - object.timer,
      .spellVariant = g_SpellVariant[slot],
      .rowHeading = object.heading,
  };
}

int32_t ResolvePick(const CellCall& call, Pick pick, int32_t rowWidth) {
  if (!pick.withRow) return pick.value;
  // The value plus one row per heading octant: heading 100 with a row width of 4 gives 3 rows, or
  // 12 cells.
  return pick.value + rowWidth * (WrapAngle(call.rowHeading) / 32);
}

int32_t IdleCycle(const CellCall& call) {
  static constexpr int32_t IDLE[4] = {0, 1, 2, 1};
  // Steps through 0, 1, 2, 1, holding each for 8 frames.
  return Cycle4(IDLE, call.clock / 8);
}

void ApplyHitTint(const CellCall& call, HitTint tint) {
  const bool shows =
      call.state == STATE_HIT_SLIDE ? Remainder(call.clock, 3) == 0 : Remainder(call.t, 3) == 0;
  if (!shows) return;
  if (tint == HitTint::kPaleRed) {
    SetDrawTint(255, 160, 160);
  } else {
    SetDrawTint(255, 0, 0);
  }
}

void Spin(const CellCall& call, int32_t amount) {
  if (Frozen()) return;
  // Turning must keep the heading an angle: its octant picks the sheet row
  // and later look-ups index the angle tables with it.
  const int32_t step = IsHalfRate() ? 2 * amount : amount;
  call.player.heading = WrapAngle(WrapAngle(call.player.heading) + step);
}

void HopChar0(const CellCall& call) {
  BattleObject& player = call.player;
  // Runs only while the player is in the air (z below 0). vz gains 0.2 per frame (0.4 at half
  // rate) while below 3, and landing zeroes vz and spawns the landing effect.
  if (Frozen() || player.z >= 0.0f) return;
  player.hitCooldown = 2;
  if (player.vz < 3.0f) player.vz += IsHalfRate() ? 0.4f : 0.2f;
  player.z += player.vz;
  if (player.z >= 0.0f) {
    player.vz = 0.0f;
    SpawnEffect(player, EFFECT_LANDING);
  }
}

void HopChar8(const CellCall& call) {
  BattleObject& player = call.player;
  if (Frozen() || call.object.z >= 0.0f) return;
  // The height comes from the object, and the player is pushed back along the object's heading
  // each airborne frame.
  SetVelocityAlong(player, call.object.heading, -6.0f);
  player.hitCooldown = 2;
  if (player.vz < 2.0f) player.vz += IsHalfRate() ? 0.7f : 0.35f;
  player.z += player.vz;
  if (player.z >= 0.0f) {
    player.vz = 0.0f;
    SpawnEffect(player, EFFECT_LANDING);
  }
}

void LungeChar8(const CellCall& call) {
  BattleObject& player = call.player;
  const int32_t heading = call.object.heading;
  if (Frozen()) return;
  if (call.t == 80) {
    // On timer 80 the player turns 32 minus 64 times RandomInt(1) off the object's heading, and a
    // dash sound plays.
    player.heading = WrapAngle(WrapAngle(heading) + 32 - 64 * RandomInt(1));
    PlaySoundEffect(SE_DASH);
  }
  // From timer 79 down to 73 the player dashes at speed 12 along the object's heading.
  if (call.t > 72 && call.t < 80) {
    SetVelocityAlong(player, heading, 12.0f);
    player.hitCooldown = -2;
  }
  if (call.t == 72) {
    // On timer 72 the dash drops to a fifth of its speed and the player faces the nearest enemy.
    player.vx *= 0.2f;
    player.vy *= 0.2f;
    player.heading = HeadingToNearestEnemy(call);
  }
}

void JitterChar5(const CellCall& call) {
  const float dx = static_cast<float>(RandomInt(2) - 1);
  const float dy = static_cast<float>(RandomInt(2) - 1);
  // The jitter belongs to the picture: a real record passed in (the cut-in)
  // must not wander, though the draws are made all the same.
  if (IsRealPlayerRecord(call.object)) return;
  call.object.x += dx;
  call.object.y += dy;
}

}  // namespace sprite_cells
