// The effect pool: what each request and spawner makes and where, the hit
// events of each owner with the special-attack cut-in, and what effects do
// as they live (move, age, home, fire, land their special hits).
#include "battle/effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "battle/attack_spawner.h"
#include "battle/battle_driver.h"
#include "battle/battle_fixture.h"
#include "core/angles.h"
#include "core/loop_state.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "platform/kit.h"

namespace {

// Turns a step angle on the 256-step circle into its x fraction: masking with 255 wraps negative
// or oversized angles onto the table, and dividing by 256 scales the entry to the unit value that
// the tests multiply by a speed.
float DirX(int32_t a) {
  return g_CosTable[a & 255] / 256.0f;
}

// The y fraction of the same angle, scaled the same way; velocities are checked against DirX and
// DirY of the record's own angle.
float DirY(int32_t a) {
  return g_SinTable[a & 255] / 256.0f;
}

// The steps from a to b, turning the short way.
int32_t AngleGap(int32_t a, int32_t b) {
  // The masked difference runs 0..255 and anything past half the circle is measured the other way
  // round. For example, AngleGap(250, 4) gives (4 - 250) & 255 = 10, and AngleGap(4, 250) gives
  // 246, which is over 128, so it becomes 256 - 246 = 10.
  const int32_t gap = (b - a) & 255;
  return gap > 128 ? 256 - gap : gap;
}

// Speed is the length of the velocity vector, so one check covers a spark thrown at any angle.
float Speed(const EffectRecord& e) {
  return std::sqrt(e.vx * e.vx + e.vy * e.vy);
}

// Counts only records whose in-use mark is exactly 1, the value every spawner here writes.
int32_t LiveCount() {
  int32_t n = 0;
  for (int16_t inUse : g_EffectInUse) n += inUse == 1;
  return n;
}

// Kind counts of all live records. Tests compare the whole map, so an extra effect of any kind
// fails just as a missing one does.
std::map<int32_t, int32_t> LiveKinds() {
  std::map<int32_t, int32_t> kinds;
  for (int i = 0; i < EFFECT_CAPACITY; ++i) {
    if (g_EffectInUse[i] == 1) ++kinds[g_Effects[i].kind];
  }
  return kinds;
}

// Frees every record without touching its contents.
void ClearPool() {
  for (int16_t& inUse : g_EffectInUse) inUse = 0;
}

// Marks every record in use so spawners find no free place. The stale contents stay behind for the
// tests to compare.
void FillPool() {
  for (int16_t& inUse : g_EffectInUse) inUse = 1;
}

// Counts shots in state 1 that belong to the given owner and attack number.
int32_t LiveShots(int16_t owner, int32_t attack) {
  int32_t n = 0;
  for (const BattleObject& shot : g_Shots) {
    n += shot.state == 1 && shot.characterId == owner && shot.attackNumber == attack;
  }
  return n;
}

// The fixed seed makes the random draws of scattered spawners repeat on each run. The fractional
// coordinates catch any spawner that rounds or truncates the position, and slot 2 is the owner the
// slot checks expect.
class EffectsTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    SeedRandom(7);
    StartFight();
    object.x = 100.5f;
    object.y = 200.25f;
    object.z = -3.0f;
    object.heading = 64;
    object.slot = 2;
  }

  // Effects level 1 is the simple setting; the tests below show which spawners then make nothing.
  void Simple() { g_GameConfig.effectsLevel = 1; }

  // Every field a spawner might leave alone holds a mark.
  static void MarkRecord(int i) {
    EffectRecord& e = g_Effects[i];
    e.z = 77.0f;
    e.slot = 66;
    e.value = 55.0f;
    e.vx = 9.0f;
    e.vy = 9.0f;
    e.foreground = 1;
  }

  BattleObject object{};
};

