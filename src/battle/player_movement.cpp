/*
 * Each fighter gets one movement update per battle update. `UpdatePlayerMovement` picks a walk
 * speed, eases the velocity toward the held direction unless a skill owns the state, and runs the
 * spell-card and power-up triggers. Unless the fighter is charging, it then dispatches the
 * character's movement skill, zeroes tiny velocities and moves. `SteeringHeading` turns the four
 * direction counters into one of eight headings on a 256-unit circle, and `movement_skills` uses
 * it too. `player.state` carries the hand-offs: `Steer` switches between idle and walk, the
 * triggers may enter charge, and skills set `STATE_SKILL`.
 */
#include "battle/player_movement.h"

#include <cmath>

#include "battle/charge_state.h"
#include "battle/effects.h"
#include "battle/movement_skills.h"
#include "battle/spell_cards.h"
#include "core/angles.h"
#include "core/input.h"

namespace {

// Walking speed by character id, and what the power-up adds to it. Id 11
// has an entry though no fighter uses it.
constexpr float WALK_SPEEDS[] = {3.5f, 3.0f, 4.0f, 3.2f, 4.0f, 3.5f,
                                 3.8f, 2.8f, 4.2f, 3.0f, 3.8f, 4.2f};
// Added only during the power-up. For example, id 2 walks at 4.0 + 1.5 = 5.5, while id 7 slows to
// 1.8.
constexpr float POWER_UP_SPEED_BONUS[] = {0.75f, 0.0f,  1.5f, 0.0f, 0.5f, 1.0f,
                                          0.75f, -1.0f, 1.6f, 0.0f, 0.5f, 1.5f};
constexpr int32_t SPEED_TABLE_IDS = sizeof WALK_SPEEDS / sizeof WALK_SPEEDS[0];

// With `holdFlag` set, the speed is 1.5 times the walk speed and easing slows to weight 10.
constexpr float HOLD_SPEED_FACTOR = 1.5f;
constexpr int32_t EASING = 5;
constexpr int32_t HOLD_EASING = 10;
// On the first update the style button is held, a standing fighter's velocity is set straight to
// 0.8 times the target, skipping the easing.
constexpr float HOLD_PRESS_SNAP = 0.8f;
constexpr float STANDSTILL_SPEED = 0.1f;

constexpr int32_t POWER_UP_PRESS_WINDOW = 3;  // buttons 1 and 2 within three frames
constexpr int32_t CHARACTER_3_POWER_UP_HP = 175;
constexpr int32_t CHARACTER_5_POWER_UP_HP = 80;
constexpr int32_t LOW_LIFE_HP = 80;

int32_t Held(int32_t button, int32_t s) {
  return g_HeldButton[button - 1][s];
}

bool IsStanding(const BattleObject& player) {
  return player.state == STATE_IDLE || player.state == STATE_WALK;
}

bool HasSpellStock(int32_t s) {
  return g_SpellStock[s] >= SPELL_CARD_COST;
}

// Only the speed table's ids walk; any other id stands still.
float WalkSpeed(const BattleObject& player, int32_t s) {
  const int32_t id = player.characterId;
  if (id < 0 || id >= SPEED_TABLE_IDS) return 0.0f;
  return WALK_SPEEDS[id] + (InPowerUp(s) ? POWER_UP_SPEED_BONUS[id] : 0.0f);
}

float ChargeSteeringFactor(const BattleObject& player) {
  if (player.characterId == 0) return 0.9f;
  if (player.characterId == 5) return 0.75f;
  return 0.85f;
}

// Easing 5 moves 1/6 of the way each update; for example, vx goes from 0 toward 3.5 to about 0.58.
// A fighter in charge steers at a per-character fraction of the speed.
void Steer(BattleObject& player, int32_t s, float speed, int32_t easing) {
  int32_t heading = player.heading;
  float targetX = 0.0f;
  float targetY = 0.0f;
  if (SteeringHeading(s, heading)) {
    if (IsStanding(player)) player.state = STATE_WALK;
    targetX = CosAt(heading) / 256.0f * speed;
    targetY = heading == 0 || heading == 128 ? 0.0f : SinAt(heading) / 256.0f * speed;
  } else if (IsStanding(player)) {
    player.state = STATE_IDLE;
  }
  if (player.state == STATE_CHARGE) {
    const float factor = ChargeSteeringFactor(player);
    targetX *= factor;
    targetY *= factor;
  }
  // With `noMoveFlag` set, the target is zeroed and the heading is left unchanged, so the fighter
  // eases to a stop facing the same way.
  if (player.noMoveFlag == 1) {
    targetX = 0.0f;
    targetY = 0.0f;
  } else {
    player.heading = WrapAngle(heading);
  }
  BlendVelocity(player.vx, player.vy, targetX, targetY, easing, 1);
  if (IsStanding(player) && Held(GAME_BUTTON_STYLE_VESRA, s) == 1) {
    player.vx = targetX * HOLD_PRESS_SNAP;
    player.vy = targetY * HOLD_PRESS_SNAP;
  }
}

void EnterCharge(BattleObject& player, int32_t s, int32_t chargeFrames) {
  player.state = STATE_CHARGE;
  player.timer = 0;
  g_ChargeFrames[s] = chargeFrames;
}

// With `holdFlag` set, ids 1 and 5 enter charge if they have stock and are not powered up (id 5
// with its wind-up frames); every other id starts the card in mode 1. Without the flag, id 4
// enters charge outside the power-up, and every other case starts the card in mode 0.
void TriggerSpellCard(BattleObject& player, int32_t s) {
  const int32_t id = player.characterId;
  const bool windUpReady = HasSpellStock(s) && !InPowerUp(s);
  if (player.holdFlag == 1) {
    if (id == 1 || id == 5) {
      if (windUpReady) EnterCharge(player, s, id == 5 ? CHAR5_SPELL_WIND_UP : 0);
      return;
    }
    StartSpellCard(player, s, 1);
    return;
  }
  if (id == 4 && !InPowerUp(s)) {
    if (HasSpellStock(s)) EnterCharge(player, s, 0);
    return;
  }
  StartSpellCard(player, s, 0);
}

// Ids 3 and 5 need spell stock, no active power-up and hp at or below their limit (175 and 80),
// and they enter charge first. Every other id starts the power-up directly.
void TriggerPowerUp(BattleObject& player, int32_t s) {
  const bool windUpReady = HasSpellStock(s) && !InPowerUp(s);
  switch (player.characterId) {
    case 3:
      if (windUpReady && player.hp <= CHARACTER_3_POWER_UP_HP) EnterCharge(player, s, 0);
      break;
    case 5:
      if (windUpReady && player.hp <= CHARACTER_5_POWER_UP_HP) {
        EnterCharge(player, s, CHAR5_POWER_UP_WIND_UP);
        SpawnEffect(player, EFFECT_POWER_UP_WIND_UP);
      }
      break;
    default:
      StartPowerUpMode(player, s);
      break;
  }
}

bool InFightingTime() {
  return g_RoundClock > ROUND_INTRO_FRAMES && g_RoundEndTimer == 0;
}

// Both buttons must have counters from 1 to 3. For example, A held 2 updates and B held 1
// qualifies.
bool PressedTogether(int32_t a, int32_t b, int32_t s) {
  const int32_t first = Held(a, s);
  const int32_t second = Held(b, s);
  return first >= 1 && first <= POWER_UP_PRESS_WINDOW && second >= 1 &&
         second <= POWER_UP_PRESS_WINDOW;
}

void RunTriggers(BattleObject& player, int32_t s) {
  // A nonzero `recovery` blocks both triggers.
  if (player.recovery != 0) return;
  if (Held(GAME_BUTTON_SPELL, s) == 1 && IsStanding(player) && InFightingTime()) {
    TriggerSpellCard(player, s);
  }
  const bool mayPowerUp = player.state >= STATE_IDLE && player.state <= STATE_ATTACK_MOVING;
  if (mayPowerUp && InFightingTime() &&
      PressedTogether(GAME_BUTTON_ATTACK_A, GAME_BUTTON_ATTACK_B, s)) {
    TriggerPowerUp(player, s);
  }
}

void RunSkill(BattleObject& player, int32_t s) {
  switch (player.characterId) {
    case 0:
    case 10:
      UpdateBombSkill(player, s);
      break;
    case 1:
      UpdateJumpSkill(player, s);
      break;
    case 2:
      UpdateDashSkill(player, s);
      break;
    case 3:
      UpdateWarpSkill(player, s);
      break;
    case 4:
      UpdateSwapSkill(player, s);
      break;
    case 5:
    case 6:
    case 7:
      UpdateFlightSkill(player, s);
      break;
    case 8:
      UpdateChargeDashSkill(player, s);
      break;
    default:
      break;
  }
}

float StandStill(float v) {
  return std::fabs(v) < STANDSTILL_SPEED ? 0.0f : v;
}

}  // namespace

