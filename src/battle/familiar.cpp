// The familiar trails its master, waits while the master skills or holds
// button 4, and flies off when the master's attack 3 launches it.
#include "battle/familiar.h"

#include "battle/arena_map.h"
#include "battle/attack_spawner.h"
#include "battle/effects.h"
#include "battle/player_movement.h"
#include "battle/shot_geometry.h"
#include "core/angles.h"
#include "core/loop_state.h"
#include "core/numeric.h"
#include "core/story_state.h"

namespace {

// The state written once the launch timer runs down, which hands the familiar back to the follow
// update.
constexpr int32_t FAMILIAR_FOLLOWING = 1;

constexpr float TRAIL_DISTANCE = 24.0f;
// 160 squared: beyond this the familiar speeds up and blends harder toward its spot.
constexpr int32_t FAR_DISTANCE_SQUARED = 25600;  // 160 px
// Speed rises or falls by this much each update, within SLOWEST and FASTEST. Starting from 3.5, 37
// far updates reach the 9.0 cap.
constexpr float SPEED_STEP = 0.15f;
constexpr float SLOWEST = 3.5f;
constexpr float FASTEST = 9.0f;
constexpr int32_t EASING = 12;

constexpr float LAUNCH_SPEED = 16.0f;
constexpr int32_t LAUNCH_FRAMES = 120;
constexpr float LAUNCH_DECAY = 0.9f;
constexpr float STANDSTILL_SPEED = 0.1f;
// The burst window is counted on the launch timer, which falls from 120.
constexpr int32_t BURST_UNTIL = 80;
constexpr int32_t BURST_FROM = 64;
constexpr int32_t POWER_UP_BURST_FROM = 48;
constexpr float BURST_GAUGE = 10.0f;

// A nonzero result means a map block lies in the box around the familiar's spot.
bool SpotInBlock(const BattleObject& familiar) {
  return FindMapBlockInBox(TruncToInt(familiar.x), TruncToInt(familiar.y), 32, 32, 16, nullptr,
                           nullptr) != 0;
}

void Wait(BattleObject& familiar) {
  // Blends the velocity toward rest instead of stopping it at once.
  BlendVelocity(familiar.vx, familiar.vy, 0.0f, 0.0f, EASING, 3);
}

// Toward the point 24 px behind the master, faster while far from it.
void Follow(BattleObject& familiar, const BattleObject& master) {
  // The target is TRAIL_DISTANCE behind the master along its heading.
  const int32_t targetX = TruncToInt(master.x - CosAt(master.heading) / 256.0f * TRAIL_DISTANCE);
  const int32_t targetY = TruncToInt(master.y - SinAt(master.heading) / 256.0f * TRAIL_DISTANCE);
  const bool far = GetDistanceSquared(TruncToInt(familiar.x), TruncToInt(familiar.y), targetX,
                                      targetY) > FAR_DISTANCE_SQUARED;
  familiar.speed += far ? SPEED_STEP : -SPEED_STEP;
  if (familiar.speed < SLOWEST) familiar.speed = SLOWEST;
  if (familiar.speed > FASTEST) familiar.speed = FASTEST;
  const int32_t angle =
      AngleFromTo(familiar.x, familiar.y, static_cast<float>(targetX), static_cast<float>(targetY));
  // The blend uses 3 when far and 1 when near, so a distant familiar closes in more sharply.
  BlendVelocity(familiar.vx, familiar.vy, CosAt(angle) / 256.0f * familiar.speed,
                SinAt(angle) / 256.0f * familiar.speed, EASING, far ? 3 : 1);
}

float Decay(float v) {
  // Each update keeps 0.9 of the speed, and anything under 0.1 snaps to 0. Launch speed 16 falls
  // to 14.4, then 12.96.
  return v > -STANDSTILL_SPEED && v < STANDSTILL_SPEED ? 0.0f : v * LAUNCH_DECAY;
}

void Launch(BattleObject& familiar, const BattleObject& master) {
  familiar.speed = LAUNCH_SPEED;
  familiar.heading = master.heading;
  familiar.vx = CosAt(familiar.heading) / 256.0f * LAUNCH_SPEED;
  familiar.vy = SinAt(familiar.heading) / 256.0f * LAUNCH_SPEED;
  // The launch lasts LAUNCH_FRAMES updates, counted down in UpdateFamiliarLaunch.
  familiar.timer = LAUNCH_FRAMES;
}

// The master fires its attack 3 from the flying familiar, 10 gauge a shot.
void Burst(const BattleObject& familiar, BattleObject& master, int32_t slot) {
  // Bursts run while the timer is from 64 to 79, or from 48 during power-up. That allows up to 16
  // shots, or 32, each costing 10 gauge.
  const int32_t from = g_PowerUpFrames[slot] > 0 ? POWER_UP_BURST_FROM : BURST_FROM;
  if (familiar.timer < from || familiar.timer >= BURST_UNTIL || master.gauge < BURST_GAUGE) return;
  SpawnAttack(master, 3, slot);
  master.gauge -= BURST_GAUGE;
}

}  // namespace

void UpdateFamiliarFollow(BattleObject& familiar, int32_t slot) {
  // In story phases past the first the familiar is not updated at all.
  if (!IsPlayerSlot(slot) || (g_StoryMode > 0 && g_StoryPhase > 0)) return;
  const BattleObject& master = g_Players[slot];
  familiar.slot = static_cast<int16_t>(slot);
  familiar.characterId = master.characterId;
  // Rewritten each update because the draw list overwrites drawClass on drawn frames.
  familiar.drawClass = FAMILIAR_MARK;
  // Inside a block it keeps following even while the master skills or holds the button.
  if ((master.state == STATE_SKILL || master.holdFlag == 1) && !SpotInBlock(familiar)) {
    Wait(familiar);
  } else {
    Follow(familiar, master);
  }
  // The trail comes every other update and is suppressed during power-up.
  if (g_SceneClock % 2 == 0 && g_PowerUpFrames[slot] <= 0)
    SpawnEffect(familiar, EFFECT_FAMILIAR_TRAIL);
  familiar.heading = master.heading;
  // Following counts the timer up, while the launch update starts only from 0. Whatever enters the
  // launch state must zero the timer first.
  ++familiar.timer;
  familiar.x += familiar.vx;
  familiar.y += familiar.vy;
}

void UpdateFamiliarLaunch(BattleObject& familiar, int32_t slot) {
  if (!IsPlayerSlot(slot)) return;
  BattleObject& master = g_Players[slot];
  // Timer 0 marks the first launch update. Later updates only decay the velocity and may fire.
  if (familiar.timer == 0) {
    Launch(familiar, master);
  } else {
    familiar.vx = Decay(familiar.vx);
    familiar.vy = Decay(familiar.vy);
    Burst(familiar, master, slot);
  }
  if (g_SceneClock % 2 == 0) SpawnEffect(familiar, EFFECT_FAMILIAR_TRAIL);
  familiar.x += familiar.vx;
  familiar.y += familiar.vy;
  // Launch sets 120 and this takes it to 119. After 120 updates in all the familiar returns to
  // following.
  if (--familiar.timer <= 0) familiar.state = FAMILIAR_FOLLOWING;
}
