#include "battle/cpu_opponent.h"

#include <algorithm>
#include <cstdint>

#include "battle/shot_geometry.h"
#include "core/angles.h"
#include "core/input.h"
#include "core/loop_state.h"
#include "core/numeric.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "platform/kit.h"

namespace {

constexpr int32_t THINK_FROM_ROUND_CLOCK = 10;
constexpr int32_t ATTACK_RADIUS = 250;
constexpr int32_t THREAT_RADIUS = 200;
constexpr int32_t THREAT_ANGLE = 32;
constexpr int32_t APPROACH_DECISION = 39;
constexpr int32_t ATTACK_DECISION = 48;
constexpr int32_t EVADE_DECISION = 39;
constexpr int32_t EVADE_FRAMES = 40;
constexpr int32_t STUCK_TURN_FROM = 36;
constexpr int32_t EVADE_WALK_PRESS = 36;
constexpr int32_t LOW_HP = 200;
// The aim offsets added to the heading toward the target before its low
// five bits are cleared: the next eighth of a turn, or the nearest one.
constexpr int32_t AIM_NEXT_EIGHTH = 31;
constexpr int32_t AIM_NEAREST_EIGHTH = 15;
constexpr int32_t EIGHTH_MASK = ~31;

// The random axes of an approach that does not aim: up, down, left, right.
constexpr int32_t RANDOM_AXES[4] = {64, 192, 128, 0};

struct DirectionPress {
  bool up, down, left, right;
};

// The pad directions of each eighth of a turn, from 0 (right) anticlockwise.
constexpr DirectionPress HEADING_PRESSES[8] = {
    {false, false, false, true}, {true, false, false, true},  {true, false, false, false},
    {true, false, true, false},  {false, false, true, false}, {false, true, true, false},
    {false, true, false, false}, {false, true, false, true},
};

int32_t CpuDifficulty() {
  // A damaged settings file must not stretch the reaction times past the
  // four difficulties or overflow the dwell arithmetic.
  return std::clamp(g_GameConfig.difficulty, static_cast<int32_t>(DIFFICULTY_EASY),
                    static_cast<int32_t>(DIFFICULTY_LUNATIC));
}

bool MayThink(const BattleObject& player) {
  return g_SceneId == SCENE_BATTLE && player.noMoveFlag == 0 && player.state != STATE_SPELL_CARD &&
         player.state != STATE_KO_BURST && g_FreezeTimer == 0 &&
         g_RoundClock >= THINK_FROM_ROUND_CLOCK;
}

// --- Presses --------------------------------------------------------------------------

// A press of n frames; the held counter drops to 0 so the press counts as new.
void PressButton(int32_t slot, int32_t button, int32_t frames) {
  g_HeldButton[button - 1][slot] = 0;
  g_CpuPressButton[button - 1][slot] = frames;
}

void PressPowerUp(int32_t slot) {
  PressButton(slot, GAME_BUTTON_ATTACK_A, 1);
  PressButton(slot, GAME_BUTTON_ATTACK_B, 1);
}

void PressHeading(int32_t slot, int32_t heading, int32_t frames) {
  const DirectionPress& press = HEADING_PRESSES[WrapAngle(heading) >> 5];
  if (press.up) g_CpuPressUp[slot] = frames;
  if (press.down) g_CpuPressDown[slot] = frames;
  if (press.left) g_CpuPressLeft[slot] = frames;
  if (press.right) g_CpuPressRight[slot] = frames;
}

// --- Steering -------------------------------------------------------------------------

// The heading toward the target, turned by offset and cut to an eighth of a turn.
int32_t AimAt(const BattleObject& player, const BattleObject& target, int32_t offset) {
  const int32_t toward = AngleFromTo(player.x, player.y, target.x, target.y);
  return WrapAngle(toward + offset) & EIGHTH_MASK;
}

bool IsOneOf(int32_t heading, int32_t a, int32_t b, int32_t c) {
  return heading == a || heading == b || heading == c;
}

void AvoidEdges(BattleObject& player) {
  const int32_t h = player.heading;
  const bool reverse = (IsOneOf(h, 96, 128, 160) && player.x < 96.0f) ||
                       (IsOneOf(h, 32, 64, 96) && player.y < 88.0f) ||
                       (IsOneOf(h, 224, 0, 32) && player.x > 544.0f) ||
                       (IsOneOf(h, 160, 192, 224) && player.y > 392.0f);
  // A reversed heading is still one of the eight the pad can press.
  if (reverse) player.heading = WrapAngle(h + 128);
}

// A player that has not moved since its position history last shifted
// turns a quarter, once its mode has run a while.
void TurnWhenStuck(BattleObject& player, int32_t timer) {
  if (timer > STUCK_TURN_FROM) return;
  if (player.x != player.trailX[0] || player.y != player.trailY[0]) return;
  // The turned heading is still one of the eight the pad can press.
  player.heading = WrapAngle(player.heading + 64);
}

// --- Scans ----------------------------------------------------------------------------

bool IsOpponent(int32_t slot, int32_t other) {
  if (g_TeamMode == 1) return g_Team[slot] != g_Team[other];
  return true;
}

bool IsOwnSidesShot(const BattleObject& shot, int32_t slot) {
  if (g_TeamMode == 1) return static_cast<float>(g_Team[slot]) == shot.gauge;
  return static_cast<float>(slot) == shot.gauge;
}

int32_t SquaredDistance(const BattleObject& a, const BattleObject& b) {
  return GetDistanceSquared(TruncToInt(a.x), TruncToInt(a.y), TruncToInt(b.x), TruncToInt(b.y));
}

struct CpuTargets {
  int32_t attack = -1;
  int32_t approach = 0;  // slot 0 when nobody is left to approach
};

// Every living opponent in play, nearest first within reach for an attack,
// else nearest to approach. Each gets a radius of its own, sometimes longer.
CpuTargets ScanTargets(const BattleObject& player, int32_t slot) {
  CpuTargets found;
  int64_t attackBest = INT64_MAX;
  int64_t approachBest = INT64_MAX;
  for (int32_t other = 0; other < PlayersInPlay(); ++other) {
    const BattleObject& candidate = g_Players[other];
    if (other == slot || IsKnockedOut(candidate) || !IsOpponent(slot, other)) continue;
    int32_t radius = ATTACK_RADIUS;
    if (RandomInt(7) >= 5) radius += 10 * RandomInt(5);
    const int64_t distance = SquaredDistance(player, candidate);
    if (IsWithinRadius(player.x, player.y, candidate.x, candidate.y, radius)) {
      if (distance < attackBest) {
        attackBest = distance;
        found.attack = other;
      }
    } else if (distance < approachBest) {
      approachBest = distance;
      found.approach = other;
    }
  }
  return found;
}

// The turn between two angles, 0..128 whichever way round the circle.
int32_t AngleGap(int32_t a, int32_t b) {
  const int32_t gap = WrapAngle(a - b);
  return std::min(gap, ANGLE_STEPS - gap);
}

// A live shot of another side close by that is not flying away from the
// player. The test is on the turn between the shot's heading and the
// direction from the player to the shot, so headings either side of angle 0
// compare as the near directions they are.
bool SeesThreat(const BattleObject& player, int32_t slot) {
  for (const BattleObject& shot : g_Shots) {
    if (shot.state == 0 || IsOwnSidesShot(shot, slot)) continue;
    if (!IsWithinRadius(player.x, player.y, shot.x, shot.y, THREAT_RADIUS)) continue;
    const int32_t away = AngleFromTo(player.x, player.y, shot.x, shot.y);
    if (AngleGap(shot.heading, away) >= THREAT_ANGLE) return true;
  }
  return false;
}

bool IsStanding(const BattleObject& player) {
  return player.state == STATE_IDLE || player.state == STATE_WALK;
}

void Decide(BattleObject& player, int32_t slot, const CpuTargets& targets, bool threat) {
  const int32_t d = CpuDifficulty();
  int32_t& mode = g_CpuMode[slot];
  int32_t& timer = g_CpuModeTimer[slot];
  if (timer == 0) {
    if (targets.attack >= 0) {
      mode = CPU_MODE_ATTACK;
      timer = RandomInt(12 - 2 * d) + 50;
      g_CpuTarget[slot] = targets.attack;
    } else {
      mode = CPU_MODE_APPROACH;
      timer = RandomInt(35 - 10 * d) + 40;
      g_CpuTarget[slot] = targets.approach;
    }
  } else if (mode != CPU_MODE_ATTACK && threat && d > DIFFICULTY_EASY) {
    player.heading = RandomInt(1) == 0 ? 64 : 192;
    if (mode != CPU_MODE_EVADE) {
      mode = CPU_MODE_EVADE;
      timer = EVADE_FRAMES;
    }
  }
}

// The spell card, the power-up or nothing, tried after an attack decision.
void TrySpecial(const BattleObject& player, int32_t slot) {
  const bool protectedNow = g_InvulnTimer[slot] > 0;
  if (RandomInt(48) == 1) {
    PressButton(slot, GAME_BUTTON_SPELL, 1);
  } else if (protectedNow && RandomInt(8) == 1) {
    PressButton(slot, GAME_BUTTON_SPELL, 1);
  } else if (RandomInt(64) == 1) {
    PressPowerUp(slot);
  } else if (player.hp < LOW_HP && protectedNow && RandomInt(8) == 7) {
    PressPowerUp(slot);
  }
}

}  // namespace

