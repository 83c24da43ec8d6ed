/*
 * Keeps a fixed pool of effect records and fills them for each kind of request. A record is live
 * while its g_EffectInUse flag is nonzero. Each spawner claims a free record, clears its
 * foreground flag, and sets kind, life, place and velocity. Requests that rest in place come from
 * one table. The other requests and the numbered types use their own builders. Spark rings claim
 * up to nine free records in one walk. A special hit keeps its victim's slot in angle, its
 * attacker's slot in slot and its damage in value, so the battle update can land it later.
 */
#include "battle/effects.h"

#include "battle/attack_spawner.h"
#include "core/angles.h"
#include "core/loop_state.h"
#include "core/numeric.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "platform/kit.h"

// Record i is live only while g_EffectInUse[i] is nonzero; a zero entry is free for the next
// spawn.
EffectRecord g_Effects[EFFECT_CAPACITY];
int16_t g_EffectInUse[EFFECT_CAPACITY];

namespace {

// The number of free records a ring walks past before it places its centre on the next one.
constexpr int32_t RING_SPARKS = 8;
// Long enough that a special hit normally lands and frees its record well before it could run out.
constexpr int32_t SPECIAL_HIT_LIFE = 9000;
// Players of this character get centre kind 28 on small rings instead of the common one.
constexpr int32_t SMALL_RING_CHARACTER = 8;

// Level 0 is the lavish setting; any other level skips the effects marked lavish only and the ring
// sparks.
bool LavishEffects() {
  return g_GameConfig.effectsLevel == 0;
}

// Divides the table value by 256, so the result is a direction component that can be multiplied by
// a speed or a distance.
float DirX(int32_t angle) {
  return CosAt(angle) / 256.0f;
}

float DirY(int32_t angle) {
  return SinAt(angle) / 256.0f;
}

float Random(int32_t n) {
  return static_cast<float>(RandomInt(n));
}

// A linear scan that returns the lowest free index, or -1 when all EFFECT_CAPACITY records are
// live.
int32_t FirstFreeEffect() {
  for (int32_t i = 0; i < EFFECT_CAPACITY; ++i) {
    if (g_EffectInUse[i] == 0) return i;
  }
  return -1;
}

// Kind, life, place and angle of a record at rest.
void Still(EffectRecord& e, int32_t kind, int32_t life, float x, float y, int32_t angle) {
  // Leaves slot, z, value and foreground as they were, so callers that need an owner write it
  // afterwards.
  e.kind = kind;
  e.life = life;
  e.x = x;
  e.y = y;
  e.angle = angle;
  e.vx = 0.0f;
  e.vy = 0.0f;
}

// The record moves along its angle at the speed.
void Launch(EffectRecord& e, int32_t kind, int32_t life, int32_t angle, float speed) {
  // Sets no position: each caller follows it with At or its own x and y.
  e.kind = kind;
  e.life = life;
  e.angle = angle;
  e.vx = DirX(angle) * speed;
  e.vy = DirY(angle) * speed;
}

void At(EffectRecord& e, float x, float y) {
  e.x = x;
  e.y = y;
}

// --- SpawnEffect ---------------------------------------------------------------------------

bool IsRequest(int32_t request) {
  // Requests 27 to 40 and 50 fall in the enum's gaps and are rejected, as is anything outside 0 to
  // 53.
  return (request >= EFFECT_LANDING && request <= EFFECT_AFTERIMAGE_REVERSED) ||
         (request >= EFFECT_BEAM && request <= EFFECT_BURST_BEAM) ||
         (request >= EFFECT_FALLING_DROP && request <= EFFECT_EMITTER);
}

bool IsLavishOnly(int32_t request) {
  return request == EFFECT_STAR_TRAIL || request == EFFECT_STAR_TRAIL_ALT ||
         request == EFFECT_STAR_STREAK;
}

// A spark thrown back from the heading, its angle turned to the way it flies.
void Skid(EffectRecord& e, const BattleObject& obj, float x, float y) {
  // The heading plus 116 and a random offset is roughly the reverse of the heading, so the spark
  // flies out behind the object.
  const int32_t travel = WrapAngle(obj.heading + 116 + RandomInt(24));
  const float speed = Random(10) * 0.2f + 1.5f;
  Launch(e, 11, 16, travel, speed);
  At(e, x, y);
  // The velocity is scaled by 10 before truncation, so a speed of one or two pixels still gives a
  // distinct angle.
  e.angle = GetAngleBetween(TruncToInt(-10.0f * e.vx), TruncToInt(10.0f * (e.vy - 0.1f)), 0, 0);
}

void Scatter(EffectRecord& e, const BattleObject& obj, int32_t kind) {
  // An offset of 96 plus a random part of up to 64 throws the star into the half behind the
  // heading.
  const int32_t angle = WrapAngle(obj.heading + 96 + RandomInt(64));
  Launch(e, kind, 16, angle, Random(10) * 0.2f + 2.0f);
  At(e, obj.x, obj.y);
}

void Twinkle(EffectRecord& e, const BattleObject& obj) {
  // (g_SceneClock / 2) & 3 picks one of four 32-step sectors and changes every two updates. For
  // example, clock 6 gives sector 3, a base of 96.
  const int32_t angle = WrapAngle(RandomInt(31) + 32 * ((g_SceneClock / 2) & 3));
  Launch(e, 13, 16, angle, Random(32) * 0.15625f + 0.5f);
  // The first step of velocity is added to the start, so the record begins one step along its
  // path.
  const float x = obj.x + Random(32) - 16.0f + e.vx;
  At(e, x, obj.y + Random(32) - 16.0f + e.vy);
}

// A particle on a ring of 128..144 px round the object, flying roughly
// outward until its homing pulls it in.
void HomingParticle(EffectRecord& e, const BattleObject& obj) {
  const int32_t a = RandomInt(255);
  const float speed = Random(32) * 0.09375f + 4.5f;
  const int32_t travel = WrapAngle(a + 208 + RandomInt(96));
  Launch(e, 45, 24, travel, speed);
  e.angle = a;
  e.x = obj.x + (Random(16) + 128.0f) * DirX(a);
  e.y = obj.y + (Random(16) + 128.0f) * DirY(a);
  // Home reads slot and value each update to steer the particle toward the owner.
  e.slot = obj.slot;
  // Only a player slot has a facing to remember.
  e.value = IsPlayerSlot(obj.slot) ? static_cast<float>(g_Players[obj.slot].heading) : 0.0f;
}

// Character 8's emitter: one of six places round the circle, one per 10
// frames of the owner's timer, facing back across it.
void Emitter(EffectRecord& e, const BattleObject& obj) {
  // Dividing the timer by 10 and multiplying by 42.666668 spaces the six places evenly. Timer 25
  // gives u 2, a 85 and b 106, and the record faces 213 before wrapping. The record lies 400 px
  // out along a, then 260 px along b, and 12 px lower.
  const int32_t u = obj.timer / 10;
  const int32_t a = WrapAngle(TruncToInt(static_cast<float>(u) * 42.666668f));
  float x = obj.x + 400.0f * DirX(a);
  float y = obj.y + 400.0f * DirY(a);
  y += 6.0f;
  const int32_t b = WrapAngle(TruncToInt(static_cast<float>(a) + 21.333334f));
  x += 260.0f * DirX(b);
  y += 260.0f * DirY(b);
  y += 6.0f;
  // A life of 300 lets Emit fire while the life is between 21 and 240; the first 60 updates are a
  // quiet lead-in.
  Still(e, 48, 300, x, y, WrapAngle(a + 128));
  e.slot = obj.slot;
}

// Which owner field a request writes from the object.
enum class Owner : uint8_t { NONE, Z, SLOT, FOREGROUND };

// The requests that make a record at rest: at (obj.x, obj.y + dy + lift),
// moved ahead along the heading, with angle 0 or the heading.
struct StillRequest {
  int32_t request;
  int32_t kind;
  int32_t life;
  float dy;
  // Added to y after dy.
  float lift;  // 17 and 18 stand 2000 px above their spot (see below)
  // Pixels along the heading; the beams start 328 px ahead of the object.
  float ahead;
  // True: the record takes the object's heading as its angle; false: angle 0.
  bool headed;
  Owner owner;
};

// Kinds 19 and 20 (and 22 of request 20) sort before every other world
// object by their lifted y and so lie beneath them; the drawing adds the
// lift back.
constexpr StillRequest STILL_REQUESTS[] = {
    {EFFECT_LANDING, 1, 16, 20.0f, 0.0f, 0.0f, false, Owner::NONE},
    {EFFECT_BURST, 0, 16, 0.0f, 0.0f, 0.0f, false, Owner::NONE},
    {EFFECT_SPARK, 2, 16, 0.0f, 0.0f, 0.0f, false, Owner::NONE},
    {EFFECT_GLOW, 9, 16, 0.0f, 0.0f, 0.0f, false, Owner::NONE},
    {EFFECT_DOUBLE_FLASH, 42, 16, 0.0f, 0.0f, 0.0f, false, Owner::NONE},
    {EFFECT_FLARE, 10, 24, 0.0f, 0.0f, 0.0f, false, Owner::NONE},
    {EFFECT_CHARGE_GLOW, 12, 24, 0.0f, 0.0f, 0.0f, true, Owner::Z},
    {EFFECT_PUFF, 14, 24, 0.0f, 0.0f, 0.0f, false, Owner::Z},
    {EFFECT_SMALL_PUFF, 15, 24, 0.0f, 0.0f, 0.0f, false, Owner::Z},
    {EFFECT_GATHER_SMALL, 17, 25, 0.0f, 0.0f, 0.0f, false, Owner::Z},
    {EFFECT_GATHER, 18, 25, 0.0f, 0.0f, 0.0f, false, Owner::Z},
    {EFFECT_DEEP_CIRCLE, 19, 24, 14.0f, -2010.0f, 0.0f, false, Owner::SLOT},
    {EFFECT_SHALLOW_CIRCLE, 20, 24, 14.0f, -2000.0f, 0.0f, false, Owner::SLOT},
    {EFFECT_POWER_UP_WIND_UP, 21, 80, -96.0f, 0.0f, 0.0f, false, Owner::Z},
    {EFFECT_MUZZLE_FLASH, 23, 12, 0.0f, 0.0f, 16.0f, true, Owner::NONE},
    {EFFECT_SMALL_IMPACT, 24, 16, 0.0f, 0.0f, 0.0f, true, Owner::NONE},
    {EFFECT_IMPACT, 25, 20, 0.0f, 0.0f, 0.0f, true, Owner::NONE},
    {EFFECT_AFTERIMAGE, 26, 4, 0.0f, 0.0f, 0.0f, true, Owner::Z},
    {EFFECT_AFTERIMAGE_REVERSED, 27, 4, 0.0f, 0.0f, 0.0f, true, Owner::Z},
    {EFFECT_BEAM, 34, 220, 0.0f, 0.0f, 328.0f, true, Owner::SLOT},
    {EFFECT_SCREEN_BAND, 71, 16, 0.0f, 0.0f, 0.0f, true, Owner::FOREGROUND},
    {EFFECT_SPELL_WIND_UP, 39, 24, 0.0f, 0.0f, 0.0f, true, Owner::SLOT},
    {EFFECT_CROSS, 43, 80, 0.0f, 0.0f, 0.0f, true, Owner::NONE},
    {EFFECT_VANISH, 47, 40, -32.0f, 0.0f, 0.0f, true, Owner::NONE},
    {EFFECT_BURST_BEAM, 51, 72, 0.0f, 0.0f, 328.0f, true, Owner::SLOT},
};

// Returns null for every request that moves, which sends it to MakeMovingRequest.
const StillRequest* FindStillRequest(int32_t request) {
  for (const StillRequest& row : STILL_REQUESTS) {
    if (row.request == request) return &row;
  }
  return nullptr;
}

// Position is object plus ahead along the heading, with dy and lift added to y. For example,
// EFFECT_DEEP_CIRCLE ends at y = obj.y + 14 - 2010.
void MakeStill(EffectRecord& e, const BattleObject& obj, const StillRequest& row) {
  const int32_t h = obj.heading;
  const float x = obj.x + row.ahead * DirX(h);
  const float y = obj.y + row.dy + row.lift + row.ahead * DirY(h);
  Still(e, row.kind, row.life, x, y, row.headed ? h : 0);
  switch (row.owner) {
    case Owner::Z:
      // Kinds that follow a player read their owner from z as a float.
      e.z = static_cast<float>(obj.slot);
      break;
    case Owner::SLOT:
      e.slot = obj.slot;
      break;
    case Owner::FOREGROUND:
      // The spawner cleared foreground first, so only this row sets it.
      e.foreground = 1;
      break;
    case Owner::NONE:
      break;
  }
}

void Jitter(EffectRecord& e, int32_t kind, float x, float y) {
  // Spreads the record over a 16 px square centred on the point, with a life of 24.
  const float jx = x - 8.0f + Random(16);
  Still(e, kind, 24, jx, y - 8.0f + Random(16), 0);
}

// The marks land anywhere in the arena, wherever their maker stands.
void Mark(EffectRecord& e, int32_t kind, int32_t heading) {
  // Position depends only on the random draws, both starting 64 px in. At life 0 the record fires
  // its attack where it lies.
  const float x = Random(512) + 64.0f;
  Still(e, kind, 48, x, Random(352) + 64.0f, heading);
}

void MakeMovingRequest(EffectRecord& e, const BattleObject& obj, int32_t request) {
  switch (request) {
    case EFFECT_STAR_TRAIL:
      Scatter(e, obj, 40);
      break;
    case EFFECT_STAR_TRAIL_ALT:
      Scatter(e, obj, 41);
      break;
    case EFFECT_SKID:
      Skid(e, obj, obj.x, obj.y + obj.z);
      break;
    case EFFECT_SKID_LOW:
      Skid(e, obj, obj.x, obj.y + obj.z + 8.0f);
      break;
    case EFFECT_TWINKLE:
      Twinkle(e, obj);
      break;
    case EFFECT_SWIRL:
      Jitter(e, 16, obj.x, obj.y);
      break;
    case EFFECT_SWIRL_BENEATH:
      // Lowered by 2000 like the deep circles, so it sorts beneath world objects.
      Jitter(e, 22, obj.x, obj.y - 2000.0f);
      break;
    case EFFECT_DROP_SKID:
      Skid(e, obj, obj.x, obj.y + 24.0f);
      break;
    case EFFECT_FAMILIAR_TRAIL: {
      // The direction is fixed near 58 to 69 whatever the heading, so the trail always drifts the
      // same way.
      const int32_t angle = WrapAngle(58 + RandomInt(12));
      Launch(e, 37, 8, angle, Random(10) * 0.25f + 1.0f);
      At(e, obj.x + e.vx, obj.y + e.vy);
      break;
    }
    case EFFECT_STAR_STREAK: {
      // An offset of 248 plus up to 16 keeps the streak within about 8 steps either side of the
      // heading.
      const int32_t angle = WrapAngle(obj.heading + 248 + RandomInt(16));
      Launch(e, 44, 24, angle, Random(16) * 0.25f + 22.0f);
      At(e, obj.x, obj.y);
      break;
    }
    case EFFECT_HOMING_PARTICLE:
      HomingParticle(e, obj);
      break;
    case EFFECT_FALLING_DROP:
      Mark(e, 36, obj.heading);
      break;
    case EFFECT_FALLING_STRIKE:
      Mark(e, 46, obj.heading);
      // The kind 46 mark fires its strike as this slot at run-out. Kind 36 needs no slot, because
      // it fires as the arena hazard.
      e.slot = obj.slot;
      break;
    case EFFECT_EMITTER:
      Emitter(e, obj);
      break;
    default:
      break;
  }
}

// --- Spark rings ---------------------------------------------------------------------------

struct RingLook {
  // The kind and life given to each spark of the ring.
  int32_t sparkKind;
  int32_t sparkLife;
  // Otherwise the speed is Random(32) times this step plus speedBase.
  float speedSteps;  // 0: the fixed speed alone
  float speedBase;
  int32_t centreKind;
  int32_t centreLife;
  bool centreTurned;  // a random centre angle
};

// Every spark gets speed 6, and the centre keeps angle 0.
constexpr RingLook FAST_RING = {2, 12, 0.0f, 6.0f, 3, 25, false};
constexpr RingLook SLOW_RING = {5, 16, 0.21875f, 0.5f, 7, 16, true};
constexpr RingLook WIDE_RING = {32, 24, 0.21875f, 0.5f, 8, 24, true};
constexpr RingLook SMALL_RING = {5, 16, 0.15625f, 0.5f, 4, 16, true};

float Midpoint(float a, float b) {
  return (a + b) * 0.5f;
}

// Spark j takes sector 32 * j, so the eight sparks cover the whole turn. For a slow ring, Random
// 16 gives a speed of 16 * 0.21875 + 0.5 = 4.0.
void Spark(EffectRecord& e, const RingLook& look, int32_t j, float mx, float my) {
  const int32_t angle = WrapAngle(32 * j + RandomInt(31));
  const float speed =
      look.speedSteps == 0.0f ? look.speedBase : Random(32) * look.speedSteps + look.speedBase;
  Launch(e, look.sparkKind, look.sparkLife, angle, speed);
  At(e, mx + e.vx, my + e.vy);
}

// The centre always goes to the ninth free record: with simple effects the
// first eight free records are passed over and stay free.
void SpawnRing(const RingLook& look, int32_t centreKind, const BattleObject& a,
               const BattleObject& b) {
  // With fewer than nine free records the loop ends with no centre, and any sparks already claimed
  // stay live.
  const float mx = Midpoint(a.x, b.x);
  const float my = Midpoint(a.y, b.y);
  int32_t j = 0;
  for (int32_t i = 0; i < EFFECT_CAPACITY; ++i) {
    if (g_EffectInUse[i] != 0) continue;
    EffectRecord& e = g_Effects[i];
    e.foreground = 0;
    if (j == RING_SPARKS) {
      g_EffectInUse[i] = 1;
      Still(e, centreKind, look.centreLife, mx, my, look.centreTurned ? RandomInt(255) : 0);
      return;
    }
    if (LavishEffects()) {
      g_EffectInUse[i] = 1;
      Spark(e, look, j, mx, my);
    }
    // j counts free records whether or not a spark was made, so the centre still goes to the ninth
    // free one.
    ++j;
  }
}

// --- SpawnEffectByType ---------------------------------------------------------------------

int32_t Spread(int32_t n) {
  // Sector n of 32 steps plus a random part. For example, n 3 starts at 96.
  return WrapAngle(32 * n + RandomInt(31));
}

void MakeType(EffectRecord& e, const BattleObject& obj, int32_t type, int32_t n) {
  const int32_t h = obj.heading;
  switch (type) {
    case 0:
      Scatter(e, obj, 31);
      break;
    case 1: {
      const int32_t angle = Spread(n);
      Launch(e, 32, 24, angle, Random(10) * 0.25f + 4.0f);
      At(e, obj.x + e.vx, obj.y + e.vy);
      break;
    }
    case 2:
      Still(e, 33, 8, obj.x, obj.y, h);
      break;
    case 3:
      // Kind 35 sits 16 px ahead along the heading.
      Still(e, 35, 8, obj.x + 16.0f * DirX(h), obj.y + 16.0f * DirY(h), h);
      break;
    case 4: {
      const int32_t angle = Spread(n);
      Launch(e, 38, 32, angle, Random(16) * 0.25f + 2.0f);
      At(e, obj.x, obj.y);
      break;
    }
    case 5: {
      const int32_t angle = Spread(n);
      Launch(e, 49, 90, angle, Random(32) * 0.25f + 4.5f);
      At(e, obj.x, obj.y);
      break;
    }
    // Starts 90 updates' travel away, so that a burst of them meets on the
    // object's spot just as they run out.
    case 6: {
      const int32_t angle = Spread(n);
      Launch(e, 50, 90, angle, Random(32) * 0.25f + 4.5f);
      // Speed 5 along the x axis starts 450 px back. Ninety updates of x += vx bring the record
      // back to obj.x.
      At(e, obj.x - 90.0f * e.vx, obj.y - 90.0f * e.vy);
      e.slot = obj.slot;
      break;
    }
    default:
      break;
  }
}

// The damage of the shot's hit data; a record that is no shot carries none.
float ShotDamage(const BattleObject& shot) {
  // For a shot, knockdownMeter holds the index of its hit data. An index outside the table yields
  // no damage.
  const int32_t index = TruncToInt(shot.knockdownMeter);
  if (index < 0 || index >= SHOT_CAPACITY) return 0.0f;
  return static_cast<float>(g_ShotHitInfo[index].damage);
}

}  // namespace

