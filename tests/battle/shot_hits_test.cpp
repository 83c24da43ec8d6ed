// Shots against players and hazards: who can be hit, damage and knock-back
// with every factor, score and statistics, reactions, knock-outs, the bomb,
// the follow-ups and the holding shot.
#include "battle/shot_hits.h"

#include <gtest/gtest.h>

#include "battle/arena_map.h"
#include "battle/battle_driver.h"
#include "battle/battle_fixture.h"
#include "battle/shot_geometry.h"
#include "battle/shot_placement.h"
#include "core/angles.h"
#include "core/attack_tables.h"
#include "core/loop_state.h"
#include "core/numeric.h"
#include "core/selection_state.h"

namespace {

// Record index of the shot under test; Hit passes it to HitTestShot as well, so the per-shot hit
// flags checked as g_ShotHitFlags[kShot] and any ending of the shot refer to this same record.
constexpr int32_t kShot = 7;

// Every test starts from a three-player fight, so slots 0 to 2 exist; slot 0 shoots and slot 1 is
// usually the victim.
class ShotHitsTest : public BattleTest {
 protected:
  void SetUp() override {
    // The base fixture has to run before StartFight so that the fight starts from its reset state.
    BattleTest::SetUp();
    StartFight(3);
  }

  // A shot of slot 0 right on player 1.
  BattleObject& ShotAtPlayer1(ShotSetup setup = {}) {
    // Copying player 1's position puts the shot at distance 0, well inside any radius, so a case
    // that passes only does so for the reason it arranges.
    setup.x = Player(1).x;
    setup.y = Player(1).y;
    return PlaceShot(kShot, setup);
  }

