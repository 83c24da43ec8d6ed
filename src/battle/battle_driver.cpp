/*
 * Runs the object updates of one battle frame in a fixed order and applies the driver's own rules
 * to each player in play. UpdatePlayers passes each player to RunPlayerState, which picks the
 * state's update; unless that returns true, ApplyCommonRules follows with gauge regeneration,
 * arena bounds, map collision, wall impacts and timer countdowns. Knock-outs move a player from
 * the knock-back states into a KO burst and then a ghost state, and RoundIsOver, AwardRound and
 * CreditRoundWin decide the round and the match from those states. Most state is shared through
 * globals indexed by player slot, such as g_Players, g_Team, g_InvulnTimer and g_SpellStock.
 * EnterBattle and LeaveForTitle reset that state on the way in and out.
 */
#include "battle/battle_driver.h"

#include <algorithm>

#include "battle/arena_hazards.h"
#include "battle/arena_map.h"
#include "battle/attack_spawner.h"
#include "battle/attack_start.h"
#include "battle/charge_state.h"
#include "battle/effects.h"
#include "battle/familiar.h"
#include "battle/hit_reactions.h"
#include "battle/items.h"
#include "battle/movement_skills.h"
#include "battle/player_movement.h"
#include "battle/shot_geometry.h"
#include "battle/shot_update.h"
#include "battle/spell_card_behaviours.h"
#include "battle/spell_cards.h"
#include "core/angles.h"
#include "core/glyph_text.h"
#include "core/input.h"
#include "core/loop_state.h"
#include "core/music.h"
#include "core/resources.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "core/story_stages.h"
#include "core/story_state.h"
#include "platform/kit.h"

