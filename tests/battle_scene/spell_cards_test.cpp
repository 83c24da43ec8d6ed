// Spending spell stock: who may declare a spell card or the power-up, what a
// declaration sets, and the power-up's course per character.
#include "battle/spell_cards.h"

#include <gtest/gtest.h>

#include "battle/battle_fixture.h"
#include "battle/shot_placement.h"
#include "battle_scene/battle_scene.h"
#include "core/attack_tables.h"
#include "core/input.h"
#include "core/loop_state.h"

namespace {

class SpellCardsTest : public BattleTest {
 protected:
  // A stock of 100 is one card's cost: a declaration spends 100. The tables are built after
  // characterId is set, so slot 0 gets this character's table.
  BattleObject& Fighter(int16_t character, float stock = 100.0f) {
    ResetBattle();
    StartFight();
    BattleObject& p = Player(0);
    p.characterId = character;
    g_SpellStock[0] = stock;
    BuildAttackTables();
    return p;
  }
  // The updates the power-up of slot 0 lasts, run through the whole battle.
  int32_t PowerUpUpdates() {
    int32_t updates = 0;
    while (g_PowerUpFrames[0] > 0 && updates < 5000) {
      UpdateBattleFrame();
      ++g_SceneClock;
      ++updates;
    }
    return updates;
  }
};

int32_t LiveShots(int32_t slot) {
  int32_t live = 0;
  // Counts live shots of a slot whatever their attack number.
  for (const BattleObject& shot : g_Shots) live += shot.state == 1 && shot.slot == slot;
  return live;
}

// Nothing a refused start could have touched.
struct Snapshot {
  // These fields hold the whole set a refused start must leave unchanged.
  int32_t state, timer;
  float vx;
  int16_t hitCooldown;
  float stock;
  int32_t freeze, bar, variant, flash;
  uint8_t darkening;