// Every at-rest request goes into record 0, which is freed each time. Velocity always comes back
// as zero, and only the field named by the case may lose its mark.
TEST_F(EffectsTest, RequestsAtRestTakeTheirKindLifePlaceAndOwnerField) {
  enum Field { NONE, Z, SLOT, FOREGROUND };
  struct Case {
    int32_t request, kind, life;
    float x, y;  // from the object
    int32_t angle;
    Field field;
  };
  // Offsets along heading 64, 16 px and 328 px, are worked out with the same table the spawner
  // reads, so they match to within a hundredth.
  const float ax = 16.0f * DirX(64);
  const float bx = 328.0f * DirX(64);
  const Case cases[] = {
      {0, 1, 16, 0.0f, 20.0f, 0, NONE},
      {1, 0, 16, 0.0f, 0.0f, 0, NONE},
      {3, 9, 16, 0.0f, 0.0f, 0, NONE},
      {6, 42, 16, 0.0f, 0.0f, 0, NONE},
      {7, 10, 24, 0.0f, 0.0f, 0, NONE},
      {10, 12, 24, 0.0f, 0.0f, 64, Z},
      {12, 14, 24, 0.0f, 0.0f, 0, Z},
      {16, 18, 25, 0.0f, 0.0f, 0, Z},
      {17, 19, 24, 0.0f, 14.0f - 2010.0f, 0, SLOT},
      {18, 20, 24, 0.0f, 14.0f - 2000.0f, 0, SLOT},
      {19, 21, 80, 0.0f, -96.0f, 0, Z},
      {22, 23, 12, ax, -16.0f, 64, NONE},
      {24, 25, 20, 0.0f, 0.0f, 64, NONE},
      {26, 27, 4, 0.0f, 0.0f, 64, Z},
      {41, 34, 220, bx, -328.0f, 64, SLOT},
      {43, 71, 16, 0.0f, 0.0f, 64, FOREGROUND},
      {44, 39, 24, 0.0f, 0.0f, 64, SLOT},
      {45, 43, 80, 0.0f, 0.0f, 64, NONE},
      {48, 47, 40, 0.0f, -32.0f, 64, NONE},
      {49, 51, 72, bx, -328.0f, 64, SLOT},
  };
  // Freeing record 0 before each request shows that the spawner takes the first free record.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "request " << c.request);
    g_EffectInUse[0] = 0;
    MarkRecord(0);
    SpawnEffect(object, c.request);
    const EffectRecord& e = g_Effects[0];
    ASSERT_EQ(g_EffectInUse[0], 1);
    EXPECT_EQ(e.kind, c.kind);
    EXPECT_EQ(e.life, c.life);
    EXPECT_NEAR(e.x, object.x + c.x, 0.01f);
    EXPECT_NEAR(e.y, object.y + c.y, 0.01f);
    EXPECT_EQ(e.angle, c.angle);
    EXPECT_EQ(e.vx, 0.0f);
    EXPECT_EQ(e.vy, 0.0f);
    // The Z cases write 2 into z rather than copying the object's -3. The SLOT cases copy the
    // object's slot 2, and only request 43 sets foreground.
    EXPECT_EQ(e.z, c.field == Z ? 2.0f : 77.0f);
    EXPECT_EQ(e.slot, c.field == SLOT ? 2 : 66);
    EXPECT_EQ(e.foreground, c.field == FOREGROUND ? 1 : 0);
    EXPECT_EQ(e.value, 55.0f);
  }
}

// The arc is counted from the heading: request 4 must land between 64 + 96 = 160 and 224. For
// request 46 the start is (64 + 248) & 255 = 56 and the end 72, so the arc crosses the heading
// itself.
TEST_F(EffectsTest, ScatteredRequestsFlyAlongTheirAngleWithinTheirArc) {
  struct Case {
    int32_t request, kind;
    int32_t arcFrom, arcWidth;  // from the heading (64)
    float speedFrom, speedTo;
  };
  const Case cases[] = {
      {4, 40, 96, 64, 2.0f, 4.0f},
      {5, 41, 96, 64, 2.0f, 4.0f},
      {46, 44, 248, 16, 22.0f, 26.0f},
  };
  for (const Case& c : cases) {
    // Twenty draws per request give the random angle and speed room to reach both ends of their
    // ranges.
    for (int n = 0; n < 20; ++n) {
      SCOPED_TRACE(testing::Message() << "request " << c.request << " draw " << n);
      g_EffectInUse[0] = 0;
      SpawnEffect(object, c.request);
      const EffectRecord& e = g_Effects[0];
      EXPECT_EQ(e.kind, c.kind);
      // The masked difference keeps arcs that wrap past 255 in one continuous range.
      EXPECT_LE(((e.angle - 64 - c.arcFrom) & 255), c.arcWidth);
      EXPECT_GE(Speed(e), c.speedFrom - 0.01f);
      EXPECT_LE(Speed(e), c.speedTo + 0.01f);
      EXPECT_NEAR(e.vx, DirX(e.angle) * Speed(e), 0.01f);
      EXPECT_NEAR(e.vy, DirY(e.angle) * Speed(e), 0.01f);
      EXPECT_EQ(e.x, object.x);
    }
  }
}

// With simple effects, the scattered requests, types 0 and 1 and the single flash make nothing.
// Request 1 then landing in record 0 shows that none of them left a record marked in use.
TEST_F(EffectsTest, SimpleEffectsLeaveTheLavishOnlyRecordsFreeForTheNextSpawner) {
  Simple();
  SpawnEffect(object, 4);
  SpawnEffect(object, 5);
  SpawnEffect(object, 46);
  SpawnEffectByType(object, 0, 0);
  SpawnEffectByType(object, 1, 3);
  SpawnSingleFlash(object, object);
  EXPECT_EQ(LiveCount(), 0);
  SpawnEffect(object, 1);
  EXPECT_EQ(g_EffectInUse[0], 1);
  EXPECT_EQ(g_Effects[0].kind, 0);
}

// Requests 8, 9 and 21 all make kind 11 sparks, each at its own height below the object.
TEST_F(EffectsTest, SkiddingSparksTurnTheirPictureToTheWayTheyFly) {
  struct Case {
    int32_t request;
    float dy;  // below the object's y
  };
  const Case cases[] = {{8, -3.0f}, {9, 5.0f}, {21, 24.0f}};
  for (const Case& c : cases) {
    for (int n = 0; n < 20; ++n) {
      SCOPED_TRACE(testing::Message() << "request " << c.request << " draw " << n);
      g_EffectInUse[0] = 0;
      SpawnEffect(object, c.request);
      const EffectRecord& e = g_Effects[0];
      EXPECT_EQ(e.kind, 11);
      EXPECT_EQ(e.y, object.y + c.dy);
      // Thrown back from the heading at 1.5..3.5 px per update.
      const float speed = Speed(e);
      EXPECT_GE(speed, 1.49f);
      EXPECT_LE(speed, 3.51f);
      // The flight angle comes from atan2 with y negated, because screen y grows downward. It is
      // rounded to the nearest of 256 steps and masked into 0..255.
      const int32_t travel = static_cast<int32_t>(std::lround(std::atan2(-e.vy, e.vx) /
                                                              (2.0 * 3.141592653589793) * 256.0)) &
                             255;
      // The flight must lie between 64 + 116 = 180 and 204: thrown back from heading 64 with a
      // spread of 24 steps.
      EXPECT_LE(((travel - 64 - 116) & 255), 24);
      // The picture's angle is that of the flight, give or take a step.
      EXPECT_LE(AngleGap(e.angle, travel), 2);
    }
  }
}