namespace {

// A shot holding a player is recognised by this character id and attack number, and its timer2
// names the held slot (see ReleaseAttachedShot).
constexpr int32_t ATTACHED_SHOT_OWNER = 10;
constexpr int32_t ATTACHED_SHOT_ATTACK = 9;
constexpr int32_t WALL_RELEASE_ATTACK = 7;
// After a reflection the knock-back speed is capped at this value, and only an impact faster than
// this bursts and drops items.
constexpr float WALL_EFFECT_SPEED = 9.0f;
constexpr float GHOST_SPEED = 1.2f;
// A ghost takes GHOST_DRAIN gauge per frame from every other player within GHOST_DRAIN_RADIUS
// whose hitCooldown is not positive.
constexpr float GHOST_DRAIN = 2.0f;
constexpr int32_t GHOST_DRAIN_RADIUS = 64;
// An idle or walking player who holds the style button for more than HOLD_DRAIN_AFTER frames loses
// HOLD_DRAIN gauge each frame.
constexpr float HOLD_DRAIN = 2.0f;
constexpr int32_t HOLD_DRAIN_AFTER = 8;

// Item drop coordinates for a bound that was hit: they replace the player's coordinate on the axis
// of that bound.
constexpr int32_t DROP_TOP = 38;
constexpr int32_t DROP_BOTTOM = 438;
constexpr int32_t DROP_LEFT = 30;
constexpr int32_t DROP_RIGHT = 610;

// Trails are sampled only on even scene frames, so neighbouring trail entries lie two frames
// apart.
bool IsEvenClock() {
  return (g_SceneClock & 1) == 0;
}

void MoveByVelocity(BattleObject& object) {
  object.x += object.vx;
  object.y += object.vy;
}

// Drops the oldest entry and moves each of the others one place back; TakeTrailHead then refills
// index 0.
void ShiftTrail(BattleObject& object) {
  for (int i = TRAIL_LENGTH - 1; i > 0; --i) {
    object.trailX[i] = object.trailX[i - 1];
    object.trailY[i] = object.trailY[i - 1];
    object.trailZ[i] = object.trailZ[i - 1];
  }
}

void TakeTrailHead(BattleObject& object) {
  object.trailX[0] = object.x;
  object.trailY[0] = object.y;
  object.trailZ[0] = object.z;
}

// --- Rounds and matches ---------------------------------------------------------

// Team modes other than 1 are fought as free-for-all.
bool IsTeamBattle() {
  return g_TeamMode == 1;
}

// Whether the knocked-out players (state >= fromState) end the round: all but
// one in a free-for-all, every member of one team in a team battle.
bool RoundIsOver(int32_t fromState) {
  // In a free-for-all the round ends when exactly all but one are out; for example, with 4 players
  // the third knock-out ends it. Team counts only include slots whose team is 0 or 1.
  int32_t out = 0;
  int32_t members[2] = {0, 0};
  int32_t membersOut[2] = {0, 0};
  for (int32_t s = 0; s < PlayersInPlay(); ++s) {
    const bool isOut = g_Players[s].state >= fromState;
    if (isOut) ++out;
    if (g_Team[s] == 0 || g_Team[s] == 1) {
      ++members[g_Team[s]];
      if (isOut) ++membersOut[g_Team[s]];
    }
  }
  if (!IsTeamBattle()) return out == PlayersInPlay() - 1;
  // An empty team has nobody to knock out; it must not end the round.
  return (members[0] > 0 && membersOut[0] == members[0]) ||
         (members[1] > 0 && membersOut[1] == members[1]);
}

// Checks state >= STATE_GHOST_IDLE, so a player still in the KO burst does not count yet; a team
// with no members gives false.
bool TeamAllGhosts(int32_t team) {
  int32_t members = 0;
  for (int32_t s = 0; s < PlayersInPlay(); ++s) {
    if (g_Team[s] != team) continue;
    ++members;
    if (g_Players[s].state < STATE_GHOST_IDLE) return false;
  }
  return members > 0;
}

void CreditTeam(int32_t team) {
  for (int32_t s = 0; s < PlayersInPlay(); ++s) {
    if (g_Team[s] == team) CreditRoundWin(s);
  }
}

// A team battle credits every member of the other team once one team is all ghosts, and nobody if
// neither is. A free-for-all credits only the first slot that is not knocked out.
void AwardRound() {
  if (IsTeamBattle()) {
    if (TeamAllGhosts(0)) {
      CreditTeam(1);
    } else if (TeamAllGhosts(1)) {
      CreditTeam(0);
    }
    return;
  }
  for (int32_t s = 0; s < PlayersInPlay(); ++s) {
    if (!IsKnockedOut(g_Players[s])) {
      CreditRoundWin(s);
      return;
    }
  }
}

// --- Per-player rules --------------------------------------------------------------

enum class Reflection { kVertical, kHorizontal };

// A shot holding the player fires its wall release and ends, but only when
// the flag still names that shot: a stale index must not fire from, or free,
// somebody else's shot.
void ReleaseAttachedShot(int32_t s) {
  // The flag is cleared before any check, so a stale index is not tried again on later
  // reflections.
  const int32_t index = g_AttachedShotIndex[s];
  g_AttachedShotFlag[s] = 0;
  if (index < 0 || index >= SHOT_CAPACITY) return;
  BattleObject& shot = g_Shots[index];
  if (shot.state != 1 || shot.characterId != ATTACHED_SHOT_OWNER ||
      shot.attackNumber != ATTACHED_SHOT_ATTACK || shot.timer2 != s) {
    return;
  }
  g_ScreenShake = 30;
  SpawnAttack(shot, WALL_RELEASE_ATTACK, shot.slot);
  EndShot(shot, index);
}

// Knock-back turned by a wall, a bound or a block.
void ReflectKnockBack(BattleObject& player, int32_t s, Reflection reflection, int32_t dropX,
                      int32_t dropY, int32_t itemCount) {
  // kVertical is used for the top and bottom bounds and kHorizontal for the left and right bounds
  // and for map sides 1 and 2. The horizontal case picks its base angle from the sign of vy.
  if (reflection == Reflection::kVertical) {
    player.knockAngle = WrapAngle(256 - player.knockAngle);
  } else {
    player.knockAngle = WrapAngle((player.vy <= 0.0f ? 128 : 384) - player.knockAngle);
  }
  // The burst check below reads player.speed after SetVelocityAlong. Items drop only while
  // g_WallHitDone is 0, and UpdateStanding clears it, so a knock-back drops them at most once
  // until the player stands again.
  const float speed = std::min(player.speed, WALL_EFFECT_SPEED);
  SetVelocityAlong(player, player.knockAngle, speed);
  if (player.speed > WALL_EFFECT_SPEED) {
    SpawnEffect(player, EFFECT_BURST);
    if (g_WallHitDone[s] == 0) SpawnItems(dropX, dropY, itemCount, 1, s);
    g_WallHitDone[s] = 1;
  }
  // Any reflection lets go of a shot that is holding this player.
  if (g_AttachedShotFlag[s] == 1) ReleaseAttachedShot(s);
}

bool IsKnockedBack(const BattleObject& player) {
  return player.state == STATE_HIT_SLIDE || player.state == STATE_KNOCKDOWN;
}

// At or above 9, speed / 9 × 4 is at least 4: speed 9 gives 4 and speed 13.5 gives 6, which is
// capped to 4. The result is therefore either 0 or 4.
int32_t WallImpactItems(const BattleObject& player) {
  if (player.speed < WALL_EFFECT_SPEED) return 0;
  return std::min(4, static_cast<int32_t>(player.speed / WALL_EFFECT_SPEED * 4.0f));
}

// An axis is checked only while there is velocity along it. The position is clamped first, and
// only a knocked-back player is reflected.
void KeepInArena(BattleObject& player, int32_t s, int32_t items) {
  const bool knockedBack = IsKnockedBack(player);
  if (player.vy != 0.0f) {
    if (player.y < ARENA_TOP) {
      player.y = ARENA_TOP;
      if (knockedBack) {
        ReflectKnockBack(player, s, Reflection::kVertical, static_cast<int32_t>(player.x), DROP_TOP,
                         items);
      }
    }
    if (player.y > ARENA_BOTTOM) {
      player.y = ARENA_BOTTOM;
      if (knockedBack) {
        ReflectKnockBack(player, s, Reflection::kVertical, static_cast<int32_t>(player.x),
                         DROP_BOTTOM, items);
      }
    }
  }
  if (player.vx != 0.0f) {
    if (player.x < ARENA_LEFT) {
      player.x = ARENA_LEFT;
      if (knockedBack) {
        ReflectKnockBack(player, s, Reflection::kHorizontal, DROP_LEFT,
                         static_cast<int32_t>(player.y), items);
      }
    }
    if (player.x > ARENA_RIGHT) {
      player.x = ARENA_RIGHT;
      if (knockedBack) {
        ReflectKnockBack(player, s, Reflection::kHorizontal, DROP_RIGHT,
                         static_cast<int32_t>(player.y), items);
      }
    }
  }
}

// trailX[0] and trailY[0] act as the previous position. On even frames they hold this frame's
// starting point; on odd frames they hold the point from a frame earlier. Sides 1 and 2 reflect
// horizontally, and any other nonzero side reflects vertically.
void CollideWithMap(BattleObject& player, int32_t s, int32_t items) {
  if (g_SkipMapCollision[s] == 1) return;
  const int32_t side =
      MoveWithMapCollision(player.x, player.y, player.trailX[0], player.trailY[0], 32, 32, 16);
  if (!IsKnockedBack(player) || side == 0) return;
  const Reflection reflection =
      side == 1 || side == 2 ? Reflection::kHorizontal : Reflection::kVertical;
  ReflectKnockBack(player, s, reflection, static_cast<int32_t>(player.x),
                   static_cast<int32_t>(player.y), items);
}

// While recovery counts down there is no regeneration. For example, g_HandicapPower 2 gives power
// 0, so the gauge gains 4 per frame when idle and 2 otherwise; g_HandicapPower 4 gives 5 and 2.5.
void RegenerateGauge(BattleObject& player, int32_t s) {
  if (player.recovery > 0) {
    --player.recovery;
    return;
  }
  if (player.gauge >= GAUGE_MAX || g_RegenBlock[s] != 0 || player.holdFlag != 0 ||
      player.state == STATE_CHARGE) {
    return;
  }
  const float power = static_cast<float>(g_HandicapPower[s] - 2);
  player.gauge += player.state == STATE_IDLE ? 4.0f + 0.5f * power : 2.0f + 0.25f * power;
}

void CountDownSlotTimers(BattleObject& player, int32_t s) {
  if (g_InvulnTimer[s] > 0) --g_InvulnTimer[s];
  if (player.hitCooldown > 0) --player.hitCooldown;
  if (player.hitCooldown < 0) ++player.hitCooldown;
  if (g_HitStun[s] > 0) --g_HitStun[s];
}

void ApplyCommonRules(BattleObject& player, int32_t s) {
  // A negative gauge is clamped to 0 before regeneration, so drains from the previous frame never
  // carry a debt.
  if (player.gauge < 0.0f) player.gauge = 0.0f;
  RegenerateGauge(player, s);
  if ((player.state == STATE_IDLE || player.state == STATE_WALK) &&
      g_HeldButton[GAME_BUTTON_STYLE_VESRA - 1][s] > HOLD_DRAIN_AFTER) {
    player.gauge -= HOLD_DRAIN;
  }
  if (g_RegenBlock[s] > 0) --g_RegenBlock[s];
  // Counted once, before any reflection changes the velocity, so a bound hit and a map hit in the
  // same frame drop the same count.
  const int32_t items = WallImpactItems(player);
  KeepInArena(player, s, items);
  CollideWithMap(player, s, items);
  if (player.knockdownMeter > 0.0f) player.knockdownMeter -= 0.1f;
  if (player.knockdownMeter < 0.0f) player.knockdownMeter = 0.0f;
  g_SpellStock[s] = std::clamp(g_SpellStock[s], 0.0f, SPELL_STOCK_MAX);
  CountDownSlotTimers(player, s);
  if (g_PowerUpFrames[s] > 0) UpdatePowerUpMode(player, s);
}

// --- Knock-outs and ghosts -------------------------------------------------------------

enum class KnockOutFrom { kHitSlide, kKnockdown };

// A hit-slide knock-out protects the player through hitCooldown; a knockdown knock-out protects
// through g_InvulnTimer. The survivors later get the other of the two.
void CheckKnockOut(BattleObject& player, int32_t s, KnockOutFrom from) {
  if (player.hp > 0) return;
  g_ScreenShake = 20;
  player.hp = 0;
  player.state = STATE_KO_BURST;
  player.timer = KO_BURST_FRAMES;
  // A knock-out ends the power-up, or its end would bring the player back.
  g_PowerUpFrames[s] = 0;
  if (from == KnockOutFrom::kHitSlide) {
    player.hitCooldown = 2;
  } else {
    g_InvulnTimer[s] = 2;
  }
  // A round already decided (a running round end, or a result given) is not
  // decided again.
  if (!RoundIsOver(STATE_KO_BURST) || g_RoundEndTimer != 0 || g_RoundResultGiven != 0) return;
  g_FreezeTimer = KO_FREEZE_FRAMES;
  g_RoundEndTimer = ROUND_END_FRAMES;
  for (int32_t i = 0; i < PlayersInPlay(); ++i) {
    if (IsKnockedOut(g_Players[i])) continue;
    if (from == KnockOutFrom::kHitSlide) {
      g_InvulnTimer[i] = 8;
    } else {
      g_Players[i].hitCooldown = 1;
    }
  }
}

// The k % 4 term puts every fourth particle in the same quarter, so the burst spreads in all four
// directions. The trig tables are scaled by 256.
void LaunchKoParticles(const BattleObject& player, int32_t s) {
  for (int k = 0; k < KO_PARTICLES; ++k) {
    const int32_t angle = WrapAngle(RandomInt(63) + 64 * (k % 4));
    const float speed = (static_cast<float>(RandomInt(30)) * 0.1f + 1.0f) * 1.5f;
    g_KoParticleX[s][k] = player.x;
    g_KoParticleY[s][k] = player.y;
    g_KoParticleVx[s][k] = g_CosTable[angle] / 256.0f * speed;
    g_KoParticleVy[s][k] = g_SinTable[angle] / 256.0f * speed;
  }
}

void MoveKoParticles(int32_t s) {
  for (int k = 0; k < KO_PARTICLES; ++k) {
    g_KoParticleVx[s][k] *= 0.98f;
    g_KoParticleVy[s][k] *= 0.98f;
    g_KoParticleX[s][k] += g_KoParticleVx[s][k];
    g_KoParticleY[s][k] += g_KoParticleVy[s][k];
  }
}

// Returns true when the player skips the common rules in this update.
bool UpdateKoBurst(BattleObject& player, int32_t s) {
  g_InvulnTimer[s] = 2;
  player.vx = 0.0f;
  player.vy = 0.0f;
  if (player.timer == KO_BURST_FRAMES) {
    PlaySoundEffect(SE_OUT);
    g_FlashTimer = 10;
    g_FlashLength = 20;
    LaunchKoParticles(player, s);
  }
  MoveKoParticles(s);
  if (--player.timer > 0) return false;
  player.state = STATE_GHOST_IDLE;
  if (!RoundIsOver(STATE_GHOST_IDLE)) return false;
  if (g_RoundClock < 0) return true;
  // g_RoundResultGiven makes sure the round is awarded only once, however many bursts end in the
  // same round.
  if (g_RoundResultGiven != 0) return false;
  AwardRound();
  g_RoundResultGiven = 1;
  return false;
}

void DrainNearbyGauges(const BattleObject& ghost, int32_t s) {
  for (int32_t i = 0; i < PlayersInPlay(); ++i) {
    BattleObject& other = g_Players[i];
    if (i == s || other.hitCooldown > 0) continue;
    if (IsWithinRadius(ghost.x, ghost.y, other.x, other.y, GHOST_DRAIN_RADIUS)) {
      other.gauge -= GHOST_DRAIN;
    }
  }
}

// A ghost is always invulnerable. A ghost in an attack state keeps that state while steering, and
// a noMoveFlag of 1 leaves the target at zero, so the ghost brakes.
void UpdateGhost(BattleObject& player, int32_t s) {
  g_InvulnTimer[s] = 2;
  float targetX = 0.0f;
  float targetY = 0.0f;
  int32_t heading = 0;
  if (SteeringHeading(s, heading)) {
    if (player.state < STATE_GHOST_ATTACK_STANDING) player.state = STATE_GHOST_WALK;
    if (player.noMoveFlag != 1) {
      targetX = g_CosTable[heading] / 256.0f * GHOST_SPEED;
      // Headings 0 and 128 leave targetY at 0 without reading the sine table.
      if (heading != 0 && heading != 128) targetY = g_SinTable[heading] / 256.0f * GHOST_SPEED;
      player.heading = heading;
    }
  } else if (player.state < STATE_GHOST_ATTACK_STANDING) {
    player.state = STATE_GHOST_IDLE;
  }
  BlendVelocity(player.vx, player.vy, targetX, targetY, 5, 1);
  MoveByVelocity(player);
  DrainNearbyGauges(player, s);
  // timer counts the frames spent walking and is reset while idle.
  if (player.state == STATE_GHOST_WALK) ++player.timer;
  if (player.state == STATE_GHOST_IDLE) player.timer = 0;
}

// --- State handling --------------------------------------------------------------------

using SpellCardScript = void (*)(BattleObject&, int32_t);

// Rows 6 and 7 reuse character 5's scripts, row 10 reuses character 0's, and row 9 has none. A
// null result, including one for an out-of-range id or variant, skips the script, but the player
// still moves by velocity.
SpellCardScript SpellCardFor(int32_t character, int32_t variant) {
  static constexpr SpellCardScript SCRIPTS[][2] = {
      {UpdateSpellCardChar0Variant0, UpdateSpellCardChar0Variant1},
      {UpdateSpellCardChar1Variant0, UpdateSpellCardChar1Variant1},
      {UpdateSpellCardChar2Variant0, UpdateSpellCardChar2Variant1},
      {UpdateSpellCardChar3Variant0, UpdateSpellCardChar3Variant1},
      {UpdateSpellCardChar4Variant0, UpdateSpellCardChar4Variant1},
      {UpdateSpellCardChar5Variant0, UpdateSpellCardChar5Variant1},
      {UpdateSpellCardChar5Variant0, UpdateSpellCardChar5Variant1},
      {UpdateSpellCardChar5Variant0, UpdateSpellCardChar5Variant1},
      {UpdateSpellCardChar8Variant0, UpdateSpellCardChar8Variant1},
      {nullptr, nullptr},
      {UpdateSpellCardChar0Variant0, UpdateSpellCardChar0Variant1},
  };
  constexpr int32_t CHARACTERS = sizeof SCRIPTS / sizeof SCRIPTS[0];
  if (character < 0 || character >= CHARACTERS || variant < 0 || variant > 1) return nullptr;
  return SCRIPTS[character][variant];
}

// holdFlag follows the style button only in idle or walk. During a story phase the hold is
// cancelled and the player brakes to a stop. Attacks start only after the round intro.
void UpdateStanding(BattleObject& player, int32_t s) {
  if (player.state == STATE_IDLE || player.state == STATE_WALK) {
    player.noMoveFlag = 0;
    player.holdFlag = g_HeldButton[GAME_BUTTON_STYLE_VESRA - 1][s] > 0 ? 1 : 0;
  }
  g_WallHitDone[s] = 0;
  UpdatePlayerMovement(player, s);
  if (g_StoryPhase > 0) {
    player.holdFlag = 0;
    if (player.state == STATE_WALK) player.state = STATE_IDLE;
    BlendVelocity(player.vx, player.vy, 0.0f, 0.0f, 5, 1);
  }
  if (RoundIntroOver()) UpdateAttackInput(player, s);
}

// Returns true when the player skips the common rules in this update.
bool RunPlayerState(BattleObject& player, int32_t s) {
  switch (player.state) {
    case STATE_IDLE:
    case STATE_WALK:
    case STATE_ATTACK_STANDING:
    case STATE_ATTACK_MOVING:
    case STATE_ATTACK_FOLLOW_THROUGH:
      UpdateStanding(player, s);
      break;
    case STATE_SKILL:
      UpdatePlayerMovement(player, s);
      break;
    case STATE_BOMB:
    case STATE_BOMB_HIT:
      UpdateBombSkill(player, s);
      BlendVelocity(player.vx, player.vy, 0.0f, 0.0f, 5, 1);
      break;
    case STATE_CHARGE:
      UpdateChargeState(player, s);
      MoveByVelocity(player);
      break;
    case STATE_SPELL_CARD:
      if (SpellCardScript script = SpellCardFor(player.characterId, g_SpellVariant[s])) {
        script(player, s);
      }
      MoveByVelocity(player);
      break;
    case STATE_HIT_SLIDE:
      player.holdFlag = 0;
      if (g_HitStun[s] <= 0) {
        UpdateHitSlide(player, s);
        CheckKnockOut(player, s, KnockOutFrom::kHitSlide);
      }
      break;
    case STATE_KNOCKDOWN:
      player.holdFlag = 0;
      if (g_HitStun[s] <= 0) {
        UpdateKnockdown(player, s);
        CheckKnockOut(player, s, KnockOutFrom::kKnockdown);
      }
      break;
    case STATE_KO_BURST:
      return UpdateKoBurst(player, s);
    case STATE_GHOST_IDLE:
    case STATE_GHOST_WALK:
    case STATE_GHOST_ATTACK_STANDING:
    case STATE_GHOST_ATTACK_MOVING:
    case STATE_GHOST_ATTACK_FOLLOW_THROUGH:
      UpdateGhost(player, s);
      if (RoundIntroOver()) UpdateAttackInput(player, s);
      break;
    default:
      break;
  }
  return false;
}

void UpdatePlayer(BattleObject& player, int32_t s) {
  // POWER_UP_START_TIMER is reset here, before the state update, so that state code sees a timer
  // of 0.
  if (player.timer == POWER_UP_START_TIMER) player.timer = 0;
  if (IsEvenClock()) {
    ShiftTrail(player);
    TakeTrailHead(player);
  }
  if (!RunPlayerState(player, s)) ApplyCommonRules(player, s);
}

// --- Object updates --------------------------------------------------------------------

void UpdateFamiliars() {
  for (int32_t s = 0; s < PlayersInPlay(); ++s) {
    BattleObject& familiar = g_Familiars[s];
    if (familiar.state == 1) {
      UpdateFamiliarFollow(familiar, s);
    } else if (familiar.state == 2) {
      UpdateFamiliarLaunch(familiar, s);
    }
  }
}

// The stock is stored as its integer part before shots and players change it; for example, 99.5 is
// stored as 99. MarkSpellStockLevelUps compares against it after.
void TakePreviousSpellStock() {
  for (int32_t s = 0; s < PlayersInPlay(); ++s) {
    g_PrevSpellStock[s] = static_cast<int16_t>(static_cast<int32_t>(g_SpellStock[s]));
  }
}

// Every shot's trail shifts, active or not. A shot whose timer is 0 keeps its old head.
void UpdateShots() {
  const bool evenClock = IsEvenClock();
  for (int32_t i = 0; i < SHOT_CAPACITY; ++i) {
    BattleObject& shot = g_Shots[i];
    if (evenClock) {
      ShiftTrail(shot);
      if (shot.timer != 0) TakeTrailHead(shot);
    }
    if (shot.state == 1) UpdateShot(shot, i);
  }
}

void UpdatePlayers() {
  for (int32_t s = 0; s < PlayersInPlay(); ++s) UpdatePlayer(g_Players[s], s);
}

// Darkening is cleared only when no player is in a spell card or a power-up.
void EndSpellDarkening() {
  for (int32_t s = 0; s < PlayersInPlay(); ++s) {
    if (g_Players[s].state == STATE_SPELL_CARD || g_PowerUpFrames[s] > 0) return;
  }
  g_SpellDarkening = 0;
}

void UpdateItems() {
  for (int32_t i = 0; i < ITEM_CAPACITY; ++i) {
    if (g_ItemState[i] >= 1) UpdateItem(g_Items[i], i);
  }
}

// The walkers of arena 4 come more and more often as the round goes on.
void RunWalkerTimer() {
  if (g_StoryPhase != 0 || g_ArenaId != 4) return;
  const int32_t clock = g_SceneClock;
  const int32_t gap = clock < 2200   ? 200
                      : clock < 3000 ? 160
                      : clock < 3600 ? 120
                      : clock < 4100 ? 80
                      : clock < 4500 ? 40
                                     : 0;
  if (clock > 800 && clock % (gap + 100) == 0) SpawnArenaHazard();
}

void UpdateHazards() {
  for (int32_t i = 0; i < ARENA_HAZARD_CAPACITY; ++i) {
    if (g_ArenaHazards[i].state >= 1) UpdateArenaHazard(g_ArenaHazards[i], i);
  }
}

void MarkSpellStockLevelUps() {
  for (int32_t s = 0; s < PlayersInPlay(); ++s) {
    const float stock = g_SpellStock[s];
    const int16_t before = g_PrevSpellStock[s];
    // Crossing both 100 and 200 in one frame still gives a single burst and sound.
    if ((before < 100 && stock >= 100.0f) || (before < 200 && stock >= 200.0f)) {
      for (int n = 0; n < 3; ++n) SpawnEffect(g_Players[s], EFFECT_BURST);
      PlaySoundEffect(SE_SPELL);
    }
  }
}

void UpdateEffects() {
  for (int32_t i = 0; i < EFFECT_CAPACITY; ++i) {
    if (g_EffectInUse[i] == 1) UpdateEffectRecord(g_Effects[i], i);
  }
}
}  // namespace