  // The record and its index go in together; HitTestShot reports whether a player was hit, and may
  // end the shot as a side effect.
  bool Hit() { return HitTestShot(g_Shots[kShot], kShot); }
};

// The info fields are, as the tests use them, damage, knock-back, radius and hit type, plus a
// fifth field left at 0; the default is 10 damage, 36 knock-back, radius 16 and hit type 0, which
// ends at its target.
ShotSetup ShotOf(int16_t character, int32_t attack, ShotHitInfo info = {10, 36, 16, 0, 0}) {
  ShotSetup setup;
  setup.character = character;
  setup.attack = attack;
  setup.info = info;
  return setup;
}

// With damage 10 the hp lost runs 14, 12, 10, 8, 6 as the power goes from 0 to 4: the damage is
// multiplied by 1.4, 1.2, 1.0, 0.8 and 0.6. The meter and slide speed shrink by their own steps.
TEST_F(ShotHitsTest, DamageAndKnockBackFollowTheVictimsPowerInSinglePrecision) {
  struct Case {
    int32_t power;
    uint16_t damage;
    int32_t hpLost;
    float meter;
    float speed;
  };
  // At power 2 both factors are exactly 1 in single precision (in double the
  // knock-back of 36 would come out as 35); damage 1 at power 4 is 0.6,
  // floored to 1.
  const Case cases[] = {
      {0, 10, 14, 39.0f, 43.6f}, {1, 10, 12, 37.0f, 41.8f}, {2, 10, 10, 36.0f, 40.0f},
      {3, 10, 8, 34.0f, 38.2f},  {4, 10, 6, 32.0f, 36.4f},  {4, 1, 1, 32.0f, 36.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "power " << c.power << ", damage " << c.damage);
    // Each case restarts the fight so that hp, scores and g_DamageDealt from the previous case do
    // not carry over.
    ResetBattle();
    StartFight(3);
    g_HandicapPower[1] = c.power;
    ShotAtPlayer1(ShotOf(3, 1, {c.damage, 36, 16, HIT_TYPE_SINGLE, 0}));
    EXPECT_TRUE(Hit());
    EXPECT_EQ(Player(1).hp, START_HP - c.hpLost);
    // The shooter is credited with the scaled loss, not with the raw damage from the info.
    EXPECT_EQ(g_DamageDealt[0], c.hpLost);
    EXPECT_FLOAT_EQ(Player(1).knockdownMeter, c.meter);
    // A tolerance is used because values such as 43.6 cannot be held exactly in a float.
    EXPECT_NEAR(Player(1).speed, c.speed, 1e-4f);
  }
}

TEST_F(ShotHitsTest, TheVictimsCharacterAndAGhostShooterScaleTheHit) {
  struct Case {
    const char* what;
    int16_t victimCharacter;
    int32_t powerUpFrames;
    uint8_t latch;
    bool ghostShooter;
    int32_t hpLost;
    float meter;
    float speed;
  };
  // Each row changes one thing against the defaults. For example, with shooter 0 in a ghost state
  // the same 10 damage costs player 1 only 3 hp and gives 10 on the meter.
  const Case cases[] = {
      {"character 1 in power-up", 1, 300, 0, false, 7, 28.0f, 8.2f},
      {"character 5 in power-up", 5, 300, 0, false, 9, 21.0f, 25.6f},
      {"character 0 with the latch", 0, 0, 1, false, 6, 25.0f, 14.6f},
      {"character 0 in power-up", 0, 300, 0, false, 13, 36.0f, 40.0f},
      {"a ghost's shot", 3, 0, 0, true, 3, 10.0f, 14.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetBattle();
    StartFight(3);
    Player(1).characterId = c.victimCharacter;
    g_PowerUpFrames[1] = c.powerUpFrames;
    g_LowLifeLatch[1] = c.latch;
    // The ghost check is on the shooter's player, not on the shot.
    if (c.ghostShooter) Player(0).state = STATE_GHOST_WALK;
    ShotAtPlayer1(ShotOf(3, 1));
    ASSERT_TRUE(Hit());
    EXPECT_EQ(Player(1).hp, START_HP - c.hpLost);
    EXPECT_FLOAT_EQ(Player(1).knockdownMeter, c.meter);
    EXPECT_NEAR(Player(1).speed, c.speed, 1e-4f);
  }
}

TEST_F(ShotHitsTest, AShotPassesWhomItMayNotHit) {
  struct Case {
    const char* what;
    void (*arrange)(BattleObject& shot);
  };
  // Each arrange step makes exactly one change to a setup that would otherwise hit. The loop then
  // checks that nothing was hit, that no hp was lost and that the shot is still live (state 1).
  const Case cases[] = {
      {"already hit", [](BattleObject&) { g_ShotHitFlags[kShot][1] = 1; }},
      {"shots pass while the cooldown is above 0",
       [](BattleObject&) { Player(1).hitCooldown = 1; }},
      {"knocked down", [](BattleObject&) { Player(1).state = STATE_KNOCKDOWN; }},
      {"protected", [](BattleObject&) { g_InvulnTimer[1] = 1; }},
      {"exactly the radius away", [](BattleObject& shot) { shot.x = Player(1).x + 16.0f; }},
      {"its own player", [](BattleObject& shot) { shot.gauge = 1.0f; }},
      {"a team-mate",
       [](BattleObject& shot) {
         // Team mode with slots 0 and 1 on the same team, and the same gauge value as in the
         // own-player case.
         g_TeamMode = 1;
         g_Team[0] = g_Team[1] = 1;
         shot.gauge = 1.0f;
       }},
      {"a late piercer in its first 5 frames",
       [](BattleObject& shot) {
         g_ShotHitInfo[kShot].hitType = HIT_TYPE_PIERCE_LATE;
         // Timer 4 is the last of frames 0 to 4, so the late piercer still holds off here.
         shot.timer = 4;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetBattle();
    StartFight(3);
    c.arrange(ShotAtPlayer1());
    EXPECT_FALSE(Hit());
    EXPECT_EQ(Player(1).hp, START_HP);
    // State 1 means the shot record stays active; a hit of the default single type would have set
    // it to 0.
    EXPECT_EQ(g_Shots[kShot].state, 1);
  }
}

// One hit of 10 damage gives the shooter 100 points and the victim 50. The victim's stock grows by
// the damage times the float nearest 1/12, and the shooter's by the damage times the float nearest
// 1/60.
TEST_F(ShotHitsTest, AHitScoresCountsAndStartsTheSlide) {
  // Charge frames on the victim are expected to be cleared by the hit.
  g_ChargeFrames[1] = 30;
  BattleObject& shot = ShotAtPlayer1(ShotOf(3, 1));
  // The moving shot's heading becomes the victim's knock angle.
  shot.heading = 40;

  EXPECT_TRUE(Hit());

  EXPECT_EQ(g_Score[0], 100);
  EXPECT_EQ(g_Score[1], 50);
  EXPECT_FLOAT_EQ(g_SpellStock[1], 100.0f + 10.0f * 0.083333336f);
  EXPECT_FLOAT_EQ(g_SpellStock[0], 100.0f + 10.0f * 0.016666668f);
  EXPECT_EQ(g_ShotsHit[0], 1);
  EXPECT_EQ(g_ShotHitFlags[kShot][1], 1);
  EXPECT_EQ(g_ChargeFrames[1], 0);
  EXPECT_EQ(Player(1).state, STATE_HIT_SLIDE);
  EXPECT_EQ(Player(1).timer, 16);
  EXPECT_EQ(Player(1).knockAngle, 40);
  EXPECT_EQ(shot.state, 0);  // a single shot ends at its target
}

TEST_F(ShotHitsTest, AStandingShotKnocksAlongTheLineFromItself) {
  BattleObject& shot = ShotAtPlayer1(ShotOf(3, 1));
  // Speed 0 makes the knock direction come from the positions of shot and victim rather than from
  // the shot's heading.
  shot.speed = 0.0f;
  shot.x = Player(1).x - 10.0f;  // left of the victim: knocked right

  EXPECT_TRUE(Hit());

  EXPECT_EQ(Player(1).knockAngle, 1);  // straight right, in the game's 257 - a convention
}

TEST_F(ShotHitsTest, OnlyTheSingleAndBouncingTypesEndAtAPlayer) {
  // The loop runs over every hit type up to HIT_TYPE_PIERCE_NO_MAP; only the types up to
  // HIT_TYPE_BOUNCE are expected to end the shot.
  for (uint16_t type = 0; type <= HIT_TYPE_PIERCE_NO_MAP; ++type) {
    SCOPED_TRACE(testing::Message() << "hit type " << type);
    ResetBattle();
    StartFight(3);
    ShotAtPlayer1(ShotOf(3, 1, {10, 10, 16, type, 0}));
    EXPECT_TRUE(Hit());
    EXPECT_EQ(g_Shots[kShot].state, type <= HIT_TYPE_BOUNCE ? 0 : 1);
  }
}

TEST_F(ShotHitsTest, AHazardsShotHitsEitherTeamAndScoresInTheFifthEntry) {
  // Team mode is on and the victim is on team 0, yet the hazard's shot still hits, because it
  // belongs to no team.
  g_TeamMode = 1;
  g_Team[1] = 0;
  ShotSetup setup = ShotOf(OWNER_ID_ARENA_HAZARD, 1);
  setup.slot = HAZARD_ATTACK_SLOT;
  ShotAtPlayer1(setup);

  EXPECT_TRUE(Hit());

  EXPECT_EQ(g_Score[HAZARD_ATTACK_SLOT], 100);
  EXPECT_EQ(g_DamageDealt[HAZARD_ATTACK_SLOT], 10);
  EXPECT_EQ(g_ShotsHit[HAZARD_ATTACK_SLOT], 1);
  // Only the victim's stock grows; the hazard hit adds nothing to slot 0 or slot 2.
  EXPECT_FLOAT_EQ(g_SpellStock[0], 100.0f);
  EXPECT_FLOAT_EQ(g_SpellStock[2], 100.0f);
  EXPECT_GT(g_SpellStock[1], 100.0f);
}

TEST_F(ShotHitsTest, HalfDamageProtectionGivesHalfBackAndNoReaction) {
  // A cooldown of -2 does not stop the hit (only values above 0 do) but halves it: 10 damage costs
  // 5 hp and the victim stays idle.
  Player(1).hitCooldown = -2;
  ShotAtPlayer1(ShotOf(3, 1));

  EXPECT_TRUE(Hit());

  EXPECT_EQ(Player(1).hp, START_HP - 5);
  EXPECT_EQ(g_DamageDealt[0], 5);
  EXPECT_EQ(Player(1).state, STATE_IDLE);
}

TEST_F(ShotHitsTest, StreamsAndBeamsLeaveTheVictimImmuneForTwoFrames) {
  for (uint16_t type : {HIT_TYPE_STREAM, HIT_TYPE_BEAM}) {
    SCOPED_TRACE(testing::Message() << "hit type " << type);
    ResetBattle();
    StartFight(3);
    ShotAtPlayer1(ShotOf(3, 1, {10, 10, 16, type, 0}));
    // After a stream or beam hit the cooldown is 2. A second shot on the same spot in the next
    // record then passes, just as in the cooldown case above.
    EXPECT_TRUE(Hit());
    EXPECT_EQ(Player(1).hitCooldown, 2);
    PlaceShot(kShot + 1, {.x = Player(1).x, .y = Player(1).y, .info = {10, 10, 16, type, 0}});
    EXPECT_FALSE(HitTestShot(g_Shots[kShot + 1], kShot + 1));
  }
}

TEST_F(ShotHitsTest, TheBombAbsorbsOnlyInItsFirstTenFrames) {
  // In the bomb state with timer 9 the shot is absorbed: the bomb state changes, its timer goes to
  // 20, the gauge gains 16 (100 to 116), and no hit is recorded or counted.
  Player(1).state = STATE_BOMB;
  Player(1).timer = 9;
  Player(1).gauge = 100.0f;
  ShotAtPlayer1(ShotOf(3, 1));

  EXPECT_FALSE(Hit());  // the ended shot goes on to the hazards and the map

  EXPECT_EQ(Player(1).state, STATE_BOMB_HIT);
  EXPECT_EQ(Player(1).timer, 20);
  EXPECT_FLOAT_EQ(Player(1).gauge, 116.0f);
  EXPECT_EQ(Player(1).hp, START_HP);
  EXPECT_EQ(g_Shots[kShot].state, 0);
  EXPECT_EQ(g_ShotHitFlags[kShot][1], 0);
  EXPECT_EQ(g_ShotsHit[0], 0);

  // Timer 10 is past the absorbing frames, so the same shot hits normally and starts the slide.
  ResetBattle();
  StartFight(3);
  Player(1).state = STATE_BOMB;
  Player(1).timer = 10;
  ShotAtPlayer1(ShotOf(3, 1));
  EXPECT_TRUE(Hit());
  EXPECT_EQ(Player(1).state, STATE_HIT_SLIDE);
}

TEST_F(ShotHitsTest, PassingFiftyKnocksDownEvenOnTheKnockOutHit) {
  // Meter 20 plus this hit's knock-back passes 50, so the victim is knocked down and the meter is
  // reset. hp 5 minus 10 is a knock-out, worth 5000 on top of the hit's 100, and the victim's
  // stock is refilled to 25 before the hit's share is added.
  Player(1).knockdownMeter = 20.0f;
  Player(1).hp = 5;
  g_SpellStock[1] = 0.0f;
  ShotAtPlayer1(ShotOf(3, 1));

  EXPECT_TRUE(Hit());

  EXPECT_EQ(Player(1).state, STATE_KNOCKDOWN);
  EXPECT_EQ(Player(1).timer, 64);
  EXPECT_FLOAT_EQ(Player(1).vz, -3.0f);
  EXPECT_FLOAT_EQ(Player(1).knockdownMeter, 0.0f);
  EXPECT_FLOAT_EQ(g_SpellStock[1], 25.0f + 10.0f * 0.083333336f);
  EXPECT_EQ(g_KnockOuts[0], 1);
  EXPECT_EQ(g_Score[0], 5100);
}

TEST_F(ShotHitsTest, APlayerKeptUpAtNoHitPointsIsKnockedOutOnce) {
  // A cooldown of -100 gives back 10 of the 20 damage, so hp goes from 5 to -5 and the victim
  // stays up.
  Player(1).hitCooldown = -100;
  Player(1).hp = 5;
  ShotAtPlayer1(ShotOf(3, 1, {20, 1, 16, HIT_TYPE_SINGLE, 0}));
  ASSERT_TRUE(Hit());
  ASSERT_EQ(Player(1).hp, -5);  // 5 - 20 + 10
  EXPECT_EQ(g_KnockOuts[0], 1);

  // Three more hits at negative hp each score 100 but add no second knock-out.
  for (int32_t n = 0; n < 3; ++n) {
    ShotAtPlayer1(ShotOf(3, 1, {20, 1, 16, HIT_TYPE_SINGLE, 0}));
    ASSERT_TRUE(Hit());
  }

  EXPECT_EQ(g_KnockOuts[0], 1);
  EXPECT_EQ(g_Score[0], 4 * 100 + 5000);
  EXPECT_EQ(Player(1).state, STATE_IDLE);  // it falls at its next reaction
}

// The hits that give their damage back knock out nobody they leave
// standing: no knock-out is counted and the victim keeps its shots. A victim
// already at 0 hp stays down, and the knock-out step runs for it as usual.
TEST_F(ShotHitsTest, AHitThatGivesItsDamageBackKnocksOutOnlyWhomItLeavesDown) {
  struct Case {
    int16_t owner;
    int32_t attack;
    int32_t hp;
    bool shotsCancelled;
  };
  // Damage 144 comes back in full on these owner and attack pairs. At 40 hp nothing is lost and
  // the victim's shots survive; at 0 hp the victim stays down and its shots are cancelled.
  const Case cases[] = {
      {0, 6, 40, false}, {10, 6, 40, false}, {4, 5, 40, false}, {5, 6, 40, false}, {4, 5, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "owner " << c.owner << " attack " << c.attack << " hp " << c.hp);
    ResetBattle();
    StartFight(3);
    Player(1).hp = c.hp;
    // A shot of the victim's own slot, far from everyone in record 3, is used to show whether the
    // victim's shots were cancelled.
    ShotSetup own = ShotOf(3, 1);
    own.slot = 1;
    own.x = 500.0f;
    own.y = 400.0f;
    PlaceShot(3, own);
    // Knock-back 1: no knockdown, which would cancel the shots itself.
    ShotAtPlayer1(ShotOf(c.owner, c.attack, {144, 1, 16, HIT_TYPE_SINGLE, 0}));

    ASSERT_TRUE(Hit());

    EXPECT_EQ(Player(1).hp, c.hp);
    // The credited damage is the full 144 even where no hp is lost.
    EXPECT_EQ(g_DamageDealt[0], 144);
    EXPECT_EQ(g_KnockOuts[0], 0);
    EXPECT_EQ(g_Score[0], 100);
    EXPECT_EQ(g_Shots[3].state == 0, c.shotsCancelled);
  }
}

TEST_F(ShotHitsTest, ASpellCardBreaksAtAHit) {
  // A spell card of character 8, variant 1, with power-up and slow motion running. The hit clears
  // both, sets the flash to 8 and 16, and turns the card into a plain slide.
  Player(1).state = STATE_SPELL_CARD;
  Player(1).characterId = 8;
  Player(1).timer = 250;
  g_SpellVariant[1] = 1;
  g_PowerUpFrames[1] = 500;
  g_SlowMotionFrames = 30;
  ShotAtPlayer1(ShotOf(3, 1, {10, 10, 16, HIT_TYPE_SINGLE, 0}));

  EXPECT_TRUE(Hit());

  EXPECT_EQ(g_PowerUpFrames[1], 0);
  EXPECT_EQ(g_SlowMotionFrames, 0);
  EXPECT_EQ(g_FlashTimer, 8);
  EXPECT_EQ(g_FlashLength, 16);
  EXPECT_EQ(Player(1).state, STATE_HIT_SLIDE);
}

TEST_F(ShotHitsTest, FollowUpsShakeAndFlashByOwnerAndAttack) {
  struct Case {
    int16_t character;
    int32_t attack;
    int32_t shake;
    int32_t flashTimer;
    int32_t flashLength;
  };
  // Expected shake and flash per owner and attack. For example, owner 4 with attack 8 shakes 20
  // and flashes 1 for 3, while owner 3 with attack 1 does neither.
  const Case cases[] = {
      {0, 2, 10, 0, 0}, {10, 2, 10, 0, 0}, {0, 4, 20, 0, 0}, {4, 2, 10, 0, 0},
      {4, 7, 20, 0, 0}, {4, 8, 20, 1, 3},  {3, 5, 0, 1, 3},  {6, 5, 0, 1, 3},
      {7, 5, 0, 1, 3},  {8, 2, 20, 0, 0},  {8, 3, 6, 0, 0},  {8, 5, 0, 1, 3},
      {8, 1, 8, 0, 0},  {1, 5, 20, 0, 0},  {2, 4, 20, 0, 0}, {3, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "owner " << c.character << ", attack " << c.attack);
    ResetBattle();
    StartFight(3);
    // The piercing type keeps the shot alive, so only the follow-up effects differ between the
    // cases.
    ShotAtPlayer1(ShotOf(c.character, c.attack, {10, 10, 16, HIT_TYPE_PIERCE, 0}));
    ASSERT_TRUE(Hit());
    EXPECT_EQ(g_ScreenShake, c.shake);
    EXPECT_EQ(g_FlashTimer, c.flashTimer);
    EXPECT_EQ(g_FlashLength, c.flashLength);
  }
}

TEST_F(ShotHitsTest, TheFallingObjectsShotShakesOnlyOnArenaThree) {
  for (int32_t arena : {2, 3}) {
    ResetBattle();
    StartFight(3);
    // The arena id is set after the fight has started; only arena 3 gives shake 8 and flash 12 for
    // the hazard's attack 3.
    g_ArenaId = arena;
    ShotSetup setup = ShotOf(OWNER_ID_ARENA_HAZARD, 3, {10, 10, 16, HIT_TYPE_PIERCE, 0});
    setup.slot = HAZARD_ATTACK_SLOT;
    ShotAtPlayer1(setup);
    ASSERT_TRUE(Hit());
    EXPECT_EQ(g_ScreenShake, arena == 3 ? 8 : 0);
    EXPECT_EQ(g_FlashTimer, arena == 3 ? 12 : 0);
  }
}

TEST_F(ShotHitsTest, ABlackFlashNeedsTheFullKnockBackOf99) {
  // Knock-back 98 shows that 99 is needed exactly. At 99 there are 12 slow-motion frames and the
  // negative flash values -10 and -11.
  for (uint16_t knockback : {98, 99}) {
    ResetBattle();
    StartFight(3);
    ShotAtPlayer1(ShotOf(5, 5, {10, knockback, 16, HIT_TYPE_PIERCE, 0}));
    ASSERT_TRUE(Hit());
    EXPECT_EQ(g_SlowMotionFrames, knockback == 99 ? 12 : 0);
    EXPECT_EQ(g_FlashTimer, knockback == 99 ? -10 : 0);
    EXPECT_EQ(g_FlashLength, knockback == 99 ? -11 : 0);
  }
}

TEST_F(ShotHitsTest, FollowUpsMoveTheOwner) {
  // Owner 2 with attack 6, facing heading 0, gets timer 100, vz -3 and vx -4, which moves it
  // against its facing.
  Player(0).heading = 0;
  ShotAtPlayer1(ShotOf(2, 6, {10, 10, 16, HIT_TYPE_PIERCE, 0}));
  ASSERT_TRUE(Hit());
  EXPECT_EQ(Player(0).timer, 100);
  EXPECT_FLOAT_EQ(Player(0).vz, -3.0f);
  EXPECT_FLOAT_EQ(Player(0).vx, -4.0f);  // away from where it faces

  ResetBattle();
  StartFight(3);
  // Owner 4 with attack 4 turns an owner vx of 5 into 1.
  Player(0).vx = 5.0f;
  ShotAtPlayer1(ShotOf(4, 4, {10, 10, 16, HIT_TYPE_PIERCE, 0}));
  ASSERT_TRUE(Hit());
  EXPECT_FLOAT_EQ(Player(0).vx, 1.0f);

  ResetBattle();
  StartFight(3);
  // Owner 8 with attack 4, facing heading 128, goes into the charge state at z -3 with vx 4, again
  // against its facing, and shakes 20.
  Player(0).heading = 128;
  ShotAtPlayer1(ShotOf(8, 4, {10, 10, 16, HIT_TYPE_PIERCE, 0}));
  ASSERT_TRUE(Hit());
  EXPECT_EQ(Player(0).state, STATE_CHARGE);
  EXPECT_FLOAT_EQ(Player(0).z, -3.0f);
  EXPECT_FLOAT_EQ(Player(0).vx, 4.0f);
  EXPECT_EQ(g_ScreenShake, 20);

  ResetBattle();
  StartFight(3);
  // An owner in a ghost state gets no follow-up: no state change and no shake.
  Player(0).state = STATE_GHOST_IDLE;
  ShotAtPlayer1(ShotOf(8, 4, {10, 10, 16, HIT_TYPE_PIERCE, 0}));
  ASSERT_TRUE(Hit());
  EXPECT_EQ(Player(0).state, STATE_GHOST_IDLE);
  EXPECT_EQ(g_ScreenShake, 0);
}

TEST_F(ShotHitsTest, CharacterFiveEndsItsRushAndRecovers) {
  Player(0).state = STATE_CHARGE;
  g_ChargeFrames[0] = 40;
  // The no-map piercing type would normally leave the shot alive (see the hit type loop); this
  // follow-up ends it anyway.
  ShotAtPlayer1(ShotOf(5, 8, {10, 10, 16, HIT_TYPE_PIERCE_NO_MAP, 0}));

  ASSERT_TRUE(Hit());

  EXPECT_EQ(Player(0).recovery, 64);
  EXPECT_EQ(Player(0).state, STATE_IDLE);
  EXPECT_EQ(g_ChargeFrames[0], 0);
  EXPECT_EQ(g_ScreenShake, 20);
  EXPECT_EQ(g_Shots[kShot].state, 0);
}

TEST_F(ShotHitsTest, CharacterFivesGrabFreezesTheBattleAndTakesNoHitPoints) {
  // The 108 damage is not taken from hp. The battle freezes for 240 frames, and the owner is held
  // with timer 124 and its no-move flag set.
  ShotAtPlayer1(ShotOf(5, 6, {108, 99, 24, HIT_TYPE_PIERCE_NO_MAP, 0}));

  ASSERT_TRUE(Hit());

  EXPECT_EQ(Player(1).hp, START_HP);
  EXPECT_EQ(g_FreezeTimer, 240);
  EXPECT_EQ(Player(0).timer, 124);
  EXPECT_EQ(Player(0).noMoveFlag, 1);
  EXPECT_EQ(g_Shots[kShot].state, 0);
}

TEST_F(ShotHitsTest, TheFallingObjectsBeamSendsOnlyAKnockedDownVictimThroughTheMap) {
  // The hazard's attack 2 beam knocks the default victim down at heading 192, which is down the
  // screen, and sets its skip-map flag.
  ShotSetup setup = ShotOf(OWNER_ID_ARENA_HAZARD, 2, {24, 55, 16, HIT_TYPE_BEAM, 0});
  setup.slot = HAZARD_ATTACK_SLOT;
  ShotAtPlayer1(setup);
  ASSERT_TRUE(Hit());
  EXPECT_EQ(Player(1).state, STATE_KNOCKDOWN);
  EXPECT_EQ(Player(1).knockAngle, 192);
  EXPECT_EQ(g_SkipMapCollision[1], 1);

  // A victim of power 4 only slides (knock-back 49) and keeps to the map:
  // it stops at the blocks below instead of sliding into them.
  ResetBattle();
  StartFight(3);
  // Columns 8 to 12 of rows 5 to 12 are filled with block value 2, below the victim at (330, 110).
  for (int32_t column = 8; column <= 12; ++column) {
    for (int32_t row = 5; row <= 12; ++row) g_MapCells[row * MAP_COLUMNS + column] = 2;
  }
  // Power 4 brings knock-back 55 down to 49, under the knockdown threshold of 50, so the victim
  // only slides and keeps map collision.
  g_HandicapPower[1] = 4;
  BattleObject& victim = Player(1);
  // The first trail entry is set together with the position.
  victim.x = victim.trailX[0] = 330.0f;
  victim.y = victim.trailY[0] = 110.0f;
  ShotAtPlayer1(setup);
  ASSERT_TRUE(Hit());
  EXPECT_EQ(victim.state, STATE_HIT_SLIDE);
  EXPECT_EQ(victim.knockAngle, 192);
  EXPECT_EQ(g_SkipMapCollision[1], 0);
  // The shot is ended so that it cannot hit again during the 60 updates.
  g_Shots[kShot].state = 0;
  // After every update the victim's 32 by 32 box must touch no block; the message reports the
  // update count and y on failure.
  for (int frame = 0; frame < 60; ++frame) {
    UpdateBattleObjects();
    ASSERT_EQ(
        FindMapBlockInBox(TruncToInt(victim.x), TruncToInt(victim.y), 32, 32, 16, nullptr, nullptr),
        0)
        << "inside a block after " << frame + 1 << " updates, at y " << victim.y;
  }
  EXPECT_EQ(victim.state, STATE_IDLE);
}

TEST_F(ShotHitsTest, AHoldingShotLetsGoOfTheHeldPlayerOnlyWhenTimer2NamesOne) {
  // timer2 also carries packed target points: such a value holds nobody.
  for (int32_t timer2 : {2, 612345, -1}) {
    SCOPED_TRACE(testing::Message() << "timer2 " << timer2);
    ResetBattle();
    StartFight(3);
    g_AttachedShotFlag[2] = 1;
    Player(2).knockAngle = 10;
    BattleObject& shot = ShotAtPlayer1(ShotOf(10, 9, {48, 40, 42, HIT_TYPE_SINGLE, 0}));
    shot.timer2 = timer2;
    ASSERT_TRUE(Hit());
    EXPECT_EQ(g_ScreenShake, 30);
    EXPECT_EQ(g_AttachedShotFlag[2], timer2 == 2 ? 0 : 1);
    // Release changes the held player's knock angle from 10 to 138.
    EXPECT_EQ(Player(2).knockAngle, timer2 == 2 ? 138 : 10);
  }
}

// Character 10's attack 2 that knocks a player down holds it with attack 9.
// Its own record may already be free (its motion ended it in this update);
// the holding shot must still go into another record and hold that player.
TEST_F(ShotHitsTest, AKnockDownByCharacterTenIsHeldByANewShotInAnotherRecord) {
  Player(0).characterId = 10;
  // Player 0 is character 10 with the constant attack table for 10. Meter 40 plus this hit's
  // knock-back passes 50, so attack 2 knocks the victim down.
  g_AttackTables[0] = ConstantAttackTable(10);
  Player(1).knockdownMeter = 40.0f;
  BattleObject& shot = PlaceShot(0, {.character = 10,
                                     .attack = 2,
                                     .x = Player(1).x,
                                     .y = Player(1).y,
                                     .info = {24, 36, 36, HIT_TYPE_SINGLE, 0}});
  // The hit test has to work on a record already ended in the same update.
  shot.state = 0;  // ended by its age limit in this update's motion step

  ASSERT_TRUE(HitTestShot(shot, 0));

  ASSERT_EQ(Player(1).state, STATE_KNOCKDOWN);
  EXPECT_EQ(shot.state, 0);
  EXPECT_EQ(shot.attackNumber, 2);
  // The record of attack 2 (record 0) stays ended and keeps its attack number; the holding shot
  // goes to record 1. Its timer2 of 1 names the held slot, and the flag and index of slot 1 point
  // to it.
  const BattleObject& holder = g_Shots[1];
  EXPECT_EQ(holder.state, 1);
  EXPECT_EQ(holder.attackNumber, 9);
  EXPECT_EQ(holder.timer2, 1);
  EXPECT_EQ(g_AttachedShotFlag[1], 1);
  EXPECT_EQ(g_AttachedShotIndex[1], 1);
  EXPECT_TRUE(IsHoldingShot(1, g_AttachedShotIndex[1])) << "the flag names a live holding shot";
}

TEST_F(ShotHitsTest, WithThePoolFullNobodyIsHeld) {
  Player(0).characterId = 10;
  g_AttackTables[0] = ConstantAttackTable(10);
  // Every record is taken by slot 2 shots at x 900, away from the players, so no free record is
  // left for a holding shot.
  for (int32_t i = 0; i < SHOT_CAPACITY; ++i) PlaceShot(i, {.slot = 2, .x = 900.0f});
  Player(1).knockdownMeter = 40.0f;
  // A stale index of 5 shows that only the flag decides whether a player is held.
  g_AttachedShotIndex[1] = 5;
  ShotAtPlayer1(ShotOf(10, 4, {40, 49, 32, HIT_TYPE_SINGLE, 0}));

  ASSERT_TRUE(Hit());

  EXPECT_EQ(Player(1).state, STATE_KNOCKDOWN);
  EXPECT_EQ(g_AttachedShotFlag[1], 0);
}

TEST_F(ShotHitsTest, AHoldingShotEndedAnyWayLetsGoOfItsPlayer) {
  g_AttachedShotFlag[2] = 1;
  // The flag of slot 2 names this very record, and timer2 of 2 names slot 2, so ending the shot
  // lets go of slot 2.
  g_AttachedShotIndex[2] = kShot;
  Player(1).state = STATE_BOMB;
  BattleObject& shot = ShotAtPlayer1(ShotOf(10, 9, {48, 40, 42, HIT_TYPE_SINGLE, 0}));
  shot.timer2 = 2;

  EndShot(shot, kShot);

  EXPECT_EQ(g_AttachedShotFlag[2], 0);

  // A shot that is not the one the flag names leaves the flag alone.
  g_AttachedShotFlag[2] = 1;
  g_AttachedShotIndex[2] = kShot + 1;
  // EndShot ended the record, so it is made live again before the second call.
  shot.state = 1;
  EndShot(shot, kShot);
  EXPECT_EQ(g_AttachedShotFlag[2], 1);
}

TEST_F(ShotHitsTest, HazardsTakeHitsByKind) {
  // Hazard 0 is character 0 with timer 30. A default shot on it sets the hazard to state 3 with
  // timer 0 and ends the shot.
  BattleObject& falling = g_ArenaHazards[0];
  falling = BattleObject{};
  falling.characterId = 0;
  falling.state = 1;
  falling.timer = 30;
  falling.x = 320.0f;
  falling.y = 72.0f;
  PlaceShot(kShot, {.x = 320.0f, .y = 72.0f});
  EXPECT_TRUE(Hit());
  EXPECT_EQ(falling.state, 3);
  EXPECT_EQ(falling.timer, 0);
  EXPECT_EQ(g_Shots[kShot].state, 0);

  BattleObject& walker = g_ArenaHazards[3];
  walker = BattleObject{};
  // Hazard 3 is character 2. Its hp counts the damage taken, 10 per hit, with a cooldown of 2
  // after each hit; at 20 it changes to state 2 and moves at vy -8 along heading 64.
  walker.characterId = 2;
  walker.state = 1;
  walker.x = 200.0f;
  walker.y = 250.0f;
  const ShotSetup setup = {
      .x = 200.0f, .y = 250.0f, .info = {10, 1, 16, HIT_TYPE_PIERCE, 0}, .heading = 64};
  PlaceShot(kShot, setup);
  EXPECT_TRUE(Hit());
  EXPECT_EQ(walker.hp, 10);
  EXPECT_EQ(walker.hitCooldown, 2);
  EXPECT_EQ(walker.state, 1);
  EXPECT_FALSE(Hit());  // the cooldown lets the next hit pass
  walker.hitCooldown = 0;
  EXPECT_TRUE(Hit());
  EXPECT_EQ(walker.hp, 20);
  EXPECT_EQ(walker.state, 2);
  EXPECT_FLOAT_EQ(walker.vy, -8.0f);  // along the shot's heading, up
}

TEST_F(ShotHitsTest, HazardShotsNeverHitHazards) {
  BattleObject& walker = g_ArenaHazards[0];
  walker = BattleObject{};
  walker.characterId = 2;
  walker.state = 1;
  walker.x = 200.0f;
  walker.y = 250.0f;
  // A shot of the hazard slot and hazard owner on the walker's position hits nothing, and the
  // walker's hp stays at 0.
  PlaceShot(
      kShot,
      {.slot = HAZARD_ATTACK_SLOT, .character = OWNER_ID_ARENA_HAZARD, .x = 200.0f, .y = 250.0f});

  EXPECT_FALSE(Hit());
  EXPECT_EQ(walker.hp, 0);
}

TEST_F(ShotHitsTest, TheSpellItemRuleFollowsTheLevels) {
  struct Case {
    int32_t hp;
    int32_t level;
    int32_t items;
    bool qualifies;
  };
  // Level 0 needs hp below 260 and more than 200 items; level 1 needs more than 520 items and
  // level 2 more than 860. Levels 3 and -1 never qualify, even with 99999 items.
  const Case cases[] = {
      {259, 0, 201, true},  {260, 0, 201, false}, {259, 0, 200, false},   {100, 1, 521, true},
      {100, 1, 520, false}, {100, 2, 861, true},  {100, 3, 99999, false}, {100, -1, 99999, false},
  };
  // The battle is not reset between cases; each case sets hp, level and items itself.
  for (const Case& c : cases) {
    Player(1).hp = c.hp;
    g_SpecialItemLevel[1] = c.level;
    g_ItemsCollected[1] = c.items;
    EXPECT_EQ(QualifiesForSpellItem(1), c.qualifies)
        << "hp " << c.hp << ", level " << c.level << ", items " << c.items;
  }
  // The hazard slot never qualifies.
  EXPECT_FALSE(QualifiesForSpellItem(HAZARD_ATTACK_SLOT));
}

}  // namespace
