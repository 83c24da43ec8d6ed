// The charge state per character: the charged attacks of characters 0, 10
// and 5, the wind-ups before spell cards and power-ups, and the hops and
// rests after them.
#include "battle/charge_state.h"

#include <gtest/gtest.h>

#include "battle/battle_fixture.h"
#include "core/attack_tables.h"
#include "core/input.h"

namespace {

// Puts slot 0 straight into the charge state and drives UpdateChargeState by hand, one update per
// call, with no frames of the main loop run around it.
class ChargeStateTest : public BattleTest {
 protected:
  // Each call resets the whole battle first, so cases in a loop carry nothing over; chargeFrames
  // seeds g_ChargeFrames[0] for tests that start mid-charge.
  BattleObject& Charging(int16_t character, int32_t chargeFrames = 0) {
    ResetBattle();
    StartFight();
    BattleObject& p = Player(0);
    p.characterId = character;
    p.state = STATE_CHARGE;
    p.timer = 0;
    g_ChargeFrames[0] = chargeFrames;
    g_AttackTables[0] = ConstantAttackTable(character);
    return p;
  }
  void Run(BattleObject& p, int updates) {
    for (int i = 0; i < updates; ++i) UpdateChargeState(p, 0);
  }
  // Buttons are numbered from 1 while g_HeldButton is indexed from 0, and [0] is slot 0; the
  // reference lets a test set the held count.
  static int32_t& Button(int32_t button) { return g_HeldButton[button - 1][0]; }
};

// With B held, character 0 gains 1 per update, twice that below 80 hit points, character 10 gains
// 2, and in power-up one update already reaches 160.
TEST_F(ChargeStateTest, ChargedAttacksChargeByCharacterLowLifeAndPowerUp) {
  struct Case {
    const char* name;
    int16_t character;
    int32_t hp;
    int32_t powerUp;
    int updates;
    int32_t charge;
  };
  const Case cases[] = {
      {"character 0", 0, 350, 0, 5, 5},
      {"character 0 below 80 hit points", 0, 79, 0, 5, 10},
      {"character 10", 10, 350, 0, 5, 10},
      {"character 0 in power-up", 0, 350, 500, 1, 160},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleObject& p = Charging(c.character);
    p.hp = c.hp;
    g_PowerUpFrames[0] = c.powerUp;
    Button(GAME_BUTTON_ATTACK_B) = 5;
    Run(p, c.updates);
    EXPECT_EQ(g_ChargeFrames[0], c.charge);
    EXPECT_EQ(p.state, STATE_CHARGE);
  }
}

// Letting go counts the charge up once before the check, so 23 becomes 24 and falls back to idle,
// while 24 becomes 25 and fires attack 2.
TEST_F(ChargeStateTest, LettingGoFiresTheChargedAttackOnlyAboveTwentyFour) {
  for (const int32_t charge : {23, 24}) {
    SCOPED_TRACE(charge);
    BattleObject& p = Charging(0, charge);
    Button(GAME_BUTTON_ATTACK_B) = 0;
    UpdateChargeState(p, 0);
    const bool fires = charge + 1 > 24;
    EXPECT_EQ(p.state == STATE_ATTACK_STANDING, fires);
    EXPECT_EQ(p.state == STATE_IDLE, !fires);
    EXPECT_EQ(g_CurrentAttack[0], fires ? 2 : 0);
  }
}

// With B held and the spirit button pressed, 500 gauge turns the charge into a bomb that costs 100
// and clears the charge count.
TEST_F(ChargeStateTest, ButtonThreeTurnsTheChargeIntoABomb) {
  BattleObject& p = Charging(0, 40);
  p.gauge = 500.0f;
  Button(GAME_BUTTON_ATTACK_B) = 9;
  Button(GAME_BUTTON_STYLE_SPIRIT) = 1;
  UpdateChargeState(p, 0);
  EXPECT_EQ(p.state, STATE_BOMB);
  EXPECT_EQ(g_ChargeFrames[0], 0);
  EXPECT_EQ(p.gauge, 400.0f);
}

// Character 5's first update refuses below 150 and keeps the gauge; at 150 it costs 152, leaving
// -2, and with the hold flag 400 drops by 153 to 247. Later updates cost 2, or 3 with the hold
// flag.
TEST_F(ChargeStateTest, CharacterFiveNeedsOneHundredFiftyGaugeThenPaysByTheUpdate) {
  struct Case {
    float gauge;
    uint8_t hold;
    bool charges;
    float afterFirst;
    float perUpdate;
  };
  const Case cases[] = {
      {149, 0, false, 149, 0},
      {150, 0, true, -2, 2},
      {400, 1, true, 247, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gauge);
    BattleObject& p = Charging(5);
    p.gauge = c.gauge;
    p.holdFlag = c.hold;
    Button(GAME_BUTTON_ATTACK_B) = 2;
    UpdateChargeState(p, 0);
    EXPECT_EQ(p.state, c.charges ? STATE_CHARGE : STATE_IDLE);
    EXPECT_EQ(g_ChargeFrames[0], c.charges ? 1 : 0);
    EXPECT_EQ(p.gauge, c.afterFirst);
    if (!c.charges) continue;
    p.gauge = 100.0f;
    UpdateChargeState(p, 0);
    EXPECT_EQ(p.gauge, 100.0f - c.perUpdate);
  }
}

// B is let go after the third update, yet the attack 7 shot still comes on the 25th; 47 more
// updates keep the charge, and the next returns to idle with 64 frames of recovery.
TEST_F(ChargeStateTest, CharacterFivesChargeFiresAtTwentyFourEvenWhenLetGoEarlierThenRecovers) {
  BattleObject& p = Charging(5);
  p.gauge = 700.0f;
  Button(GAME_BUTTON_ATTACK_B) = 2;
  Run(p, 3);
  Button(GAME_BUTTON_ATTACK_B) = 0;
  Run(p, 21);
  EXPECT_EQ(ShotsOfAttack(7), 0);
  UpdateChargeState(p, 0);  // c = 24
  EXPECT_EQ(ShotsOfAttack(7), 1);
  EXPECT_EQ(p.state, STATE_CHARGE);
  Run(p, 47);
  EXPECT_EQ(p.state, STATE_CHARGE);
  UpdateChargeState(p, 0);
  EXPECT_EQ(p.state, STATE_IDLE);
  EXPECT_EQ(p.recovery, 64);
  EXPECT_EQ(g_ChargeFrames[0], 0);
  EXPECT_EQ(p.noMoveFlag, 0);
}

// Each wind-up ends on its own update, into the card or power-up when the
// stock allows it and back to standing when the start is refused.
TEST_F(ChargeStateTest, WindUpsEndOnTheirUpdateAndARefusedStartLetsTheFighterGo) {
  struct Case {
    const char* name;
    int16_t character;
    int32_t chargeFrames;
    int heldSpellUntil;  // button 5 held on updates before this
    int endsOn;          // the update (1 = first) that leaves the charge state
  };
  // For character 5, the preset charge frames choose the wind-up: 5000 ends on update 31, 6666 on
  // update 81.
  const Case cases[] = {
      {"character 1 spell", 1, 0, 0, 49},          {"character 3 power-up", 3, 0, 0, 49},
      {"character 4 let go at once", 4, 0, 0, 49}, {"character 4 let go at 50", 4, 0, 51, 97},
      {"character 4 held through", 4, 0, 200, 97}, {"character 5 spell", 5, 5000, 0, 31},
      {"character 5 power-up", 5, 6666, 0, 81},
  };
  for (const Case& c : cases) {
    // Each case runs with an empty stock and with 100; only the empty stock is checked for the
    // refused start.
    for (const float stock : {0.0f, 100.0f}) {
      SCOPED_TRACE(testing::Message() << c.name << " with stock " << stock);
      BattleObject& p = Charging(c.character, c.chargeFrames);
      p.hp = 50;
      g_SpellStock[0] = stock;
      // Every update before endsOn must keep the fighter held in place in the charge state; ASSERT
      // stops the case at the first early exit.
      for (int update = 1; update < c.endsOn; ++update) {
        Button(GAME_BUTTON_SPELL) = update < c.heldSpellUntil ? 5 : 0;
        UpdateChargeState(p, 0);
        ASSERT_EQ(p.state, STATE_CHARGE) << "update " << update;
        ASSERT_EQ(p.noMoveFlag, 1);
      }
      // On the last update, the button counts as held only when heldSpellUntil reaches endsOn.
      Button(GAME_BUTTON_SPELL) = c.endsOn <= c.heldSpellUntil ? 5 : 0;
      UpdateChargeState(p, 0);
      EXPECT_NE(p.state, STATE_CHARGE);
      if (stock == 0.0f) {
        EXPECT_EQ(p.state, STATE_IDLE);
        EXPECT_EQ(p.noMoveFlag, 0);
        EXPECT_EQ(g_ChargeFrames[0], 0);
      }
    }
  }
}

// The heading climbs 16 per update: after 8 updates, (200 + 128) & 255 = 72, and after 16 it has
// come full circle to 200 and stays there.
TEST_F(ChargeStateTest, CharacterOneSpinsOnceAndStaysUntouchableThroughItsWindUp) {
  BattleObject& p = Charging(1);
  p.heading = 200;
  Run(p, 8);
  EXPECT_EQ(p.heading, (200 + 8 * 16) & 255);
  Run(p, 8);
  EXPECT_EQ(p.heading, 200);
  Run(p, 20);
  EXPECT_EQ(p.heading, 200);
  EXPECT_EQ(p.hitCooldown, 20);
}

// Height grows toward negative z, so min tracks the top of the hop; the loop stops when z lands on
// 8.1 or after 100 updates.
TEST_F(ChargeStateTest, CharacterTwoHopsLandsLyingAndGetsUpAfterItsRest) {
  BattleObject& p = Charging(2);
  p.vz = -3.0f;
  int update = 0;
  float highest = 0.0f;
  while (p.z != 8.1f && update < 100) {
    UpdateChargeState(p, 0);
    highest = std::min(highest, p.z);
    EXPECT_EQ(p.hitCooldown, 2);
    ++update;
  }
  EXPECT_LT(highest, -20.0f);
  EXPECT_EQ(p.z, 8.1f);
  EXPECT_EQ(p.timer, 1) << "the rest counts from the landing";
  EXPECT_EQ(p.timer2, 0);
  // The rest counts from the landing: 119 more updates leave the fighter lying, and the 120th
  // stands it up with z back at 0.
  Run(p, 119);
  EXPECT_EQ(p.state, STATE_CHARGE);
  EXPECT_EQ(p.z, 8.1f);
  UpdateChargeState(p, 0);
  EXPECT_EQ(p.state, STATE_IDLE);
  EXPECT_EQ(p.z, 0.0f);
  EXPECT_EQ(p.noMoveFlag, 0);
}

// Both rests damp vx to near zero and settle z at 0 inside the charge state; character 8's ending
// also sets 72 frames of recovery and clears the release count, while character 5's leaves both.
TEST_F(ChargeStateTest, RestsAfterAPowerUpAndAfterCharacterEightsAttacksEndFree) {
  struct Case {
    const char* name;
    int16_t character;
    int32_t chargeFrames;
    float z;
    int updates;
    int16_t recovery;
  };
  const Case cases[] = {
      {"character 5 after its power-up", 5, 8000, 0.0f, 121, 0},
      {"character 8 landing", 8, 0, -3.0f, 64, 72},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleObject& p = Charging(c.character, c.chargeFrames);
    p.z = c.z;
    p.vz = -3.0f;
    p.vx = 4.0f;
    g_AttackReleaseCount[0] = 3;
    // One update is held back so the change to idle can be checked on its own.
    Run(p, c.updates - 1);
    EXPECT_EQ(p.state, STATE_CHARGE);
    EXPECT_EQ(p.noMoveFlag, 1);
    EXPECT_EQ(p.z, 0.0f);
    EXPECT_LT(p.vx, 0.01f);
    UpdateChargeState(p, 0);
    EXPECT_EQ(p.state, STATE_IDLE);
    EXPECT_EQ(p.noMoveFlag, 0);
    EXPECT_EQ(p.recovery, c.recovery);
    EXPECT_EQ(g_ChargeFrames[0], 0);
    EXPECT_EQ(g_AttackReleaseCount[0], c.character == 8 ? 0 : 3);
    EXPECT_EQ(p.timer, 0);
  }
}

}  // namespace