// Request 47's owner is player 2, the object's slot. The record's value takes that player's
// heading of 200, not the object's 64.
TEST_F(EffectsTest, AHomingParticleStartsOnARingRoundItsOwnerAndRemembersItsFacing) {
  g_Players[2].heading = 200;
  for (int n = 0; n < 30; ++n) {
    SCOPED_TRACE(n);
    g_EffectInUse[0] = 0;
    SpawnEffect(object, 47);
    const EffectRecord& e = g_Effects[0];
    EXPECT_EQ(e.kind, 45);
    EXPECT_EQ(e.life, 24);
    EXPECT_EQ(e.slot, 2);
    EXPECT_EQ(e.value, 200.0f);
    const float dx = e.x - object.x;
    const float dy = e.y - object.y;
    const float r = std::sqrt(dx * dx + dy * dy);
    // The ring runs from 128 to 144 px out from the object, with a little slack for float error.
    EXPECT_GE(r, 127.9f);
    EXPECT_LE(r, 144.1f);
    EXPECT_GE(Speed(e), 4.49f);
    EXPECT_LE(Speed(e), 7.51f);
    // Roughly outward: within 48 steps of the way from the owner to it.
    const int32_t out =
        static_cast<int32_t>(std::lround(std::atan2(-dy, dx) / (2.0 * 3.141592653589793) * 256.0));
    const int32_t travel = static_cast<int32_t>(
        std::lround(std::atan2(-e.vy, e.vx) / (2.0 * 3.141592653589793) * 256.0));
    // The limit of 50 leaves two steps beyond the stated 48 for the rounding of both angles.
    EXPECT_LE(AngleGap(out, travel), 50);
  }
}

// The maker stands far off the arena at x -900, yet every mark lands inside 64..576 by 64..416. So
// the position is drawn inside the arena rather than offset from the maker.
TEST_F(EffectsTest, MarksLandAnywhereInTheArenaWhereverTheirMakerStands) {
  object.x = -900.0f;
  for (int32_t request : {51, 52}) {
    for (int n = 0; n < 30; ++n) {
      g_EffectInUse[0] = 0;
      MarkRecord(0);
      SpawnEffect(object, request);
      const EffectRecord& e = g_Effects[0];
      EXPECT_EQ(e.kind, request == 51 ? 36 : 46);
      EXPECT_EQ(e.life, 48);
      EXPECT_GE(e.x, 64.0f);
      EXPECT_LE(e.x, 576.0f);
      EXPECT_GE(e.y, 64.0f);
      EXPECT_LE(e.y, 416.0f);
      // Only request 52 writes the owner slot; request 51 leaves the mark of 66.
      EXPECT_EQ(e.slot, request == 52 ? 2 : 66);
    }
  }
}

// The expected place is built in two legs: 400 px along angle 85 and then 260 px along angle 106.
// Each leg adds 6 px to y. The facing is 85 + 128, pointing back across the circle.
TEST_F(EffectsTest, TheEmitterStandsOnTheCircleByItsOwnersTimerFacingBack) {
  object.x = 320.0f;
  object.y = 240.0f;
  object.timer = 25;  // the third of six places: 85 steps round
  SpawnEffect(object, 53);
  const EffectRecord& e = g_Effects[0];
  EXPECT_EQ(e.kind, 48);
  EXPECT_EQ(e.life, 300);
  EXPECT_EQ(e.slot, 2);
  EXPECT_EQ(e.angle, 85 + 128);
  const float x = 320.0f + 400.0f * DirX(85) + 260.0f * DirX(106);
  const float y = 240.0f + 400.0f * DirY(85) + 6.0f + 260.0f * DirY(106) + 6.0f;
  EXPECT_NEAR(e.x, x, 0.01f);
  EXPECT_NEAR(e.y, y, 0.01f);
}

// An unknown request still clears foreground on record 0 but never marks it in use. Types 7 and -1
// leave the whole pool empty.
TEST_F(EffectsTest, UnknownRequestsAndTypesMakeNothingAndAFullPoolTakesNothing) {
  for (int32_t request : {-1, 27, 40, 50, 54, 71}) {
    g_Effects[0].foreground = 1;
    SpawnEffect(object, request);
    EXPECT_EQ(g_EffectInUse[0], 0) << request;
    EXPECT_EQ(g_Effects[0].foreground, 0) << request;
  }
  SpawnEffectByType(object, 7, 0);
  SpawnEffectByType(object, -1, 0);
  EXPECT_EQ(LiveCount(), 0);

  FillPool();
  // With the pool full, each of the five spawners must leave the last record's kind and life as
  // they were.
  const EffectRecord before = g_Effects[EFFECT_CAPACITY - 1];
  SpawnEffect(object, 1);
  SpawnFastSparkRing(object, object);
  SpawnSingleFlash(object, object);
  SpawnEffectByType(object, 2, 0);
  SpawnSpecialHit(object, g_Players[1], 1);
  EXPECT_EQ(g_Effects[EFFECT_CAPACITY - 1].kind, before.kind);
  EXPECT_EQ(g_Effects[EFFECT_CAPACITY - 1].life, before.life);
}

