// One update of a shot placed by hand: the frame order, the age limits and
// motions of the owners' rows, leaving the play area and the screen edges.
#include "battle/shot_update.h"

#include <gtest/gtest.h>

#include "battle/attack_spawner.h"
#include "battle/battle_fixture.h"
#include "core/angles.h"
#include "core/attack_tables.h"
#include "core/selection_state.h"

namespace {

// A centre of (320, 240) packed as the steering rows read it.
constexpr int32_t kCentre = (320 + 320) * 1000 + (240 + 280);

// Every test starts a four-player fight. Each player slot and the hazard slot get a
// ConstantAttackTable, so the owner rows below read the same table data whatever the character.
class ShotUpdateTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    StartFight(4);
    for (int32_t s = 0; s < PLAYER_SLOTS; ++s) g_AttackTables[s] = ConstantAttackTable(s);
    g_AttackTables[HAZARD_ATTACK_SLOT] = ConstantAttackTable(HAZARD_ATTACK_TABLE);
  }
  // Shot 0, live, in the middle of the screen, standing still.
  BattleObject& Shot(int16_t owner, int32_t attack, int32_t age, int32_t slot = 0) {
    // The helper always uses record 0 and clears it first, so no field carries over from an
    // earlier case. Tests that look for released shots search from record 1.
    BattleObject& shot = g_Shots[0];
    shot = BattleObject{};
    shot.state = 1;
    shot.characterId = owner;
    shot.attackNumber = attack;
    shot.timer = age;
    // The packed kCentre unpacks to (320, 240). The spiral test confirms this: its circle is
    // centred there.
    shot.timer2 = kCentre;
    shot.slot = static_cast<int16_t>(slot);
    shot.x = 320.0f;
    shot.y = 240.0f;
    g_ShotHitInfo[0] = ShotHitInfo{10, 5, 16, 0, 0};
    // With every flag cleared, no player counts as already hit by this shot.
    for (uint8_t& hit : g_ShotHitFlags[0]) hit = 0;
    return shot;
  }
  // The owner stands at (200, 200). The positions expected for held shots and riders are offsets
  // from this point.
  BattleObject& Owner(int32_t heading = 0, int32_t slot = 0) {
    BattleObject& p = Player(slot);
    p.x = 200.0f;
    p.y = 200.0f;
    p.heading = heading;
    return p;
  }
};

// Records start at 1 because record 0 is the test's own shot. The result is -1 when no live shot
// has that attack number.
int32_t FindShot(int32_t attack) {
  for (int32_t i = 1; i < SHOT_CAPACITY; ++i) {
    if (g_Shots[i].state == 1 && g_Shots[i].attackNumber == attack) return i;
  }
  return -1;
}

// A shot at age 0 gets only its age step. The 0.95 slow and the move by vx begin on the second
// update: x becomes 320 + 2.85.
TEST_F(ShotUpdateTest, ANewShotNeitherRunsItsMotionNorMovesButAges) {
  BattleObject& shot = Shot(2, 9, 0);
  shot.vx = 3.0f;
  UpdateShot(shot, 0);
  EXPECT_EQ(shot.x, 320.0f);
  EXPECT_EQ(shot.vx, 3.0f) << "attack 9 of character 2 slows from its first motion on";
  EXPECT_EQ(shot.timer, 1);
  UpdateShot(shot, 0);
  EXPECT_EQ(shot.vx, 3.0f * 0.95f);
  EXPECT_EQ(shot.x, 320.0f + 3.0f * 0.95f);
  EXPECT_EQ(shot.timer, 2);
}

