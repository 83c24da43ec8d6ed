// The spell-card scripts: each card's length, end and bar, the windows in
// which they fire, the pull, the turn, the charge, the vanish, and
// character 2's lunge with its hop.
#include "battle/spell_card_behaviours.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "battle/battle_fixture.h"
#include "battle/shot_geometry.h"
#include "battle/shot_placement.h"
#include "battle/spell_cards.h"
#include "core/attack_tables.h"
#include "core/input.h"
#include "core/loop_state.h"
#include "core/selection_state.h"

namespace {

using Script = void (*)(BattleObject&, int32_t);

// Caps every loop below, so a script that never leaves the spell state, or never reaches a timer
// value, fails the test instead of hanging. It sits well above the longest card in the table, 401
// updates.
constexpr int kTooLong = 5000;

class SpellCardBehavioursTest : public BattleTest {
 protected:
  // Player 0 of that character has just declared the card.
  BattleObject& Caster(int16_t character, int32_t variant) {
    // ResetBattle and StartFight give each call a fresh battle. Cases in one test share the global
    // state, so each case must go through here.
    ResetBattle();
    StartFight();
    BattleObject& p = Player(0);
    p.characterId = character;
    // Built after characterId is set, so the table copied into slot 0 is the caster's own.
    BuildAttackTables();
    // Exactly one card's cost, so StartSpellCard's stock check passes and the stock is left at
    // zero.
    g_SpellStock[0] = SPELL_CARD_COST;
    // Clears the button-4 hold count, which the spell button otherwise reads as the variant
    // choice. Here the variant is passed in directly.
    g_HeldButton[GAME_BUTTON_STYLE_VESRA - 1][0] = 0;
    StartSpellCard(p, 0, variant);
    // StartSpellCard sets a declaration freeze. Zeroing it means any g_FreezeTimer value checked
    // later was set by the script itself.
    g_FreezeTimer = 0;
    return p;
  }
};

// Runs the script until the card ends; the updates it took, and the lowest
// bar seen on the way.
struct CardRun {
  int updates = 0;
  // Starts at full, so any lower reading after an update replaces it.
  int32_t lowestBar = SPELL_BAR_FULL;
};

// The state is checked before each call, so the update that switches to idle is counted too. That
// is where the one first update plus timer steps in the table comes from. The script is always
// called for slot 0.
CardRun RunToEnd(Script script, BattleObject& p) {
  CardRun run;
  while (p.state == STATE_SPELL_CARD && run.updates < kTooLong) {
    script(p, 0);
    ++run.updates;
    // Read after every update, so a negative bar left by any single update is caught even if a
    // later one restores it.
    run.lowestBar = std::min(run.lowestBar, g_SpellBar[0]);
  }
  return run;
}

// Runs the script until the timer stands at t after an update.
void RunUntilTimer(Script script, BattleObject& p, int32_t t) {
  // If the timer already reads t, no update runs. If t is never reached, the loop stops after
  // kTooLong calls and the expectations that follow fail.
  for (int i = 0; i < kTooLong && p.timer != t; ++i) script(p, 0);
}

int32_t LiveShotsOf(int32_t slot, int32_t attack) {
  int32_t live = 0;
  for (const BattleObject& shot : g_Shots) {
    // A shot is counted when its state is 1 and both slot and attack number match; the bool adds
    // as 0 or 1.
    live += shot.state == 1 && shot.slot == slot && shot.attackNumber == attack;
  }
  return live;
}

TEST_F(SpellCardBehavioursTest,
       EveryCardRunsItsLengthEndsWithItsRecoveryAndNeverEmptiesTheBarBelowZero) {
  struct Case {
    int16_t character;
    int32_t variant;
    Script script;
    int updates;  // the first update, then one per timer step down to the end
    int16_t recovery;
    int32_t barAtEnd;
  };
  // Three cards drain more than the full bar (0/0 by 1600, 5/0 by 880,
  // 8/0 by 1000): their bar stays at 0.
  const Case cases[] = {
      {0, 0, UpdateSpellCardChar0Variant0, 1 + 400, 80, 0},
      {0, 1, UpdateSpellCardChar0Variant1, 1 + 160, 80, 100},  // ends at 20
      {1, 0, UpdateSpellCardChar1Variant0, 1 + 240, 80, 0},
      {1, 1, UpdateSpellCardChar1Variant1, 1 + 120, 80, 100},
      {2, 0, UpdateSpellCardChar2Variant0, 1 + 280, 80, 0},
      {3, 0, UpdateSpellCardChar3Variant0, 1 + 200, 80, 0},
      {3, 1, UpdateSpellCardChar3Variant1, 1 + 320, 80, 80},
      {4, 0, UpdateSpellCardChar4Variant0, 1 + 140, 80, 100},  // ends at 20
      {4, 1, UpdateSpellCardChar4Variant1, 1 + 250, 80, 0},
      {5, 0, UpdateSpellCardChar5Variant0, 1 + 400, 80, 0},
      // 39 updates in the air at 125 before the timer runs.
      {5, 1, UpdateSpellCardChar5Variant1, 1 + 39 + 124, 90, 80},
      {8, 0, UpdateSpellCardChar8Variant0, 1 + 268, 90, 0},
      {8, 1, UpdateSpellCardChar8Variant1, 1 + 350, 110, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "character " << c.character << " variant " << c.variant);
    // A fresh caster for each case, so no bar, freeze or shot carries over from the previous card.
    BattleObject& p = Caster(c.character, c.variant);
    // Both are set before the run so that the 5/1 case can show that its ending clears them. The
    // other cards are not checked for these.
    p.noMoveFlag = 1;
    g_ChargeFrames[0] = 30;

    const CardRun run = RunToEnd(c.script, p);

    EXPECT_EQ(run.updates, c.updates);
    // Every card must end idle, with its own recovery and hitCooldown back to 0, whatever cooldown
    // it set while running.
    EXPECT_EQ(p.state, STATE_IDLE);
    EXPECT_EQ(p.recovery, c.recovery);
    EXPECT_EQ(p.hitCooldown, 0);
    EXPECT_EQ(g_SpellBar[0], c.barAtEnd);
    EXPECT_GE(run.lowestBar, 0);
    if (c.character == 5 && c.variant == 1) {
      EXPECT_EQ(p.noMoveFlag, 0);
      EXPECT_EQ(g_ChargeFrames[0], 0);
    }
  }
}

TEST_F(SpellCardBehavioursTest, TheModelCardFiresOnlyInItsWindowAndWhenTheGapHasRunOut) {
  BattleObject& p = Caster(1, 0);
  int32_t firstRelease = 0;
  int32_t lastRelease = 0;
  int32_t releases = 0;
  while (p.state == STATE_SPELL_CARD && releases < kTooLong) {
    // The timer is read before the update, so each release is recorded at the step the script saw
    // when it fired.
    const int32_t t = p.timer;
    const int32_t before = LiveShotsOf(0, 5);
    UpdateSpellCardChar1Variant0(p, 0);
    // A rise in live attack-5 shots during one update counts as a release.
    if (LiveShotsOf(0, 5) > before) {
      if (releases++ == 0) firstRelease = t;
      lastRelease = t;
      // Right after a release timer2 is above zero. This is the gap that must run out before the
      // next shot.
      EXPECT_GT(p.timer2, 0) << "t " << t;
    }
    // Between timer 219 and 105 the card holds hitCooldown at 4 on every step.
    if (t >= 105 && t < 220) {
      EXPECT_EQ(p.hitCooldown, 4) << "t " << t;
    }
  }
  EXPECT_EQ(firstRelease, 219);
  EXPECT_GE(lastRelease, 160);
  EXPECT_GT(releases, 1);
  EXPECT_LT(releases, 60);  // the gap spaces them
}

TEST_F(SpellCardBehavioursTest, ACardFiresWhateverTheGaugeAndTheDriverKeepsTheGaugeAtZero) {
  BattleObject& p = Caster(1, 0);
  // Starting at an empty gauge shows that firing doesn't wait on the gauge. Since lowest also
  // starts at 0, the check below passes only if the gauge never goes negative.
  p.gauge = 0.0f;
  float lowest = 0.0f;
  for (int i = 0; i < 60 && p.state == STATE_SPELL_CARD; ++i) {
    // Frame runs the whole battle, so this goes through the battle driver rather than calling the
    // script directly.
    Frame();
    lowest = std::min(lowest, p.gauge);
  }
  EXPECT_GT(LiveShotsOf(0, 5), 0);
  EXPECT_EQ(lowest, 0.0f);
}

TEST_F(SpellCardBehavioursTest, ThePullDrawsEveryOtherPlayerButACharacterEightInItsOwnCard) {
  struct Case {
    const char* name;
    int32_t teamMode;
    int16_t otherCharacter;
    int32_t otherState;
    int16_t otherCooldown;
    bool pulled;
  };
  const Case cases[] = {
      {"an enemy", 0, 0, STATE_IDLE, 0, true},
      {"a team mate", 1, 0, STATE_WALK, 0, true},
      {"character 8 protected in its card", 0, 8, STATE_SPELL_CARD, 5, false},
      {"character 8 in its card, open", 0, 8, STATE_SPELL_CARD, 0, true},
      {"character 8 protected outside a card", 0, 8, STATE_IDLE, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleObject& p = Caster(0, 0);
    // Team mode 1 puts player 1 on the caster's side, yet it is still pulled.
    g_TeamMode = c.teamMode;
    BattleObject& other = Player(1);
    other.characterId = c.otherCharacter;
    other.state = c.otherState;
    other.hitCooldown = c.otherCooldown;
    // Player 1 stands 200 px straight to the right, so the pull should act along -x only.
    other.x = p.x + 200.0f;
    other.y = p.y;
    // Sets the card's timer directly to a step of the 400-step card at which the pull acts.
    p.timer = 300;

    UpdateSpellCardChar0Variant0(p, 0);

    if (c.pulled) {
      // A seventh of the way to 1.5 px per frame toward the caster (the
      // angle comes out one step off straight left).
      EXPECT_NEAR(other.vx, -1.5f / 7.0f, 1e-3);
      EXPECT_NEAR(other.vy, 0.0f, 0.01);
    } else {
      // A protected character 8 is left with a horizontal speed of exactly zero.
      EXPECT_EQ(other.vx, 0.0f);
    }
  }
}

TEST_F(SpellCardBehavioursTest, CharacterEightTurnsRoundToFaceDownWhereverItFaced) {
  // The headings cover each quarter, both sides of 64 and 192, and 255 just before the wrap, so
  // the turn works whichever way is shorter.
  for (const int32_t heading : {0, 32, 64, 65, 128, 191, 192, 193, 224, 255}) {
    SCOPED_TRACE(testing::Message() << "heading " << heading);
    BattleObject& p = Caster(8, 0);
    p.heading = heading;
    // By timer 239 the turn must be finished, at heading 192.
    RunUntilTimer(UpdateSpellCardChar8Variant0, p, 239);
    EXPECT_EQ(p.heading, 192);
  }
}

TEST_F(SpellCardBehavioursTest,
       CharacterFoursChargeIsFasterAfterALongWindUpAndFreezesOnAConnection) {
  struct Case {
    int32_t windUp;
    int32_t stun;
    float speed;
    int32_t freeze;
  };
  // A wind-up of 70 or less charges at 12 and one of 71 at 22. Hit stun on player 1, standing for
  // a connection, makes the charge set a 48-frame freeze by timer 143.
  const Case cases[] = {{70, 0, 12.0f, 0}, {71, 0, 22.0f, 0}, {10, 3, 12.0f, 48}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "wind-up " << c.windUp << " stun " << c.stun);
    BattleObject& p = Caster(4, 0);
    p.heading = 0;
    g_ChargeFrames[0] = c.windUp;
    g_HitStun[1] = c.stun;
    UpdateSpellCardChar4Variant0(p, 0);
    EXPECT_EQ(p.vx, c.speed);
    // The first update takes the wind-up and sets g_ChargeFrames back to zero.
    EXPECT_EQ(g_ChargeFrames[0], 0);
    RunUntilTimer(UpdateSpellCardChar4Variant0, p, 143);
    EXPECT_EQ(g_FreezeTimer, c.freeze);
    // By timer 143 the charge has slowed to 2% of its speed, for example 22 down to 0.44.
    EXPECT_NEAR(p.vx, c.speed * 0.02f, 1e-4);
  }
}

TEST_F(SpellCardBehavioursTest, CharacterFourSpinsAndSteersByThePadThenFacesAsBefore) {
  BattleObject& p = Caster(4, 1);
  // Heading 40 is recorded so the end of the card can be checked for restoring it.
  p.heading = 40;
  HoldDirections(0, false, false, false, true);
  RunUntilTimer(UpdateSpellCardChar4Variant1, p, 180);
  // During the spin the held direction steers the caster along +x only, and hitCooldown sits at
  // -2.
  EXPECT_GT(p.vx, 0.5f);
  EXPECT_EQ(p.vy, 0.0f);
  EXPECT_EQ(p.hitCooldown, -2);
  RunToEnd(UpdateSpellCardChar4Variant1, p);
  EXPECT_EQ(p.heading, 40);
}

TEST_F(SpellCardBehavioursTest, CharacterThreeVanishesAboveTheArenaAndDropsBackBeforeTheEnd) {
  BattleObject& p = Caster(3, 1);
  // At 279 the caster is parked at z -10000, above the arena. At 239 the card sets a 48-frame
  // freeze. At 139 it is back at z -48, and it has landed by 90.
  RunUntilTimer(UpdateSpellCardChar3Variant1, p, 279);
  EXPECT_EQ(p.z, -10000.0f);
  RunUntilTimer(UpdateSpellCardChar3Variant1, p, 239);
  EXPECT_EQ(g_FreezeTimer, 48);
  RunUntilTimer(UpdateSpellCardChar3Variant1, p, 139);
  EXPECT_EQ(p.z, -48.0f);
  RunUntilTimer(UpdateSpellCardChar3Variant1, p, 90);
  EXPECT_EQ(p.z, 0.0f);
}

TEST_F(SpellCardBehavioursTest, TheLungeHoldsWhileItsShotLivesThenHopsBackAndEnds) {
  BattleObject& p = Caster(2, 1);
  p.heading = 0;
  // At timer 101 the lunge has placed one attack-6 shot and moves at 10 px per update.
  RunUntilTimer(UpdateSpellCardChar2Variant1, p, 101);
  ASSERT_EQ(LiveShotsOf(0, 6), 1);
  EXPECT_EQ(p.vx, 10.0f);
  // While that shot lives, 300 more updates leave the timer at 101, so the card waits on the shot
  // rather than on its timer.
  for (int i = 0; i < 300; ++i) UpdateSpellCardChar2Variant1(p, 0);
  EXPECT_EQ(p.state, STATE_SPELL_CARD);
  EXPECT_EQ(p.timer, 101);
  EXPECT_EQ(p.hitCooldown, 2);

  // Cancelling the shot changes the caster directly, without a script update: timer 100 and vx -4.
  CancelPlayerShots(0);  // the lunge's shot ends and sends the player back
  EXPECT_EQ(p.timer, 100);
  EXPECT_EQ(p.vx, -4.0f);
  int hop = 0;
  // The hop keeps the timer at 100 until the caster lands at z 0. Then it steps to 99, and 99 more
  // updates end the card.
  while (p.timer == 100 && hop < kTooLong) {
    UpdateSpellCardChar2Variant1(p, 0);
    ++hop;
  }
  EXPECT_GT(hop, 30);
  EXPECT_EQ(p.timer, 99);
  EXPECT_EQ(p.z, 0.0f);
  EXPECT_EQ(RunToEnd(UpdateSpellCardChar2Variant1, p).updates, 99);
  EXPECT_EQ(p.recovery, 80);
}

TEST_F(SpellCardBehavioursTest, ALungeWithoutItsShotHopsBackAtOnce) {
  BattleObject& p = Caster(2, 1);
  ShotSetup filler;
  filler.slot = 1;
  filler.x = 600.0f;
  filler.y = 400.0f;
  // Every shot slot is filled by player 1's shots, so the lunge has nowhere to place its own.
  for (int32_t i = 0; i < SHOT_CAPACITY; ++i) PlaceShot(i, filler);
  RunUntilTimer(UpdateSpellCardChar2Variant1, p, 101);
  ASSERT_EQ(LiveShotsOf(0, 6), 0);
  // With no shot placed, the very next update starts the hop, with timer 100 and vz -3.
  UpdateSpellCardChar2Variant1(p, 0);
  EXPECT_EQ(p.timer, 100);
  EXPECT_EQ(p.vz, -3.0f);
}

TEST_F(SpellCardBehavioursTest, InTheBattleTheLungeRunsToTheWallAndTheCardEnds) {
  BattleObject& p = Caster(2, 1);
  p.heading = 0;
  // Player 1 is moved to y 400 so it is out of the lunge's path.
  Player(1).y = 400.0f;  // out of the lunge's way
  float farthest = p.x;
  float hopFrom = 0.0f;
  for (int i = 0; i < 600 && p.state == STATE_SPELL_CARD; ++i) {
    Frame();
    farthest = std::max(farthest, p.x);
    // hopFrom stays at its 0.0 marker until the first frame with timer 100, so it records where
    // the hop began.
    if (p.timer == 100 && hopFrom == 0.0f) hopFrom = p.x;
  }
  // The shot flies just ahead of the player and ends at the right edge.
  EXPECT_GT(farthest, 590.0f);
  EXPECT_GT(hopFrom, 590.0f);
  // After hopping back from past 590, the caster ends left of 500 and idle.
  EXPECT_LT(p.x, 500.0f);
  EXPECT_EQ(p.state, STATE_IDLE);
}

}  // namespace