// Each ring is given as its spawner with the spark kind, life and speed range, plus the kind and
// life of its centre.
struct Ring {
  const char* name;
  void (*spawn)(BattleObject&, BattleObject&);
  int32_t sparkKind, sparkLife;
  float speedFrom, speedTo;
  int32_t centreKind, centreLife;
};

// The fast ring's range of 6.0..6.0 means every one of its sparks moves at exactly 6 px.
const Ring kRings[] = {
    {"fast", SpawnFastSparkRing, 2, 12, 6.0f, 6.0f, 3, 25},
    {"slow", SpawnSlowSparkRing, 5, 16, 0.5f, 7.5f, 7, 16},
    {"wide", SpawnWideSparkRing, 32, 24, 0.5f, 7.5f, 8, 24},
    {"small", SpawnSmallSparkRing, 5, 16, 0.5f, 5.5f, 4, 16},
};

// Records 1 and 4 are taken beforehand, so the eight sparks fill 0, 2, 3, 5, 6, 7, 8 and 9. The
// centre goes to 10, the ninth free record.
TEST_F(EffectsTest,
       ARingThrowsOneSparkPerSectorFromTheMidpointAndPutsItsCentreInTheNinthFreeRecord) {
  BattleObject other = object;
  other.x = 300.5f;
  other.y = 100.25f;
  // The midpoint of the two objects is (200.5, 150.25).
  const float mx = (object.x + other.x) * 0.5f;
  const float my = (object.y + other.y) * 0.5f;
  for (const Ring& ring : kRings) {
    SCOPED_TRACE(ring.name);
    ResetBattle();
    g_EffectInUse[1] = 1;  // records in use are passed over
    g_EffectInUse[4] = 1;
    ring.spawn(object, other);
    const int sparks[8] = {0, 2, 3, 5, 6, 7, 8, 9};
    for (int j = 0; j < 8; ++j) {
      const EffectRecord& e = g_Effects[sparks[j]];
      ASSERT_EQ(g_EffectInUse[sparks[j]], 1);
      EXPECT_EQ(e.kind, ring.sparkKind);
      EXPECT_EQ(e.life, ring.sparkLife);
      // Spark j's angle falls in sector j of the eight 32-step sectors.
      EXPECT_EQ(e.angle / 32, j);
      EXPECT_GE(Speed(e), ring.speedFrom - 0.01f);
      EXPECT_LE(Speed(e), ring.speedTo + 0.01f);
      // A spark starts one velocity step out from the midpoint, not on it.
      EXPECT_NEAR(e.x, mx + e.vx, 0.001f);
      EXPECT_NEAR(e.y, my + e.vy, 0.001f);
    }
    const EffectRecord& centre = g_Effects[10];
    ASSERT_EQ(g_EffectInUse[10], 1);
    EXPECT_EQ(centre.kind, ring.centreKind);
    EXPECT_EQ(centre.life, ring.centreLife);
    EXPECT_EQ(centre.x, mx);
    EXPECT_EQ(centre.y, my);
    EXPECT_EQ(centre.vx, 0.0f);
    // The two records taken beforehand plus nine new ones.
    EXPECT_EQ(LiveCount(), 2 + 9);
  }
}

// From an empty pool in simple mode, the centre still lands in record 8. Records 0..7 are passed
// over and left free.
TEST_F(EffectsTest, WithSimpleEffectsARingSkipsEightFreeRecordsAndMakesOnlyItsCentre) {
  Simple();
  for (const Ring& ring : kRings) {
    SCOPED_TRACE(ring.name);
    ClearPool();
    ring.spawn(object, object);
    EXPECT_EQ(LiveCount(), 1);
    EXPECT_EQ(g_EffectInUse[8], 1);
    EXPECT_EQ(g_Effects[8].kind, ring.centreKind);
  }
}

// Only four records are free, spread from 3 to 511. Each one gets a wide-ring spark of kind 32.
TEST_F(EffectsTest, ARingWithFewerThanNineFreeRecordsMakesTheSparksThatFitAndNoCentre) {
  FillPool();
  const int freeRecords[] = {3, 100, 200, 511};
  for (int i : freeRecords) g_EffectInUse[i] = 0;
  SpawnWideSparkRing(object, object);
  for (int i : freeRecords) {
    EXPECT_EQ(g_EffectInUse[i], 1);
    EXPECT_EQ(g_Effects[i].kind, 32);
  }
}

// Centre kind 28 needs both conditions: slot 1 and g_Players[1] being character 8. The hazard slot
// with character 8 set on player 1 still gives the usual 4.
TEST_F(EffectsTest, TheSmallRingsCentreIsCharacter8sOwnForItsShots) {
  struct Case {
    int16_t slot;
    int16_t character;
    int32_t centre;
  };
  const Case cases[] = {{1, 8, 28}, {1, 2, 4}, {HAZARD_ATTACK_SLOT, 8, 4}};
  for (const Case& c : cases) {
    ClearPool();
    g_Players[1].characterId = c.character;
    object.slot = c.slot;
    SpawnSmallSparkRing(object, object);
    EXPECT_EQ(g_Effects[8].kind, c.centre) << c.slot << " " << c.character;
  }
}