// Each case checks both sides of the limit. At lastAge the shot stays live, and at lastAge + 1 it
// ends. Owner 51 fires from HAZARD_ATTACK_SLOT, and the powerUp cases lengthen 5/2 from 96 to 160
// and 5/4 from 160 to 320.
TEST_F(ShotUpdateTest, EachRowEndsItsShotAfterItsLastAge) {
  struct Case {
    int16_t owner;
    int32_t attack;
    int32_t lastAge;
    bool powerUp = false;
  };
  const Case cases[] = {
      {0, 1, 48},  {0, 2, 8},   {10, 2, 8},  {0, 3, 72},        {10, 3, 72}, {0, 5, 8},
      {10, 6, 8},  {0, 7, 32},  {10, 8, 32}, {1, 2, 107},       {1, 3, 14},  {1, 4, 127},
      {1, 6, 20},  {1, 7, 24},  {1, 8, 32},  {2, 7, 32},        {2, 8, 32},  {2, 9, 48},
      {3, 6, 999}, {7, 6, 999}, {4, 2, 8},   {4, 4, 8},         {4, 5, 20},  {4, 6, 11},
      {4, 7, 24},  {4, 8, 8},   {5, 2, 96},  {5, 2, 160, true}, {5, 4, 160}, {5, 4, 320, true},
      {5, 5, 16},  {8, 2, 20},  {8, 4, 13},  {8, 5, 12},        {8, 6, 42},  {8, 7, 64},
      {8, 8, 10},  {51, 1, 64}, {51, 2, 3},  {51, 4, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.owner << "/" << c.attack);
    for (const int32_t age : {c.lastAge, c.lastAge + 1}) {
      Owner(0);
      // 500 power-up frames are set only for the two power-up rows. It is cleared to 0 otherwise,
      // so one case's power-up cannot leak into the next.
      g_PowerUpFrames[0] = c.powerUp ? 500 : 0;
      const int32_t slot = c.owner == OWNER_ID_ARENA_HAZARD ? HAZARD_ATTACK_SLOT : 0;
      BattleObject& shot = Shot(c.owner, c.attack, age, slot);
      UpdateShot(shot, 0);
      EXPECT_EQ(shot.state, age == c.lastAge ? 1 : 0) << "age " << age;
      EXPECT_EQ(shot.timer, age + 1) << "an ending shot still ages";
    }
  }
}

// With a ghost owner the shot ends after age 60. Age 59 ages to 60 and stays live, and the next
// update ends it. An idle owner's shot at 60 lives on, and a hazard shot has no owner to check.
TEST_F(ShotUpdateTest, AGhostsShotsEndAtSixtyAndHazardShotsHaveNoOwner) {
  Owner().state = STATE_GHOST_WALK;
  BattleObject& shot = Shot(1, 4, 59);
  UpdateShot(shot, 0);
  EXPECT_EQ(shot.state, 1);
  UpdateShot(shot, 0);
  EXPECT_EQ(shot.state, 0);

  // Player(0) is the same record Owner() made a ghost, so this returns the owner to idle for the
  // second half.
  Player(0).state = STATE_IDLE;
  BattleObject& ownShot = Shot(1, 4, 60);
  UpdateShot(ownShot, 0);
  EXPECT_EQ(ownShot.state, 1);

  BattleObject& hazardShot = Shot(OWNER_ID_ARENA_HAZARD, 1, 60, HAZARD_ATTACK_SLOT);
  UpdateShot(hazardShot, 0);
  EXPECT_EQ(hazardShot.state, 1);
}

// The held player is tied to shot 0 both through its flag and index and through the shot's timer2,
// which matches its slot, 2. Ending the shot at the ghost limit must clear the flag.
TEST_F(ShotUpdateTest, AGhostsHoldingShotLetsItsPlayerGoAsItEnds) {
  Owner().state = STATE_GHOST_IDLE;
  BattleObject& held = Player(2);
  held.x = 100.0f;
  held.y = 100.0f;
  held.state = STATE_KNOCKDOWN;
  g_AttachedShotFlag[2] = 1;
  g_AttachedShotIndex[2] = 0;
  BattleObject& shot = Shot(10, 9, 60);
  shot.timer2 = 2;

  UpdateShot(shot, 0);

  EXPECT_EQ(shot.state, 0);
  EXPECT_EQ(g_AttachedShotFlag[2], 0);
}