void SpawnEffect(BattleObject& object, int32_t request) {
  const int32_t i = FirstFreeEffect();
  if (i < 0) return;
  EffectRecord& e = g_Effects[i];
  e.foreground = 0;
  // A rejected request leaves the found record free, since only its foreground flag was touched.
  if (!IsRequest(request) || (IsLavishOnly(request) && !LavishEffects())) return;
  g_EffectInUse[i] = 1;
  // The still table and the moving switch together cover every request IsRequest accepts.
  if (const StillRequest* row = FindStillRequest(request)) {
    MakeStill(e, object, *row);
  } else {
    MakeMovingRequest(e, object, request);
  }
}

void SpawnFastSparkRing(BattleObject& a, BattleObject& b) {
  SpawnRing(FAST_RING, FAST_RING.centreKind, a, b);
}

void SpawnSlowSparkRing(BattleObject& a, BattleObject& b) {
  SpawnRing(SLOW_RING, SLOW_RING.centreKind, a, b);
}

void SpawnWideSparkRing(BattleObject& a, BattleObject& b) {
  SpawnRing(WIDE_RING, WIDE_RING.centreKind, a, b);
}

void SpawnSmallSparkRing(BattleObject& a, BattleObject& b) {
  // Only a player slot has a character to ask; anything else gets the
  // common centre.
  const bool eight = IsPlayerSlot(a.slot) && g_Players[a.slot].characterId == SMALL_RING_CHARACTER;
  // Character 8 takes centre kind 28; everyone else takes the ring's own centre.
  SpawnRing(SMALL_RING, eight ? 28 : SMALL_RING.centreKind, a, b);
}