// Twelve values of n show that the spread types take sector n % 8, so n = 9 lands in sector 1.
// Type 0 scatters over 160..224, and the remaining types face the heading.
TEST_F(EffectsTest, EffectsByTypeTakeTheirKindAndSpreadOnePerSector) {
  struct Case {
    int32_t type, kind, life;
    bool spread;
    float speedFrom, speedTo;
  };
  const Case cases[] = {
      {0, 31, 16, false, 2.0f, 4.0f}, {1, 32, 24, true, 4.0f, 6.5f}, {2, 33, 8, false, 0.0f, 0.0f},
      {3, 35, 8, false, 0.0f, 0.0f},  {4, 38, 32, true, 2.0f, 6.0f}, {5, 49, 90, true, 4.5f, 12.5f},
      {6, 50, 90, true, 4.5f, 12.5f},
  };
  for (const Case& c : cases) {
    for (int32_t n = 0; n < 12; ++n) {
      SCOPED_TRACE(testing::Message() << "type " << c.type << " n " << n);
      g_EffectInUse[0] = 0;
      MarkRecord(0);
      SpawnEffectByType(object, c.type, n);
      const EffectRecord& e = g_Effects[0];
      EXPECT_EQ(e.kind, c.kind);
      EXPECT_EQ(e.life, c.life);
      if (c.spread) {
        EXPECT_EQ(e.angle / 32, n % 8);
      } else if (c.type == 0) {
        EXPECT_LE(((e.angle - 64 - 96) & 255), 64);
      } else {
        EXPECT_EQ(e.angle, 64);
      }
      EXPECT_GE(Speed(e), c.speedFrom - 0.01f);
      EXPECT_LE(Speed(e), c.speedTo + 0.01f);
      // Type 6 is the only type that writes the owner slot.
      EXPECT_EQ(e.slot, c.type == 6 ? 2 : 66);
    }
  }
  // Type 3 stands 16 px ahead; type 6 meets on the object as it runs out.
  g_EffectInUse[0] = 0;
  // Heading 64 points up the screen, so 16 px ahead is a y 16 px smaller.
  SpawnEffectByType(object, 3, 0);
  EXPECT_NEAR(g_Effects[0].y, object.y - 16.0f, 0.01f);
  g_EffectInUse[0] = 0;
  SpawnEffectByType(object, 6, 5);
  // Type 6 starts 90 velocity steps from the object. After its 90-update life it arrives on the
  // object.
  EXPECT_NEAR(g_Effects[0].x + 90.0f * g_Effects[0].vx, object.x, 0.01f);
  EXPECT_NEAR(g_Effects[0].y + 90.0f * g_Effects[0].vy, object.y, 0.01f);
}

// The shot's knockdownMeter of 17 selects g_ShotHitInfo[17], with 50 damage. Each power step takes
// off 5: power 0 gives 60 and power 4 gives 40. The record sits at the midpoint of shot and
// victim, (150, 100), and keeps the shot's slot.
TEST_F(EffectsTest, ASpecialHitCarriesTheShotsDamageScaledByTheVictimsPower) {
  BattleObject shot{};
  shot.x = 100.0f;
  shot.y = 50.0f;
  shot.slot = 0;
  shot.knockdownMeter = 17.0f;  // its hit data
  g_ShotHitInfo[17].damage = 50;
  g_Players[1].x = 200.0f;
  g_Players[1].y = 150.0f;
  const float values[] = {60.0f, 55.0f, 50.0f, 45.0f, 40.0f};
  for (int32_t power = 0; power <= 4; ++power) {
    SCOPED_TRACE(power);
    g_EffectInUse[0] = 0;
    g_HandicapPower[1] = power;
    SpawnSpecialHit(shot, g_Players[1], 2);
    const EffectRecord& e = g_Effects[0];
    EXPECT_EQ(e.kind, EFFECT_KIND_SPECIAL_HIT_DRAIN);
    EXPECT_EQ(e.life, 9000);
    EXPECT_EQ(e.angle, 1);
    EXPECT_EQ(e.slot, 0);
    EXPECT_EQ(e.x, 150.0f);
    EXPECT_EQ(e.y, 100.0f);
    EXPECT_NEAR(e.value, values[power], 0.001f);
  }
}

// --- Hit events --------------------------------------------------------------------------

struct HitCase {
  int16_t owner;
  int32_t attack;
  int32_t event;
  std::map<int32_t, int32_t> kinds;
  int32_t hitStun;
};