// Each row changes vx or speed only within certain ages. 0/7 keeps vx through age 8 and scales it
// by 0.91 from 9. 10/1 slows at 47, grows vx at 63, and from 64 adds 0.015 to speed instead. 8/9
// holds vx at 0 through 59.
TEST_F(ShotUpdateTest, TheRowsThatChangeTheirOwnSpeed) {
  struct Case {
    const char* name;
    int16_t owner;
    int32_t attack;
    int32_t age;
    float vxAfter;  // from vx 2 and speed 2
    float speedAfter;
  };
  const Case cases[] = {
      {"0/7 before 9", 0, 7, 8, 2.0f, 2.0f},
      {"0/7 after 8", 0, 7, 9, 2.0f * 0.91f, 2.0f},
      {"10/7", 10, 7, 30, 2.0f * 0.91f, 2.0f},
      {"2/9", 2, 9, 1, 2.0f * 0.95f, 2.0f},
      {"10/1 slowing", 10, 1, 47, 2.0f * 0.96f, 2.0f},
      {"10/1 quickening", 10, 1, 63, 2.0f * 1.05f, 2.0f},
      {"10/1 speeding", 10, 1, 64, 2.0f, 2.0f + 0.015f},
      {"10/1 at full speed", 10, 1, 90, 2.0f, 2.0f},
      {"1/5 slowing", 1, 5, 1, 2.0f * 0.96f, 2.0f},
      {"1/5 speeding", 1, 5, 300, 2.0f, 2.0f + 0.01f},
      {"8/9 waiting", 8, 9, 59, 0.0f, 2.0f},
      {"8/9 off", 8, 9, 60, 2.0f, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Owner();
    BattleObject& shot = Shot(c.owner, c.attack, c.age);
    shot.vx = 2.0f;
    shot.speed = 2.0f;
    UpdateShot(shot, 0);
    EXPECT_EQ(shot.vx, c.vxAfter);
    EXPECT_EQ(shot.speed, c.speedAfter);
    // The move uses the vx after the row's change, so the motion runs before the shot moves.
    EXPECT_EQ(shot.x, 320.0f + c.vxAfter);
  }
}

// Held shots are placed from the owner at (200, 200), or from the familiar at (50, 50) when
// hitCooldown is 1. The shot's vx of 1 is then still added.
TEST_F(ShotUpdateTest, HeldShotsStandBesideTheirOwnerAndStillAddTheirVelocity) {
  struct Case {
    const char* name;
    int16_t owner;
    int32_t attack;
    int32_t age;
    int32_t ownerHeading;
    int32_t shotHeading;
    int16_t firedBy;  // 1: the familiar
    float x, y;       // before the shot's own velocity (1, 0)
    int32_t headingAfter;
  };
  // For example, 4/2 sits 36 to the side the owner faces and 6 above: 236 facing right, 164 facing
  // left, and 86 from the familiar. It turns its heading 8 toward that side, 100 to 108 or 92.
  const Case cases[] = {
      {"0/6", 0, 6, 3, 0, 77, 0, 216, 212, 77},
      {"1/7", 1, 7, 3, 0, 77, 0, 200, 206, 77},
      {"4/2 facing right", 4, 2, 3, 0, 100, 0, 236, 206, 108},
      {"4/2 facing left", 4, 2, 3, 128, 100, 0, 164, 206, 92},
      {"4/2 of the familiar", 4, 2, 3, 0, 100, 1, 86, 56, 108},
      {"4/4", 4, 4, 3, 0, 64, 0, 200, 164, 64},
      {"4/4 of the familiar", 4, 4, 3, 0, 64, 1, 50, 14, 64},
      {"4/5", 4, 5, 3, 192, 7, 0, 200, 242, 7},
      {"4/6", 4, 6, 3, 192, 7, 0, 200, 242, 192},
      {"4/7 of the familiar", 4, 7, 3, 128, 7, 1, 14, 56, 128},
      {"5/6", 5, 6, 3, 128, 7, 0, 184, 206, 7},
      {"8/2", 8, 2, 3, 0, 64, 0, 200, 194, 64},
      {"8/8", 8, 8, 3, 0, 128, 0, 184, 206, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleObject& owner = Owner(c.ownerHeading);
    owner.z = -1.0f;  // 5/6 holds only while the owner is in the air
    g_Familiars[0].x = 50.0f;
    g_Familiars[0].y = 50.0f;
    BattleObject& shot = Shot(c.owner, c.attack, c.age);
    shot.heading = c.shotHeading;
    shot.hitCooldown = c.firedBy;
    shot.vx = 1.0f;
    UpdateShot(shot, 0);
    EXPECT_NEAR(shot.x, c.x + 1.0f, 1e-3);
    EXPECT_NEAR(shot.y, c.y, 1e-3);
    EXPECT_EQ(shot.heading, c.headingAfter);
  }
}

// The owner starts in the air with vx 3. Lunges replace vx outright. 8/2 and 8/4 also set the
// owner's hitCooldown to -2 while charging, and 8/2 at 21 scales the remaining vx: 3 × 0.4 = 1.2.
TEST_F(ShotUpdateTest, LungesAndChargesDriveTheirOwner) {
  struct Case {
    const char* name;
    int16_t owner;
    int32_t attack;
    int32_t age;
    float ownerVx;
    int16_t ownerCooldown;
  };
  const Case cases[] = {
      {"0/4 in the air", 0, 4, 3, 9.0f, 0},  {"4/4 lunging", 4, 4, 6, 14.0f, 0},
      {"4/4 lunge over", 4, 4, 7, 3.0f, 0},  {"4/4 ended", 4, 4, 9, 0.3f, 0},
      {"8/2 charging", 8, 2, 20, 17.0f, -2}, {"8/2 ended", 8, 2, 21, 3.0f * 0.4f, 0},
      {"8/4 charging", 8, 4, 13, 15.0f, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleObject& owner = Owner(0);
    owner.vx = 3.0f;
    owner.z = -4.0f;
    owner.hitCooldown = 0;
    BattleObject& shot = Shot(c.owner, c.attack, c.age);
    UpdateShot(shot, 0);
    EXPECT_FLOAT_EQ(owner.vx, c.ownerVx);
    EXPECT_EQ(owner.hitCooldown, c.ownerCooldown);
  }
}

// A grounded owner (z 0) ends the dive and shakes the screen by 20 at either damage. Only damage
// 70 also releases attack 7.
TEST_F(ShotUpdateTest, CharacterZerosDiveReleasesAttackSevenOnlyAboveSixtyNineDamage) {
  for (const uint16_t damage : {69, 70}) {
    SCOPED_TRACE(damage);
    g_ScreenShake = 0;
    BattleObject& owner = Owner(0);
    owner.z = 0.0f;
    BattleObject& shot = Shot(0, 4, 5);
    g_ShotHitInfo[0].damage = damage;
    UpdateShot(shot, 0);
    EXPECT_EQ(shot.state, 0);
    EXPECT_EQ(g_ScreenShake, 20);
    EXPECT_EQ(FindShot(7) > 0, damage == 70);
    // The released shot's record is cleared, so the next case's FindShot sees only its own
    // release.
    g_Shots[1] = BattleObject{};
  }
}

// trailX[0] differs from x while the owner still moves, and the shot waits. Once the trail equals
// the position, it ends, releases attack 9, and sets the owner's timer, vz and vx.
TEST_F(ShotUpdateTest, CharacterTwosAttackSixWaitsForItsOwnerToStop) {
  BattleObject& owner = Owner(0);
  owner.trailX[0] = 199.0f;
  owner.trailY[0] = 200.0f;
  BattleObject& shot = Shot(2, 6, 3);
  UpdateShot(shot, 0);
  EXPECT_EQ(shot.state, 1);

  owner.trailX[0] = 200.0f;
  UpdateShot(shot, 0);
  EXPECT_EQ(shot.state, 0);
  EXPECT_GT(FindShot(9), 0);
  EXPECT_EQ(owner.timer, 100);
  EXPECT_EQ(owner.vz, -3.0f);
  EXPECT_EQ(owner.vx, -4.0f);
}

// The shot falls by vz each update: -10 goes to -6, then -2. The next step would pass the ground,
// so z stops at 0 and vz is zeroed. Landing does not end the shot.
TEST_F(ShotUpdateTest, AFallingShotLandsOnce) {
  BattleObject& shot = Shot(3, 6, 5);
  shot.z = -10.0f;
  shot.vz = 4.0f;
  const float heights[] = {-6.0f, -2.0f, 0.0f, 0.0f};
  for (const float z : heights) {
    UpdateShot(shot, 0);
    EXPECT_EQ(shot.z, z);
  }
  EXPECT_EQ(shot.vz, 0.0f);
  EXPECT_EQ(shot.state, 1);
}

// A rider stays on the owner's x, 200. When timer2 shows the charge over, attack 7 releases attack
// 2 and pushes the owner by -8, and attack 8 releases 4 with -6. Either release sets noMoveFlag. A
// hit owner ends the shot with no release.
TEST_F(ShotUpdateTest, CharacterFivesRidersLetGoWhenTheChargeEndsOrTheOwnerIsHit) {
  struct Case {
    const char* name;
    int32_t attack;
    int32_t ownerState;
    int32_t ownerTimer2;
    int32_t released;  // 0: none
    float push;
  };
  const Case cases[] = {
      {"7 riding", 7, STATE_CHARGE, 0, 0, 0.0f},
      {"7 let go", 7, STATE_CHARGE, 3, 2, -8.0f},
      {"8 let go", 8, STATE_CHARGE, 3, 4, -6.0f},
      {"7 owner hit", 7, STATE_HIT_SLIDE, 3, 0, 0.0f},
      {"8 not charging", 8, STATE_IDLE, 3, 0, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleObject& owner = Owner(0);
    owner.state = c.ownerState;
    owner.timer2 = c.ownerTimer2;
    owner.vx = 0.0f;
    owner.noMoveFlag = 0;
    g_Shots[1] = BattleObject{};
    BattleObject& shot = Shot(5, c.attack, 5);
    UpdateShot(shot, 0);
    EXPECT_EQ(shot.x, 200.0f);
    EXPECT_EQ(shot.state, c.released == 0 && c.ownerState != STATE_HIT_SLIDE ? 1 : 0);
    EXPECT_EQ(FindShot(c.released) > 0, c.released != 0);
    EXPECT_EQ(owner.vx, c.push);
    EXPECT_EQ(owner.noMoveFlag, c.released != 0 ? 1 : 0);
  }
}

// Once the owner is back on the ground, the shot ends and relaunches it. vz is set to -1.5, and z
// to -0.01, just above the ground.
TEST_F(ShotUpdateTest, CharacterFivesAttackSixLiftsItsOwnerAgainOnTheGround) {
  BattleObject& owner = Owner(0);
  owner.z = 0.0f;
  owner.vz = 2.0f;
  BattleObject& shot = Shot(5, 6, 5);
  UpdateShot(shot, 0);
  EXPECT_EQ(shot.state, 0);
  EXPECT_EQ(owner.vz, -1.5f);
  EXPECT_EQ(owner.z, -0.01f);
}

// The heading turns by 6 each update, and the radius here is twice the age. Age 10 at heading 64
// puts the shot 20 above the centre. knockAngle is the heading plus 64 plus the extra one.
TEST_F(ShotUpdateTest, CharacterEightsSpiralCirclesOutFromItsCentre) {
  BattleObject& shot = Shot(8, 7, 10);
  shot.heading = 58;
  UpdateShot(shot, 0);
  EXPECT_EQ(shot.heading, 64);
  EXPECT_FLOAT_EQ(shot.x, 320.0f);
  EXPECT_FLOAT_EQ(shot.y, 240.0f - 20.0f);
  // Moving left along the circle; the game's turn of the angle adds one.
  EXPECT_EQ(shot.knockAngle, 129);

  // The heading wraps at 256: 250 + 6 gives 0, and age 20 gives radius 40, so x = 360.
  shot.heading = 250;
  shot.timer = 20;
  UpdateShot(shot, 0);
  EXPECT_EQ(shot.heading, 0);
  EXPECT_FLOAT_EQ(shot.x, 320.0f + 40.0f);
  EXPECT_EQ(shot.knockAngle, 65);
}

// Attack 9 is released only during power-up and only at certain ages. Attack 1 releases at age 9
// but not 8, attack 2 at 5 but not 6, and attack 7 at 5, 11 and 65 but not 12. Without power-up
// there is no release.
TEST_F(ShotUpdateTest, CharacterEightsShotsReleaseAttackNineDuringPowerUp) {
  struct Case {
    int32_t attack;
    int32_t age;
    bool powerUp;
    bool released;
  };
  const Case cases[] = {
      {1, 9, true, true},  {1, 8, true, false},  {1, 19, false, false}, {2, 5, true, true},
      {2, 6, true, false}, {3, 14, true, true},  {4, 23, true, true},   {7, 5, true, true},
      {7, 11, true, true}, {7, 12, true, false}, {7, 65, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.attack << " at " << c.age);
    Owner(0);
    g_PowerUpFrames[0] = c.powerUp ? 300 : 0;
    g_Shots[1] = BattleObject{};
    BattleObject& shot = Shot(8, c.attack, c.age);
    UpdateShot(shot, 0);
    EXPECT_EQ(FindShot(9) > 0, c.released);
  }
}

// Before the drop, vy is kept at 5 through age 64, set to 1 at 65, and 0 once the shot hangs at y
// 20 (arena 2) or 18 (arena 3). At age 160 (arena 2) or 224 (arena 3), vy and speed jump to 11 or
// 14. The shot then moves by the new vy.
TEST_F(ShotUpdateTest, TheHazardsDropHangsAtTheTopThenFalls) {
  struct Case {
    int32_t arena;
    int32_t age;
    float y;
    float vy;
    float speed;
  };
  const Case cases[] = {
      {2, 64, 10, 5, 0},  {2, 65, 10, 1, 0},  {2, 159, 20, 0, 0},   {2, 160, 20, 11, 11},
      {3, 160, 10, 1, 0}, {3, 223, 18, 0, 0}, {3, 224, 18, 14, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "arena " << c.arena << " age " << c.age);
    g_ArenaId = c.arena;
    BattleObject& shot = Shot(OWNER_ID_ARENA_HAZARD, 3, c.age, HAZARD_ATTACK_SLOT);
    shot.y = c.y;
    shot.vy = 5.0f;
    UpdateShot(shot, 0);
    EXPECT_EQ(shot.vy, c.vy);
    EXPECT_EQ(shot.speed, c.speed);
    EXPECT_EQ(shot.y, c.y + c.vy);
  }
}

// The shot's timer2 of 3 selects g_ArenaHazards[3]. Facing 128, the shot sits 8 to the walker's
// left and 6 below: (92, 306).
TEST_F(ShotUpdateTest, AWalkersShotStaysBesideTheWalkerThatFiredIt) {
  BattleObject& walker = g_ArenaHazards[3];
  walker.x = 100.0f;
  walker.y = 300.0f;
  walker.heading = 128;
  BattleObject& shot = Shot(OWNER_ID_ARENA_HAZARD, 4, 2, HAZARD_ATTACK_SLOT);
  shot.timer2 = 3;
  UpdateShot(shot, 0);
  EXPECT_FLOAT_EQ(shot.x, 92.0f);
  EXPECT_FLOAT_EQ(shot.y, 306.0f);
}

// The play area reaches 64 beyond the 640×480 screen. x = -64 stays and -64.5 ends, and y = 544
// stays and 545 ends. An ending shot also has its hp zeroed. 8/6 survives even at (800, 900).
TEST_F(ShotUpdateTest, LeavingThePlayAreaEndsAShotExceptCharacterEightsAttackSix) {
  struct Case {
    int16_t owner;
    int32_t attack;
    float x, y;
    int32_t stateAfter;
  };
  const Case cases[] = {
      {0, 1, -64.5f, 240, 0}, {0, 1, -64.0f, 240, 1}, {0, 1, 704.5f, 240, 0}, {0, 1, 320, -65, 0},
      {0, 1, 320, 545, 0},    {0, 1, 320, 544, 1},    {8, 6, 800, 900, 1},    {8, 5, 800, 900, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.owner << "/" << c.attack << " at " << c.x << "," << c.y);
    Owner();
    BattleObject& shot = Shot(c.owner, c.attack, 2);
    shot.x = c.x;
    shot.y = c.y;
    shot.hp = 3;
    UpdateShot(shot, 0);
    EXPECT_EQ(shot.state, c.stateAfter);
    EXPECT_EQ(shot.hp, c.stateAfter == 0 ? 0 : 3);
  }
}

// hp counts the bounces left. A bounce off a side wall turns the heading to 128 - heading, so 144
// becomes 240 (mod 256). A bounce off the top or bottom turns it to 256 - heading, so 240 becomes
// 16.
TEST_F(ShotUpdateTest, ABouncingShotBouncesWhileItsBudgetLastsThenEnds) {
  // Radius 18: the edges are x < 10, x > 630, y < 10 and y > 470.
  BattleObject& shot = Shot(3, 1, 5);
  g_ShotHitInfo[0].hitRadius = 18;
  shot.hp = 2;
  shot.x = 11.0f;
  shot.vx = -2.0f;
  shot.vy = 1.0f;
  shot.heading = 144;
  UpdateShot(shot, 0);
  EXPECT_EQ(shot.vx, 2.0f);
  EXPECT_EQ(shot.vy, 1.0f);
  EXPECT_EQ(shot.heading, 240);
  EXPECT_EQ(shot.hp, 1);
  EXPECT_EQ(shot.x, 9.0f) << "a bounce does not move the shot back";

  // At y 471 the shot is past the bottom edge of 470. vy flips and the last bounce is spent, but
  // the shot stays live.
  shot.x = 300.0f;
  shot.y = 471.0f;
  UpdateShot(shot, 0);
  EXPECT_EQ(shot.vy, -1.0f);
  EXPECT_EQ(shot.heading, 16);
  EXPECT_EQ(shot.hp, 0);
  EXPECT_EQ(shot.state, 1);

  // With no bounces left, the next edge ends the shot without flipping vy.
  shot.y = 5.0f;
  UpdateShot(shot, 0);
  EXPECT_EQ(shot.state, 0);
  EXPECT_EQ(shot.vy, -1.0f);
}

// The shot starts at x 630 and moves by vx 3 to 633, past the edge. Each listed row then releases
// its follow-up. Only attack 6 (2/6) also sets the owner's timer to 100.
TEST_F(ShotUpdateTest, EdgeRulesReleaseTheirFollowUps) {
  struct Case {
    const char* name;
    int16_t owner;
    int32_t attack;
    int32_t released;  // 0: none
    int32_t shake;
    int32_t stateAfter;
  };
  const Case cases[] = {
      {"1/5 bursts", 1, 5, 8, 20, 0},       {"2/4 bursts", 2, 4, 8, 20, 0},
      {"2/2 breaks", 2, 2, 7, 0, 0},        {"2/6 calls back", 2, 6, 9, 20, 0},
      {"0/1 ignores edges", 0, 1, 0, 0, 1}, {"8/10 ignores edges", 8, 10, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_ScreenShake = 0;
    g_Shots[1] = BattleObject{};
    BattleObject& owner = Owner(0);
    owner.timer = 0;
    BattleObject& shot = Shot(c.owner, c.attack, 2);
    shot.x = 630.0f;  // radius 16: the right edge is beyond 632
    shot.vx = 3.0f;
    UpdateShot(shot, 0);
    EXPECT_EQ(shot.state, c.stateAfter);
    EXPECT_EQ(FindShot(c.released) > 0, c.released != 0);
    // The ring that 2/6 calls back shakes the screen as it starts.
    EXPECT_EQ(g_ScreenShake, c.shake);
    EXPECT_EQ(owner.timer, c.attack == 6 ? 100 : 0);
  }
}

// The held player stands at x 635, past the edge. Its shot lets go with a shake of 30 and clears
// the attached flag, and the released ring reuses record 0.
TEST_F(ShotUpdateTest, AHeldPlayersShotLetsGoAtTheEdgeAndItsReleaseMayTakeTheSameRecord) {
  BattleObject& held = Player(2);
  held.x = 635.0f;
  held.y = 240.0f;
  held.state = STATE_KNOCKDOWN;  // shots pass a player thrown down
  g_AttachedShotFlag[2] = 1;
  g_AttachedShotIndex[2] = 0;
  BattleObject& shot = Shot(10, 9, 4);
  shot.timer2 = 2;
  UpdateShot(shot, 0);
  EXPECT_EQ(g_ScreenShake, 30);
  EXPECT_EQ(g_AttachedShotFlag[2], 0);
  EXPECT_EQ(shot.state, 1);
  EXPECT_EQ(shot.attackNumber, 7) << "the release took the record it left";
  EXPECT_EQ(shot.timer, 1) << "and the update's age step went to it";
  EXPECT_EQ(LiveShots(), 16) << "character 10's attack 7 is a ring of sixteen";
}

// z -12 is exactly 12 above the ground and is not tested for hits, while -11.9 is. The shot's hit
// flag for slot 1 is cleared after each case, so the second case is not blocked.
TEST_F(ShotUpdateTest, OnlyAShotBelowTwelveAboveTheGroundIsTestedForHits) {
  for (const float z : {-12.0f, -11.9f}) {
    SCOPED_TRACE(z);
    BattleObject& victim = Player(1);
    victim.x = 320.0f;
    victim.y = 240.0f;
    victim.hp = START_HP;
    victim.state = STATE_IDLE;
    victim.hitCooldown = 0;
    g_InvulnTimer[1] = 0;
    BattleObject& shot = Shot(1, 1, 3);
    shot.z = z;
    UpdateShot(shot, 0);
    EXPECT_EQ(g_ShotHitFlags[0][1], z > -12.0f ? 1 : 0);
    EXPECT_EQ(victim.hp<START_HP, z> - 12.0f);
    g_ShotHitFlags[0][1] = 0;
  }
}

// A hit returns before the age step, so the timer keeps its starting age. A piercing shot stays
// live even at age 0, while a single-hit shot ends on its hit.
TEST_F(ShotUpdateTest, AHitEndsTheUpdateSoAPiercingShotDoesNotAgeThen) {
  struct Case {
    int32_t age;
    uint16_t hitType;
    int32_t stateAfter;
  };
  const Case cases[] = {{0, HIT_TYPE_PIERCE, 1}, {7, HIT_TYPE_PIERCE, 1}, {7, HIT_TYPE_SINGLE, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "age " << c.age << " type " << c.hitType);
    BattleObject& victim = Player(1);
    victim.x = 320.0f;
    victim.y = 240.0f;
    victim.state = STATE_IDLE;
    victim.hitCooldown = 0;
    g_InvulnTimer[1] = 0;
    BattleObject& shot = Shot(1, 1, c.age);
    g_ShotHitInfo[0].hitType = c.hitType;
    UpdateShot(shot, 0);
    EXPECT_EQ(g_ShotHitFlags[0][1], 1) << "a new shot is tested where it stands";
    EXPECT_EQ(shot.timer, c.age);
    EXPECT_EQ(shot.state, c.stateAfter);
  }
}

// Attack 1/3's last age is 14, so age 15 ends the shot. It still moves from 300 to 330 and hits
// the victim standing there in the same update.
TEST_F(ShotUpdateTest, AShotPastItsLastAgeStillMovesAndHitsInThatUpdate) {
  BattleObject& victim = Player(1);
  victim.x = 330.0f;
  victim.y = 240.0f;
  BattleObject& shot = Shot(1, 3, 15);
  shot.x = 300.0f;
  shot.vx = 30.0f;
  UpdateShot(shot, 0);
  EXPECT_EQ(shot.state, 0);
  EXPECT_EQ(shot.x, 330.0f);
  EXPECT_EQ(g_ShotHitFlags[0][1], 1);
}

// Each row scales vx only from age lower + 1. For example, 0/1 at age 12 keeps vx 2, and at 13 it
// becomes 2 × 1.027.
TEST_F(ShotUpdateTest, RowsThatScaleTheirVelocityInsideTheirAges) {
  struct Case {
    int16_t owner;
    int32_t attack;
    int32_t lower;  // the first age scaled is lower + 1
    float factor;
  };
  const Case cases[] = {
      {0, 1, 12, 1.027f}, {10, 3, 12, 1.027f}, {2, 2, 5, 1.04f},   {2, 4, 15, 1.05f},
      {4, 1, 12, 1.05f},  {4, 3, 12, 1.05f},   {5, 2, 2, 0.96f},   {5, 3, 4, 1.02f},
      {5, 4, 2, 0.96f},   {8, 1, 12, 1.05f},   {8, 10, 12, 1.02f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.owner << "/" << c.attack);
    for (const int32_t age : {c.lower, c.lower + 1}) {
      Owner();
      BattleObject& shot = Shot(c.owner, c.attack, age);
      shot.vx = 2.0f;
      shot.speed = 2.0f;
      UpdateShot(shot, 0);
      EXPECT_EQ(shot.vx, age == c.lower ? 2.0f : 2.0f * c.factor) << "age " << age;
    }
  }
}

}  // namespace