// TakePreviousSpellStock runs before shots and players, which change the stock, and
// MarkSpellStockLevelUps runs after them. Reordering these calls would hide the level-ups.
void UpdateBattleObjects() {
  UpdateFamiliars();
  TakePreviousSpellStock();
  UpdateShots();
  UpdatePlayers();
  EndSpellDarkening();
  UpdateItems();
  RunWalkerTimer();
  UpdateHazards();
  MarkSpellStockLevelUps();
  UpdateEffects();
}

void CreditRoundWin(int32_t slot) {
  if (!IsPlayerSlot(slot)) return;
  ++g_RoundWins[slot];
  // In story mode the first round win decides the match.
  const bool storyWin = g_StoryMode > 0 && g_RoundWins[slot] == 1;
  // Worked out wide: a damaged settings file's wins option must not overflow.
  if (storyWin || g_RoundWins[slot] == int64_t{g_GameConfig.winsOption} + 1) {
    g_MatchWinner = slot + 1;
    ++g_MatchesWon[slot];
  }
}

void ClearBattleExitTimers() {
  g_FreezeTimer = 0;
  g_SlowMotionFrames = 0;
  g_CutInTimer = 0;
}

void EnterBattle() {
  // All g_RoundWins entries are cleared, but only slots in play get the per-slot resets below.
  for (int32_t& wins : g_RoundWins) wins = 0;
  g_MatchWinner = 0;
  g_RoundNumber = 0;
  for (int32_t s = 0; s < PlayersInPlay(); ++s) g_SelectState[s] = SELECT_ABSENT;
  LoadGameResources(RESOURCE_SET_BATTLE);
  for (int32_t s = 0; s < PlayersInPlay(); ++s) {
    g_ItemsCollected[s] = 0;
    g_SpecialItemLevel[s] = 0;
    g_Score[s] = 0;
  }
  ClearMatchStatistics();
  StopMusicFile();
  PlayArenaBgm(g_ArenaId, 0);
  SetMusicVolume(MusicVolumeForStep(g_GameConfig.bgmVolume));
}

void LeaveForTitle() {
  // Clears story progress, CPU control and the attract timer before the menu set is loaded and the
  // title music starts.
  for (int32_t& counter : g_AppearCounter) counter = 0;
  g_StoryMode = 0;
  g_StoryStage = 0;
  ResetBattleClocks(0);
  for (int32_t& cpu : g_CpuControlled) cpu = 0;
  g_AttractTimer = 0;
  // The cut-in and the slow motion must not outlive the battle either.
  ClearBattleExitTimers();
  g_SceneId = SCENE_TITLE;
  LoadGameResources(RESOURCE_SET_MENU);
  FreeGlyphSheets();
  FreeStoryPortraits();
  StopMusicFile();
  PlayMusicFile("Resource\\Bgm\\01.bgm", PLAY_LOOP);
  SetMusicVolume(MusicVolumeForStep(g_GameConfig.bgmVolume));
  g_CaptureRequest = 1;
}