void ThinkCpuPlayer(BattleObject& player, int32_t slot) {
  if (!IsPlayerSlot(slot) || !MayThink(player)) return;
  const int32_t mode = g_CpuMode[slot];
  const int32_t timer = g_CpuModeTimer[slot];
  CpuTargets targets;
  if (mode != CPU_MODE_EVADE && timer == 0) targets = ScanTargets(player, slot);
  const bool scanThreats =
      (mode == CPU_MODE_EVADE || (mode == CPU_MODE_APPROACH && timer != 0)) && IsStanding(player);
  const bool threat = scanThreats && SeesThreat(player, slot);
  Decide(player, slot, targets, threat);
  if (g_CpuModeTimer[slot] > 0) g_CpuModeTimer[slot] -= 1;
  // A hit reaction keeps the mode timer running but presses nothing.
  if (player.state == STATE_HIT_SLIDE || player.state == STATE_KNOCKDOWN) return;
  switch (g_CpuMode[slot]) {
    case CPU_MODE_APPROACH:
      UpdateCpuApproach(player, slot, g_CpuTarget[slot]);
      break;
    case CPU_MODE_ATTACK:
      UpdateCpuAttack(player, slot, g_CpuTarget[slot]);
      break;
    case CPU_MODE_EVADE:
      UpdateCpuEvade(player, slot);
      break;
    default:
      break;
  }
}