// Each case starts from a fresh fight and a shot in slot 0 at (300, 200). Empty maps mark owners
// and events that make nothing. Timed special hits are the cases that set a hit stun of 100. The
// cut-in timer must stay at zero in every case, including owner 1's attack 6.
TEST_F(EffectsTest, EachOwnerAnswersItsHitEventsWithItsOwnEffects) {
  const std::map<int32_t, int32_t> fast = {{2, 8}, {3, 1}};
  const HitCase cases[] = {
      {0, 1, 0, fast, 0},
      {0, 1, 1, {}, 0},
      {0, 1, 6, {{EFFECT_KIND_SPECIAL_HIT_TIMED, 1}}, 100},
      {0, 1, 14, {{38, 32}}, 0},
      {0, 1, 15, {{32, 8}, {8, 1}}, 0},
      {1, 5, 0, {{2, 8}, {3, 1}, {6, 1}}, 0},
      {1, 1, 0, fast, 0},
      {1, 6, 6, {{2, 8}, {3, 1}, {6, 1}}, 0},
      {1, 1, 14, {{32, 16}}, 0},
      {2, 1, 3, {{5, 8}, {4, 1}}, 0},
      {2, 1, 15, {{33, 1}}, 0},
      {2, 1, 16, {{35, 1}}, 0},
      {3, 1, 4, {{5, 8}, {7, 1}}, 0},
      {3, 1, 13, {{31, 1}}, 0},
      {4, 5, 6, {{EFFECT_KIND_SPECIAL_HIT_TIMED, 1}}, 100},
      {4, 1, 5, {{5, 8}, {7, 1}}, 0},
      {5, 1, 0, fast, 0},
      {5, 4, 6, {{15, 1}, {2, 8}, {3, 1}}, 0},
      {5, 5, 6, {{2, 16}, {3, 2}}, 0},
      {5, 6, 6, {{EFFECT_KIND_SPECIAL_HIT_DRAIN, 1}, {2, 8}, {3, 1}}, 0},
      {5, 2, 6, {{14, 1}, {2, 8}, {3, 1}}, 0},
      {8, 1, 13, {{49, 48}}, 0},
      {8, 1, 14, {{50, 48}}, 0},
      {10, 1, 16, {{35, 1}}, 0},
      {10, 1, 6, {{EFFECT_KIND_SPECIAL_HIT_TIMED, 1}}, 100},
      {OWNER_ID_ARENA_HAZARD, 1, 2, {{2, 8}, {3, 1}, {6, 1}}, 0},
      {OWNER_ID_ARENA_HAZARD, 1, 3, {{31, 1}}, 0},
      {6, 1, 0, {}, 0},
      {7, 1, 13, {}, 0},
      {9, 1, 0, {}, 0},
      {0, 1, 7, {}, 0},
      {0, 1, 12, {}, 0},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "owner " << c.owner << " attack " << c.attack << " event " << c.event);
    ResetBattle();
    StartFight();
    BattleObject shot{};
    shot.characterId = c.owner;
    shot.attackNumber = c.attack;
    shot.slot = 0;
    shot.x = 300.0f;
    shot.y = 200.0f;
    DispatchShotHit(shot, g_Players[1], c.event);
    EXPECT_EQ(LiveKinds(), c.kinds);
    EXPECT_EQ(g_HitStun[1], c.hitStun);
    EXPECT_EQ(g_CutInTimer, 0);
  }
}

// Attack 6 of owner 0 or 10 starts the cut-in under events 0 and 3 alike. The freeze and cut-in
// timers, the attacker's slot 1 and victim 0, the flash, the shake and the follow-up attack 7 must
// all appear even when the pool is full and no spark fits.
TEST_F(EffectsTest, TheSpellCardsShotStartsTheCutInEvenWithNoRoomForItsSparks) {
  struct Case {
    int16_t owner;
    int32_t event;
    bool fullPool;
  };
  const Case cases[] = {{0, 0, false}, {10, 0, false}, {10, 3, false}, {0, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "owner " << c.owner << " event " << c.event);
    ResetBattle();
    StartFight();
    if (c.fullPool) FillPool();
    BattleObject shot{};
    shot.characterId = c.owner;
    shot.attackNumber = 6;
    shot.slot = 1;
    shot.x = 300.0f;
    shot.y = 200.0f;
    DispatchShotHit(shot, g_Players[0], c.event);
    EXPECT_EQ(g_FreezeTimer, CUT_IN_FRAMES);
    EXPECT_EQ(g_CutInTimer, CUT_IN_FRAMES);
    EXPECT_EQ(g_CutInAttacker, 1);
    EXPECT_EQ(g_CutInVictim, 0);
    EXPECT_EQ(g_FlashTimer, 6);
    EXPECT_EQ(g_FlashLength, 6);
    EXPECT_EQ(g_ScreenShake, 20);
    EXPECT_GT(LiveShots(c.owner, 7), 0);  // the attacker's attack 7, fired from the shot
    if (c.fullPool) {
      EXPECT_EQ(LiveCount(), EFFECT_CAPACITY);
    } else {
      // The ring, then three more sparks of the kind its sparks have.
      const auto kinds = LiveKinds();
      // Eight ring sparks plus three extra make eleven of kind 2, alongside the ring's single
      // centre of kind 3.
      EXPECT_EQ(kinds.at(2), 8 + 3);
      EXPECT_EQ(kinds.at(3), 1);
    }
  }
}

// --- Living effects ----------------------------------------------------------------------

TEST_F(EffectsTest, AnEffectMovesAndAgesOncePerUpdateAndIsFreedWhenItsLifeRunsOut) {
  // Request 46 lives 24 updates. Its x moves on every one of them, the last included, before the
  // record is freed with life 0.
  SpawnEffect(object, 46);
  EffectRecord& e = g_Effects[0];
  const float x = e.x;
  const float vx = e.vx;
  for (int n = 1; n <= 24; ++n) {
    ASSERT_EQ(g_EffectInUse[0], 1) << n;
    UpdateEffectRecord(e, 0);
  }
  EXPECT_EQ(g_EffectInUse[0], 0);
  EXPECT_EQ(e.life, 0);
  EXPECT_NEAR(e.x, x + 24.0f * vx, 0.01f);
}