// The headings are 0 for right, 64 for up, 128 for left and 192 for down, with diagonals between
// them. Holding both up and down cancels that pair and falls through to the left and right test.
bool SteeringHeading(int32_t s, int32_t& heading) {
  const bool up = g_HeldUp[s] > 0;
  const bool down = g_HeldDown[s] > 0;
  const bool left = g_HeldLeft[s] > 0;
  const bool right = g_HeldRight[s] > 0;
  if (!up && down) {
    heading = left ? 160 : right ? 224 : 192;
  } else if (up && !down) {
    heading = left ? 96 : right ? 32 : 64;
  } else if (left && !right) {
    heading = 128;
  } else if (right && !left) {
    heading = 0;
  } else {
    return false;
  }
  return true;
}

// Worked example with b = 6, c = 1, v = 7 and target 0: v becomes 6.
void BlendVelocity(float& vx, float& vy, float targetX, float targetY, int32_t b, int32_t c) {
  vx = (static_cast<float>(b) * vx + static_cast<float>(c) * targetX) / static_cast<float>(b + c);
  vy = (static_cast<float>(b) * vy + static_cast<float>(c) * targetY) / static_cast<float>(b + c);
}

void UpdatePlayerMovement(BattleObject& player, int32_t slot) {
  if (!IsPlayerSlot(slot)) return;
  const int32_t s = slot;
  g_AttachedShotFlag[s] = 0;
  // The latch is only ever set here, never cleared.
  if (player.characterId == 0 && player.hp < LOW_LIFE_HP) g_LowLifeLatch[s] = 1;
  float speed = WalkSpeed(player, s);
  // Only character 5 keeps `holdFlag` while charging.
  if (player.state == STATE_CHARGE && player.characterId != 5) player.holdFlag = 0;
  int32_t easing = EASING;
  if (player.holdFlag == 1) {
    speed *= HOLD_SPEED_FACTOR;
    easing = HOLD_EASING;
  }
  if (player.state != STATE_SKILL && g_StoryPhase == 0) Steer(player, s, speed, easing);
  RunTriggers(player, s);
  // A charging fighter's velocity is blended above but not applied to its position, and no skill
  // runs for it.
  if (player.state == STATE_CHARGE) return;
  if (RoundIntroOver()) RunSkill(player, s);
  // Speeds under 0.1 on an axis snap to 0, so easing toward a stop actually ends.
  player.vx = StandStill(player.vx);
  player.vy = StandStill(player.vy);
  player.x += player.vx;
  player.y += player.vy;
  if (player.state == STATE_WALK) ++player.timer;
  if (player.state == STATE_IDLE && !InPowerUp(s)) player.timer = 0;
}
