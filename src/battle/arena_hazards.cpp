/*
 * Spawns and runs each arena's hazard through the battle object records in g_ArenaHazards.
 * SpawnArenaHazard picks the kind by arena: arenas 0-1 and 2-3 reset record 0 to a falling or
 * overhead object, and arena 4 adds a walker in the first free record. UpdateArenaHazard
 * dispatches each update on characterId, which therefore must keep the hazard's kind. The falling
 * object shares state, timer and timer2 across updates as a waiting/active/struck cycle, the
 * overhead object counts timer up to timer2, and a walker moves until it leaves the screen and
 * frees its record.
 */
#include "battle/arena_hazards.h"

#include "battle/attack_spawner.h"
#include "battle/effects.h"
#include "core/angles.h"
#include "core/loop_state.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "platform/kit.h"

namespace {

constexpr int32_t BRAWL_MILD = 1;
constexpr int32_t LAST_HAZARD_ARENA = 4;

// The falling object waits, then drops; each drop comes sooner, down to
// the shortest wait.
constexpr int32_t FALLING_FIRST_WAIT = 480;
constexpr int32_t FALLING_SHORTEST_WAIT = 240;
constexpr int32_t FALLING_WAIT_STEP = 30;
constexpr int32_t FALLING_DROP_FRAME = 24;
constexpr int32_t FALLING_SECOND_DROP_FRAME = 40;
constexpr int32_t FALLING_ACTIVE_FRAMES = 96;
constexpr int32_t FALLING_HIT_FRAMES = 24;

// The overhead object starts late in the round and drops more and more
// often, down to the shortest interval.
constexpr int32_t OVERHEAD_START_CLOCK = 1024;
constexpr int32_t OVERHEAD_SHORTEST_INTERVAL = 500;
constexpr int32_t OVERHEAD_INTERVAL_STEP = 100;

constexpr float WALKER_LEFT_START = -32.0f;
constexpr float WALKER_RIGHT_START = 672.0f;
constexpr float WALKER_GONE_LEFT = -64.0f;
constexpr float WALKER_GONE_RIGHT = 704.0f;
constexpr float WALKER_STOP_SPEED = 0.5f;
constexpr float WALKER_SLOWDOWN = 0.91f;
constexpr int32_t WALKER_KNOCKED_FRAMES = 90;
constexpr float WALKER_LEAVING_SPEEDUP = 3.0f;

// States.
constexpr int32_t WAITING = 1;  // the walker: walking
constexpr int32_t ACTIVE = 2;   // the overhead object: running; the walker: knocked back
constexpr int32_t STRUCK = 3;   // the falling object: hit; the walker: leaving

// Attacks spawned from a hazard must carry the hazard owner id, but characterId is also how
// UpdateArenaHazard knows the kind, so it is swapped only around SpawnAttack and restored after.
void Fire(BattleObject& hazard, int32_t attack) {
  const int16_t kind = hazard.characterId;
  hazard.characterId = OWNER_ID_ARENA_HAZARD;
  SpawnAttack(hazard, attack, HAZARD_ATTACK_SLOT);
  hazard.characterId = kind;
}

void SetVelocityAlongHeading(BattleObject& hazard) {
  hazard.vx = CosAt(hazard.heading) / 256.0f * hazard.speed;
  hazard.vy = SinAt(hazard.heading) / 256.0f * hazard.speed;
}

// --- Spawning ----------------------------------------------------------------------------

BattleObject& ResetRecordZero(int16_t kind, float x, float y, int32_t wait) {
  // Always record 0, wiping whatever it held; timer2 holds the first wait before the object acts.
  BattleObject& hazard = g_ArenaHazards[0];
  hazard = BattleObject{};
  hazard.characterId = kind;
  hazard.x = x;
  hazard.y = y;
  hazard.state = WAITING;
  hazard.timer2 = wait;
  hazard.heading = HEADING_DOWN;
  return hazard;
}

void SpawnFallingObject() {
  ResetRecordZero(HAZARD_FALLING_OBJECT, 320.0f, 72.0f, FALLING_FIRST_WAIT);
  g_FlashTimer = 8;
  g_FlashLength = 8;
  g_SlowMotionFrames = 15;
}

void SpawnOverheadObject() {
  // The first interval is 1000 updates on arena 2 and 1300 on arena 3.
  ResetRecordZero(HAZARD_OVERHEAD_OBJECT, 320.0f, -32.0f, g_ArenaId == 2 ? 1000 : 1300);
}

BattleObject* FirstFreeHazard() {
  for (BattleObject& hazard : g_ArenaHazards) {
    // A state below 1 marks a free record; when none is free no walker is added.
    if (hazard.state < 1) return &hazard;
  }
  return nullptr;
}

void SpawnWalker() {
  const int32_t side = RandomInt(1);
  BattleObject* free = FirstFreeHazard();
  if (free == nullptr) return;
  BattleObject& walker = *free;
  walker = BattleObject{};
  walker.characterId = HAZARD_WALKER;
  // A walker starts 32 px outside the screen edge it enters from, heading 0 from the left and 128
  // from the right.
  walker.x = side == 0 ? WALKER_LEFT_START : WALKER_RIGHT_START;
  walker.y = static_cast<float>(200 + RandomInt(80));
  walker.heading = side == 0 ? 0 : 128;
  walker.speed = 2.0f + 0.1f * static_cast<float>(RandomInt(5));
  SetVelocityAlongHeading(walker);
  walker.state = WAITING;
  walker.timer2 = 480;
}

// --- Updates -----------------------------------------------------------------------------

void RunActiveFallingObject(BattleObject& hazard) {
  if (hazard.timer == FALLING_DROP_FRAME) {
    SpawnEffect(hazard, EFFECT_FALLING_DROP);
    // Each drop shortens the wait by 30 until it reaches 240: 480, 450, ... 270, 240, so the
    // eighth active phase is the first with the second drop at frame 40.
    if (hazard.timer2 > FALLING_SHORTEST_WAIT) hazard.timer2 -= FALLING_WAIT_STEP;
  } else if (hazard.timer == FALLING_SECOND_DROP_FRAME && hazard.timer2 <= FALLING_SHORTEST_WAIT) {
    SpawnEffect(hazard, EFFECT_FALLING_DROP);
  } else if (hazard.timer == FALLING_ACTIVE_FRAMES) {
    hazard.state = WAITING;
    hazard.timer = 0;
  }
}

void UpdateFallingObject(BattleObject& hazard) {
  if (hazard.timer % 5 == 0) {
    // A copy takes the owner id so the record keeps its kind; this attack fires every fifth update
    // in every state.
    BattleObject copy = hazard;
    copy.characterId = OWNER_ID_ARENA_HAZARD;
    SpawnAttack(copy, 2, HAZARD_ATTACK_SLOT);
  }
  // During a story phase the states hold, but the timer still counts.
  if (g_StoryPhase <= 0) {
    // The wait is over only when the timer passes timer2, so a wait of 480 lasts 481 updates.
    if (hazard.state == WAITING && hazard.timer > hazard.timer2) {
      hazard.state = ACTIVE;
      hazard.timer = 0;
    } else if (hazard.state == ACTIVE) {
      RunActiveFallingObject(hazard);
    } else if (hazard.state == STRUCK && hazard.timer == FALLING_HIT_FRAMES) {
      hazard.state = ACTIVE;
      hazard.timer = 0;
    }
  }
  hazard.timer += 1;
}

void UpdateOverheadObject(BattleObject& hazard) {
  // Marked active on every update, even before it starts, so the record counts as live.
  hazard.state = ACTIVE;
  if (g_SceneClock < OVERHEAD_START_CLOCK || g_StoryPhase > 0) return;
  // Exact match: timer restarts at 0 after each drop, and the interval shrinks by 100 down to 500,
  // e.g. 1300, 1200, ... 500.
  if (hazard.timer == hazard.timer2) {
    Fire(hazard, 3);
    hazard.recovery += 1;
    hazard.timer = 0;
    if (hazard.timer2 > OVERHEAD_SHORTEST_INTERVAL) hazard.timer2 -= OVERHEAD_INTERVAL_STEP;
  }
  hazard.timer += 1;
}

void SlowKnockedWalker(BattleObject& walker) {
  const bool nearlyStill = walker.vx >= -WALKER_STOP_SPEED && walker.vx <= WALKER_STOP_SPEED &&
                           walker.vy >= -WALKER_STOP_SPEED && walker.vy <= WALKER_STOP_SPEED;
  // Damped by 0.91 per update until both components lie within 0.5, then stopped outright.
  if (nearlyStill) {
    walker.vx = 0.0f;
    walker.vy = 0.0f;
  } else {
    walker.vx *= WALKER_SLOWDOWN;
    walker.vy *= WALKER_SLOWDOWN;
  }
  // After 90 knocked frames the walker leaves along its heading at three times its speed, e.g. 2.3
  // becomes 6.9.
  if (walker.timer == WALKER_KNOCKED_FRAMES) {
    walker.state = STRUCK;
    walker.speed *= WALKER_LEAVING_SPEEDUP;
    SetVelocityAlongHeading(walker);
  }
}

void UpdateWalker(BattleObject& walker) {
  // Attacks every eighth update while walking or leaving, never while knocked back.
  if (walker.state == WAITING && walker.timer % 8 == 0) Fire(walker, 4);
  if (walker.state == ACTIVE) {
    SlowKnockedWalker(walker);
  } else if (walker.state == STRUCK && walker.timer % 8 == 0) {
    Fire(walker, 4);
  }
  walker.x += walker.vx;
  walker.y += walker.vy;
  // State 0 frees the record for FirstFreeHazard once the walker is 64 px past either edge.
  if (walker.x < WALKER_GONE_LEFT || walker.x > WALKER_GONE_RIGHT) walker.state = 0;
  if (walker.hitCooldown > 0) walker.hitCooldown -= 1;
  walker.timer += 1;
}

}  // namespace

void SpawnArenaHazard() {
  // The brawl option mild and arenas past 4 get no hazard.
  if (g_GameConfig.brawlLevel == BRAWL_MILD || g_ArenaId > LAST_HAZARD_ARENA) return;
  switch (g_ArenaId) {
    case 0:
    case 1:
      SpawnFallingObject();
      break;
    case 2:
    case 3:
      SpawnOverheadObject();
      break;
    case 4:
      SpawnWalker();
      break;
    default:
      break;
  }
}

void UpdateArenaHazard(BattleObject& hazard, int32_t) {
  // Unknown kinds do nothing.
  switch (hazard.characterId) {
    case HAZARD_FALLING_OBJECT:
      UpdateFallingObject(hazard);
      break;
    case HAZARD_OVERHEAD_OBJECT:
      UpdateOverheadObject(hazard);
      break;
    case HAZARD_WALKER:
      UpdateWalker(hazard);
      break;
    default:
      break;
  }
}