// With a freeze of 5, six frames in all age the effect only once, and the first frame leaves both
// life and position alone.
TEST_F(EffectsTest, NoEffectMovesOrAgesDuringAFreeze) {
  SpawnEffect(object, 46);
  const EffectRecord before = g_Effects[0];
  g_FreezeTimer = 5;
  Frame();
  EXPECT_EQ(g_Effects[0].life, before.life);
  EXPECT_EQ(g_Effects[0].x, before.x);
  Frames(5);
  EXPECT_EQ(g_Effects[0].life, before.life - 1);
}

// The record is set up by hand: owner player 2 at (300, 200), facing 0, so the aim point is (332,
// 212). The particle sits 100 px straight above it.
TEST_F(EffectsTest, AHomingParticleBendsItsFlightTowardAPointAheadOfItsOwner) {
  g_Players[2].x = 300.0f;
  g_Players[2].y = 200.0f;
  EffectRecord& e = g_Effects[0];
  g_EffectInUse[0] = 1;
  e.kind = 45;
  e.life = 24;
  e.slot = 2;
  e.value = 0.0f;  // faced right: the point is (332, 212)
  e.x = 332.0f;
  e.y = 112.0f;
  UpdateEffectRecord(e, 0);
  // Straight down the screen is 64 as measured, 193 as a heading; one ninth
  // of the 7.5 px pull in a step.
  EXPECT_NEAR(e.vx, DirX(193) * 7.5f / 9.0f, 0.0001f);
  EXPECT_NEAR(e.vy, DirY(193) * 7.5f / 9.0f, 0.0001f);
  // The position moves by the new velocity within the same update, so the velocity is pulled first
  // and then applied.
  EXPECT_NEAR(e.y, 112.0f + 7.5f / 9.0f, 0.001f);
}

// Both marks live 48 updates, and 47 of them pass without a shot or shake. On the 48th, mark 51
// fires the hazard's attack 1 in the hazard slot at its own x, and mark 52 fires character 3's
// attack 6 from slot 2.
TEST_F(EffectsTest, MarksFireTheirShotWhenTheyRunOut) {
  object.timer = 0;
  SpawnEffect(object, 51);
  SpawnEffect(object, 52);
  const float x = g_Effects[0].x;
  for (int n = 0; n < 47; ++n) {
    UpdateEffectRecord(g_Effects[0], 0);
    UpdateEffectRecord(g_Effects[1], 1);
  }
  EXPECT_EQ(LiveShots(OWNER_ID_ARENA_HAZARD, 1), 0);
  EXPECT_EQ(g_ScreenShake, 0);
  UpdateEffectRecord(g_Effects[0], 0);
  UpdateEffectRecord(g_Effects[1], 1);
  EXPECT_EQ(LiveCount(), 0);
  EXPECT_EQ(LiveShots(OWNER_ID_ARENA_HAZARD, 1), 1);
  EXPECT_EQ(LiveShots(3, 6), 1);
  EXPECT_EQ(g_ScreenShake, 20);
  for (const BattleObject& shot : g_Shots) {
    if (shot.state == 1 && shot.characterId == OWNER_ID_ARENA_HAZARD) {
      EXPECT_EQ(shot.slot, HAZARD_ATTACK_SLOT);
      EXPECT_EQ(shot.x, x);
    }
    if (shot.state == 1 && shot.characterId == 3) {
      EXPECT_EQ(shot.slot, 2);
    }
  }
}

// Player 2 counts as a player only with g_PlayerCount at 3. The loop cap of 300 ends a run that
// never frees the record. The emitter lasts its whole life of 300 updates and fires character 8's
// attack 6 74 times.
TEST_F(EffectsTest, TheEmitterFires74TimesWhileItsOwnersSpellCardRuns) {
  g_PlayerCount = 3;
  g_Players[2].state = STATE_SPELL_CARD;
  SpawnEffect(object, 53);
  int updates = 0;
  while (g_EffectInUse[0] == 1 && updates <= 300) {
    UpdateEffectRecord(g_Effects[0], 0);
    ++updates;
  }
  EXPECT_EQ(updates, 300);
  EXPECT_EQ(LiveShots(8, 6), 74);
}

// With its owner knocked down, the emitter is freed on that same update. Whether it fires first
// depends only on the life it holds: 240 and 21 fire, while 239, 20 and 270 do not.
TEST_F(EffectsTest, AnEmitterWhoseOwnerLeftTheSpellCardFiresAtMostOnceMore) {
  struct Case {
    int32_t life;
    int32_t shots;
  };
  const Case cases[] = {{240, 1}, {239, 0}, {21, 1}, {20, 0}, {270, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.life);
    ResetBattle();
    StartFight(3);
    g_Players[2].state = STATE_KNOCKDOWN;
    SpawnEffect(object, 53);
    g_Effects[0].life = c.life;
    UpdateEffectRecord(g_Effects[0], 0);
    EXPECT_EQ(g_EffectInUse[0], 0);
    EXPECT_EQ(LiveShots(8, 6), c.shots);
  }
}

// --- Special hits ------------------------------------------------------------------------

class SpecialHitTest : public EffectsTest {
 protected:
  // The shot's knockdownMeter of 5 points at g_ShotHitInfo[5], set to 60 damage. Slot 0 makes
  // player 0 the attacker.
  void SetUp() override {
    EffectsTest::SetUp();
    g_ShotHitInfo[5].damage = 60;
    shot.characterId = 0;
    shot.slot = 0;
    shot.knockdownMeter = 5.0f;
    shot.x = 200.0f;
    shot.y = 200.0f;
  }