void UpdateCpuApproach(BattleObject& player, int32_t slot, int32_t target) {
  if (player.state == STATE_SKILL || player.state == STATE_BOMB || player.state == STATE_BOMB_HIT) {
    return;
  }
  const int32_t timer = g_CpuModeTimer[slot];
  if (timer == APPROACH_DECISION) {
    if (RandomInt(24) > 0) {
      player.heading = AimAt(player, g_Players[target], AIM_NEXT_EIGHTH);
    } else {
      player.heading = RANDOM_AXES[RandomInt(3)];
    }
    AvoidEdges(player);
    if (CpuDifficulty() > DIFFICULTY_EASY && RandomInt(12) == 1) {
      PressButton(slot, GAME_BUTTON_STYLE_SPIRIT, 3);
    }
  }
  if (timer > 0 && timer <= APPROACH_DECISION) {
    TurnWhenStuck(player, timer);
    PressHeading(slot, player.heading, 1);
  }
}

void UpdateCpuAttack(BattleObject& player, int32_t slot, int32_t target) {
  const int32_t d = CpuDifficulty();
  const int32_t base = player.state >= STATE_GHOST_IDLE ? GHOST_STATE_OFFSET : 0;
  if (RandomInt(24) == 1) PressButton(slot, GAME_BUTTON_STYLE_VESRA, RandomInt(32) + 20);
  int32_t& timer = g_CpuModeTimer[slot];
  if (timer == ATTACK_DECISION) {
    if (player.state == base + STATE_IDLE || player.state == base + STATE_WALK) {
      player.heading = AimAt(player, g_Players[target], AIM_NEAREST_EIGHTH);
    }
    const int32_t button = RandomInt(2) == 1 ? GAME_BUTTON_ATTACK_A : GAME_BUTTON_ATTACK_B;
    PressButton(slot, button, RandomInt(72) + 1);
    if (d > DIFFICULTY_EASY || RandomInt(256) == 77) TrySpecial(player, slot);
  }
  if (timer <= 9 * d + 1) {
    g_CpuMode[slot] = CPU_MODE_APPROACH;
    timer = RandomInt(28 - 8 * d) + 40;
  }
}

void UpdateCpuEvade(BattleObject& player, int32_t slot) {
  const int32_t d = CpuDifficulty();
  const int32_t timer = g_CpuModeTimer[slot];
  if (timer == EVADE_DECISION) {
    player.heading = WrapAngle(player.heading) & EIGHTH_MASK;
    AvoidEdges(player);
    PressHeading(slot, player.heading, EVADE_DECISION);
    if (RandomInt(4) == 1) PressButton(slot, GAME_BUTTON_STYLE_VESRA, 38);
    if (RandomInt(15 - 3 * d) == 1) PressButton(slot, GAME_BUTTON_STYLE_SPIRIT, 3);
  }
  if (player.state == STATE_WALK) {
    TurnWhenStuck(player, timer);
    PressHeading(slot, player.heading, EVADE_WALK_PRESS);
  }
  if (timer == 0) g_CpuMode[slot] = CPU_MODE_APPROACH;
}