  static Snapshot Take() {
    const BattleObject& p = Player(0);
    return {p.state,         p.timer,         p.vx,          p.hitCooldown,
            g_SpellStock[0], g_FreezeTimer,   g_SpellBar[0], g_SpellVariant[0],
            g_FlashTimer,    g_SpellDarkening};
  }
  // The defaulted comparison checks every member in order, so one changed field fails the
  // snapshot.
  bool operator==(const Snapshot&) const = default;
};

TEST_F(SpellCardsTest, ASpellCardStartsOnlyWithStockAndOutsideThePowerUpButForCharacterTwo) {
  struct Case {
    const char* name;
    int16_t character;
    float stock;
    int32_t powerUp;
    uint8_t hold;
    bool starts;
  };
  const Case cases[] = {
      {"a full card of stock", 0, 100.0f, 0, 0, true},
      {"half a point short", 0, 99.5f, 0, 0, false},
      {"in power-up", 0, 200.0f, 300, 0, false},
      {"character 2 in power-up", 2, 100.0f, 300, 0, true},
      {"character 2 in power-up holding button 4", 2, 100.0f, 300, 1, false},
      // Character 9 has no card to run: it would stand in the spell state for good.
      {"character 9", 9, 200.0f, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleObject& p = Fighter(c.character, c.stock);
    g_PowerUpFrames[0] = c.powerUp;
    p.holdFlag = c.hold;
    // A non-zero speed shows both sides. A start must zero it, and a refusal must leave it at 2.
    p.vx = 2.0f;
    const Snapshot before = Snapshot::Take();

    // Variant 1 is passed, which a start must record in g_SpellVariant.
    StartSpellCard(p, 0, 1);

    if (!c.starts) {
      EXPECT_TRUE(Snapshot::Take() == before);
      continue;
    }
    EXPECT_EQ(p.state, STATE_SPELL_CARD);
    EXPECT_EQ(p.timer, SPELL_CARD_START_TIMER);
    EXPECT_EQ(p.vx, 0.0f);
    EXPECT_EQ(p.hitCooldown, 2);
    // A start spends exactly 100, so 100 falls to 0 and 200 to 100.
    EXPECT_EQ(g_SpellStock[0], c.stock - 100.0f);
    EXPECT_EQ(g_FreezeTimer, 60);
    EXPECT_EQ(g_SpellDarkening, 1);
    EXPECT_EQ(g_SpellVariant[0], 1);
    // The bar starts full, at 10000, with the same value as its maximum.
    EXPECT_EQ(g_SpellBar[0], 10000);
    EXPECT_EQ(g_SpellBarMax[0], 10000);
    EXPECT_EQ(g_FlashTimer, 20);
    EXPECT_EQ(g_FlashLength, 20);
  }
}

TEST_F(SpellCardsTest, ThePowerUpStartsOnceWithStock) {
  BattleObject& p = Fighter(0, 99.5f);
  // 99.5 is short of the 100 a power-up costs, so nothing changes.
  StartPowerUpMode(p, 0);
  EXPECT_EQ(g_PowerUpFrames[0], 0);
  EXPECT_EQ(g_SpellStock[0], 99.5f);

  g_SpellStock[0] = 200.0f;
  g_ChargeFrames[0] = 40;
  // Starting from walk shows that the power-up sets the player to idle.
  p.state = STATE_WALK;
  StartPowerUpMode(p, 0);
  EXPECT_EQ(p.state, STATE_IDLE);
  EXPECT_EQ(p.timer, POWER_UP_START_TIMER);
  EXPECT_EQ(g_PowerUpFrames[0], POWER_UP_FRAMES);
  EXPECT_EQ(g_SpellVariant[0], 2);
  EXPECT_EQ(g_ChargeFrames[0], 0);
  EXPECT_EQ(g_SpellStock[0], 100.0f);
  EXPECT_EQ(g_FreezeTimer, 60);
  EXPECT_EQ(g_SpellDarkening, 1);

  g_FreezeTimer = 0;
  // A power-up already running refuses a second one: no stock is spent and no freeze is set.
  StartPowerUpMode(p, 0);
  EXPECT_EQ(g_SpellStock[0], 100.0f);
  EXPECT_EQ(g_FreezeTimer, 0);
}

TEST_F(SpellCardsTest, TheSpellButtonDeclaresTheCardWithButtonFourChoosingTheVariant) {
  for (const bool hold : {false, true}) {
    SCOPED_TRACE(hold ? "holding button 4" : "button 5 alone");
    BattleObject& p = Fighter(0);
    // A button-4 hold count of 3 alongside the spell button picks variant 1; without it, variant
    // 0.
    g_HeldButton[GAME_BUTTON_STYLE_VESRA - 1][0] = hold ? 3 : 0;
    g_HeldButton[GAME_BUTTON_SPELL - 1][0] = 1;
    Frame();
    EXPECT_EQ(p.state, STATE_SPELL_CARD);
    EXPECT_EQ(g_SpellVariant[0], hold ? 1 : 0);
    // A stock of exactly 100 is spent down to 0.
    EXPECT_EQ(g_SpellStock[0], 0.0f);
  }
}

TEST_F(SpellCardsTest, ThePowerUpClearsTheFieldOnTheFirstUpdateAfterItsFreeze) {
  BattleObject& p = Fighter(1);
  ShotSetup own;
  own.x = 300.0f;
  own.y = 240.0f;
  // Speed zero keeps both shots still, so only the clearing can change them.
  own.speed = 0.0f;
  ShotSetup other = own;
  other.slot = 1;
  PlaceShot(20, own);
  PlaceShot(21, other);
  // Holding attack A and B together declares character 1's power-up on the next frame.
  g_HeldButton[GAME_BUTTON_ATTACK_A - 1][0] = 1;
  g_HeldButton[GAME_BUTTON_ATTACK_B - 1][0] = 1;

  Frame();  // the declaration
  // Released after the declaring frame, so only that frame saw them held.
  g_HeldButton[GAME_BUTTON_ATTACK_A - 1][0] = 0;
  g_HeldButton[GAME_BUTTON_ATTACK_B - 1][0] = 0;
  // Already one below POWER_UP_FRAMES, so the power-up counts down starting on the declaring
  // frame.
  ASSERT_EQ(g_PowerUpFrames[0], POWER_UP_FRAMES - 1);
  // Both shots survive every freeze frame.
  Frames(DECLARATION_FREEZE_FRAMES - 1);  // the freeze counts down from this frame on
  EXPECT_EQ(g_Shots[20].state, 1);
  EXPECT_EQ(g_Shots[21].state, 1);

  // On the first frame after the freeze, every shot is cleared, of either slot.
  Frame();
  EXPECT_EQ(g_Shots[20].state, 0);
  EXPECT_EQ(g_Shots[21].state, 0);
  EXPECT_EQ(LiveShots(1), 0);
  // Character 1 answers with a volley of its own.
  EXPECT_GT(LiveShots(0), 0);
  EXPECT_EQ(g_FlashLength, 16);
  // The gauge is filled to GAUGE_MAX in the same update.
  EXPECT_EQ(p.gauge, GAUGE_MAX);
}

TEST_F(SpellCardsTest, EachCharacterLeavesThePowerUpItsOwnWay) {
  struct Case {
    int16_t character;
    int32_t updates;
    int32_t stateAfter;
    int32_t chargeFramesAfter;
  };
  const Case cases[] = {
      {0, POWER_UP_FRAMES, STATE_IDLE, 0},
      {2, POWER_UP_FRAMES, STATE_CHARGE, 0},
      // Character 5 counts on every other update, then rests.
      {5, 2 * POWER_UP_FRAMES, STATE_CHARGE, 8000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "character " << c.character);
    BattleObject& p = Fighter(c.character);
    StartPowerUpMode(p, 0);
    // With both cleared, counting starts on the first update, and any charge frames afterwards
    // come from the power-up's ending.
    g_FreezeTimer = 0;
    g_ChargeFrames[0] = 0;
    EXPECT_EQ(PowerUpUpdates(), c.updates);
    EXPECT_EQ(p.state, c.stateAfter);
    EXPECT_EQ(g_ChargeFrames[0], c.chargeFramesAfter);
    EXPECT_EQ(g_SpellBar[0], 0);
    if (c.stateAfter == STATE_CHARGE) {
      // Every ending into charge starts with the same hop, vz -3.
      EXPECT_EQ(p.vz, -3.0f);
    }
  }
}

TEST_F(SpellCardsTest, CharacterFourInPowerUpTakesHalfDamage) {
  for (const bool powerUp : {false, true}) {
    SCOPED_TRACE(powerUp ? "in power-up" : "without");
    ResetBattle();
    StartFight();
    BattleObject& victim = Player(1);
    victim.characterId = 4;
    // The victim is player 1, so its power-up is counted in g_PowerUpFrames[1].
    g_PowerUpFrames[1] = powerUp ? 500 : 0;
    Frame();
    ShotSetup shot;
    shot.x = victim.x;
    shot.y = victim.y;
    // A 40-damage shot placed on the victim lands on the next frame, so the hp lost shows the
    // halving: 20 in power-up.
    shot.info.damage = 40;
    PlaceShot(30, shot);
    const int32_t hp = victim.hp;
    Frame();
    EXPECT_EQ(hp - victim.hp, powerUp ? 20 : 40);
  }
}

TEST_F(SpellCardsTest, CharacterTwosCardHoldsItsPowerUpStillAndEndsItWithTheHop) {
  BattleObject& p = Fighter(2, 200.0f);
  StartPowerUpMode(p, 0);
  g_FreezeTimer = 0;
  // 100 frames into the power-up, its remaining count is recorded just before the card is
  // declared.
  Frames(100);
  const int32_t frames = g_PowerUpFrames[0];
  StartSpellCard(p, 0, 0);
  ASSERT_EQ(p.state, STATE_SPELL_CARD);
  g_FreezeTimer = 0;
  // While the card runs, the power-up count stays where it was.
  Frames(200);
  EXPECT_EQ(g_PowerUpFrames[0], frames);
  while (p.state == STATE_SPELL_CARD && g_SceneClock < 2000) Frame();
  // The card's end finishes the power-up too, leaving the count at 0 and starting the charge hop.
  // The clock cap keeps a card that never ends from hanging the test.
  EXPECT_EQ(g_PowerUpFrames[0], 0);
  EXPECT_EQ(p.state, STATE_CHARGE);
  EXPECT_EQ(p.vz, -3.0f);
}

}  // namespace