  // Updates each live record with its own index, the way the tests drive effects outside the
  // frame.
  void UpdateAll() {
    for (int i = 0; i < EFFECT_CAPACITY; ++i) {
      if (g_EffectInUse[i] == 1) UpdateEffectRecord(g_Effects[i], i);
    }
  }

  // Counts live records of either special-hit kind.
  int32_t LiveSpecialHits() {
    const auto kinds = LiveKinds();
    int32_t n = 0;
    for (int32_t kind : {EFFECT_KIND_SPECIAL_HIT_TIMED, EFFECT_KIND_SPECIAL_HIT_DRAIN}) {
      const auto it = kinds.find(kind);
      if (it != kinds.end()) n += it->second;
    }
    return n;
  }

  BattleObject shot{};
};

// For seven updates at attacker timer 150 the hit stays live with no damage. At timer 142 it
// strikes: 60 damage, the victim's hit stun is cleared, and slow motion, flash and shake begin.
TEST_F(SpecialHitTest, ATimedHitWaitsForTheAttackersMomentThenStrikes) {
  g_Players[0].timer = 150;
  SpawnSpecialHit(shot, g_Players[1], 1);
  g_HitStun[1] = 100;
  for (int n = 0; n < 7; ++n) UpdateAll();
  EXPECT_EQ(g_Players[1].hp, START_HP);
  EXPECT_EQ(LiveSpecialHits(), 1);

  g_Players[0].timer = 142;
  UpdateAll();
  EXPECT_EQ(g_Players[1].hp, START_HP - 60);
  EXPECT_EQ(LiveSpecialHits(), 0);
  EXPECT_EQ(g_HitStun[1], 0);
  EXPECT_EQ(g_SlowMotionFrames, 16);
  EXPECT_EQ(g_FlashTimer, 8);
  EXPECT_EQ(g_FlashLength, 12);
  EXPECT_EQ(g_ScreenShake, 20);
  // Two wide rings and the attacker character's burst of event 14.
  const auto kinds = LiveKinds();
  // Two wide-ring centres of kind 8, plus the 32 kind-38 effects that owner 0's event 14 makes in
  // the dispatch table.
  EXPECT_EQ(kinds.at(8), 2);
  EXPECT_EQ(kinds.at(38), 32);
}

// With the attacker's timer held at 0, the hit outlives 8999 updates and is gone after the 9000th,
// its full life. No damage and no slow motion follow.
TEST_F(SpecialHitTest, ATimedHitWhoseMomentNeverComesVanishesWithoutDamage) {
  g_Players[0].timer = 0;
  SpawnSpecialHit(shot, g_Players[1], 1);
  for (int n = 0; n < 8999; ++n) UpdateAll();
  EXPECT_EQ(LiveSpecialHits(), 1);
  UpdateAll();
  EXPECT_EQ(LiveCount(), 0);
  EXPECT_EQ(g_Players[1].hp, START_HP);
  EXPECT_EQ(g_SlowMotionFrames, 0);
}

// A freeze of 3 holds the drain hit back. The first update without a freeze lands it, stops and
// lifts the victim, and heals the attacker by half the 60 damage, capped at 350: 300 becomes 330,
// 340 becomes 350, and 1 becomes 31.
TEST_F(SpecialHitTest, ADrainHitLandsOnTheFirstUpdateWithoutAFreezeAndHealsTheAttacker) {
  struct Case {
    int32_t attackerHp;
    int32_t healed;
  };
  const Case cases[] = {{300, 330}, {340, 350}, {350, 350}, {1, 31}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attackerHp);
    ResetBattle();
    StartFight();
    g_ShotHitInfo[5].damage = 60;
    g_Players[0].hp = c.attackerHp;
    g_Players[1].speed = 5.0f;
    SpawnSpecialHit(shot, g_Players[1], 2);
    g_FreezeTimer = 3;
    UpdateAll();
    EXPECT_EQ(LiveSpecialHits(), 1);
    EXPECT_EQ(g_Players[1].hp, START_HP);
    g_FreezeTimer = 0;
    UpdateAll();
    EXPECT_EQ(LiveSpecialHits(), 0);
    EXPECT_EQ(g_Players[1].hp, START_HP - 60);
    EXPECT_EQ(g_Players[1].speed, 0.0f);
    EXPECT_EQ(g_Players[1].z, 8.0f);
    EXPECT_EQ(g_Players[1].timer, 128);
    EXPECT_EQ(g_Players[0].hp, c.healed);
    EXPECT_EQ(g_FlashTimer, 8);
    EXPECT_EQ(g_FlashLength, 12);
  }
}

// A victim in the hazard slot is no player, so the hit stays live and every player keeps full hp.
TEST_F(SpecialHitTest, ASpecialHitOnSomethingThatIsNoPlayerLandsNowhere) {
  BattleObject hazard{};
  hazard.slot = HAZARD_ATTACK_SLOT;
  SpawnSpecialHit(shot, hazard, 2);
  UpdateAll();
  EXPECT_EQ(LiveSpecialHits(), 1);
  for (const BattleObject& p : g_Players) EXPECT_EQ(p.hp, START_HP);
}

}  // namespace