void SpawnSingleFlash(BattleObject& a, BattleObject& b) {
  if (!LavishEffects()) return;
  const int32_t i = FirstFreeEffect();
  if (i < 0) return;
  EffectRecord& e = g_Effects[i];
  e.foreground = 0;
  g_EffectInUse[i] = 1;
  // One kind 6 record, life 12, with a random angle.
  Still(e, 6, 12, Midpoint(a.x, b.x), Midpoint(a.y, b.y), RandomInt(255));
}

void SpawnEffectByType(BattleObject& object, int32_t type, int32_t n) {
  const int32_t i = FirstFreeEffect();
  if (i < 0) return;
  EffectRecord& e = g_Effects[i];
  e.foreground = 0;
  // Types 0 and 1 are lavish only, and types outside 0 to 6 make nothing, leaving the record free.
  if (type < 0 || type > 6 || (type <= 1 && !LavishEffects())) return;
  g_EffectInUse[i] = 1;
  MakeType(e, object, type, n);
}

void SpawnSpecialHit(BattleObject& shot, BattleObject& victim, int32_t n) {
  const int32_t i = FirstFreeEffect();
  if (i < 0) return;
  EffectRecord& e = g_Effects[i];
  e.foreground = 0;
  g_EffectInUse[i] = 1;
  // The victim's slot goes in angle and the attacker's in slot, because ApplySpecialHit lands only
  // when both name players.
  e.angle = victim.slot;
  e.slot = shot.slot;
  e.vx = 0.0f;
  e.vy = 0.0f;
  At(e, Midpoint(shot.x, victim.x), Midpoint(shot.y, victim.y));
  // n 1 gives the timed kind 9001 and n 2 the drain kind 9002. Any other n gives a kind that never
  // lands, so the record waits out its life.
  e.kind = 9000 + n;
  e.life = SPECIAL_HIT_LIFE;
  const float d = ShotDamage(shot);
  // A victim that is no player has no power handicap; it counts as even.
  const int32_t power = IsPlayerSlot(victim.slot) ? g_HandicapPower[victim.slot] : 2;
  // The damage is scaled by 1 + 0.1 * (2 - power). With damage 20, power 0 gives 24, power 2 gives
  // 20 and power 4 gives 16.
  e.value = d + static_cast<float>(2 - power) * d * 0.1f;
}
