// The cursors a slot's input moves on the character select: characters,
// costumes around the ones other slots hold, and the handicap panel.
#include "frontend/select_cursors.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/selection_state.h"
#include "frontend_kit.h"

namespace {

using SelectCursors = FrontendKit;

// Right steps 0 → 2 → 3 → 0 and left runs the other way, so id 1 is never offered. Slot 2 reads
// input 1 here. The returned id must equal the stored cursor.
TEST_F(SelectCursors, CharacterCursorCyclesThroughTheOfferedIds) {
  struct Case {
    int32_t from;
    MenuInput input;
    int32_t to;
  };
  const Case cases[] = {
      {0, IN_RIGHT, 2}, {2, IN_RIGHT, 3}, {3, IN_RIGHT, 0},
      {0, IN_LEFT, 3},  {3, IN_LEFT, 2},  {2, IN_LEFT, 0},
  };
  for (const Case& c : cases) {
    // Each case sets the starting cursor by hand, so cases do not depend on one another.
    g_CharacterCursor[2] = c.from;
    HoldOnly({{1, c.input}});
    EXPECT_EQ(MoveCharacterCursor(2, 1), c.to) << "from " << c.from << " input " << c.input;
    EXPECT_EQ(g_CharacterCursor[2], c.to);
  }
}

// A third value differing each frame goes with the held IN_B3, and every one of the 400 calls must
// reroll.
TEST_F(SelectCursors, HeldRandomButtonRerollsEveryFrameAndNeverOffersCharacterOne) {
  std::multiset<int32_t> seen;
  for (int32_t frame = 1; frame <= 400; ++frame) {
    HoldOnly({{0, IN_B3, frame}});
    seen.insert(MoveCharacterCursor(0, 0));
  }
  // The bounds are loose. At 400 rolls the expected counts are 200 for id 0 and 100 each for ids 2
  // and 3.
  EXPECT_EQ(seen.count(1), 0u);
  // 0 comes one time in two, 2 and 3 one time in four each.
  EXPECT_GT(seen.count(0), 150u);
  EXPECT_GT(seen.count(2), 60u);
  EXPECT_GT(seen.count(3), 60u);
  // With nothing held, the call returns the last roll unchanged.
  const int32_t last = g_CharacterCursor[0];
  HoldOnly({});
  EXPECT_EQ(MoveCharacterCursor(0, 0), last);
}

// Down and up skip costumes marked for the cursor's character and wrap over 0..3. For example, {0}
// taken and 3 down gives 0, which is taken, so 1. IN_B5 settles a cursor standing on a marked
// costume by searching downward: with {1, 2, 3} taken, 1 becomes 0.
TEST_F(SelectCursors, CostumeCursorSkipsCostumesThatOtherSlotsHold) {
  struct Case {
    std::vector<int32_t> taken;
    int32_t from;
    MenuInput input;  // IN_B5 stands for no move: only the settling step
    int32_t to;
  };
  const Case cases[] = {
      {{1}, 0, IN_DOWN, 2},
      {{1, 2}, 0, IN_DOWN, 3},
      {{0}, 3, IN_DOWN, 1},
      {{3}, 0, IN_UP, 2},
      {{2, 3}, 0, IN_UP, 1},
      {{0, 1, 2}, 3, IN_DOWN, 3},
      {{1}, 1, IN_B5, 2},  // another slot has just decided on this costume
      {{1, 2, 3}, 1, IN_B5, 0},
      // Left-over marks can take all four: the search ends and stays put.
      {{0, 1, 2, 3}, 2, IN_DOWN, 2},
      {{0, 1, 2, 3}, 2, IN_UP, 2},
      {{0, 1, 2, 3}, 1, IN_B5, 1},
  };
  for (const Case& c : cases) {
    // Marks would otherwise pile up from the earlier cases.
    ResetSelectionState();
    // All marks below go on character 3, the one the cursor stands on.
    g_CharacterCursor[0] = 3;
    for (int32_t costume : c.taken) g_CostumeTaken[3][costume] = 1;
    g_CostumeSlot[0] = c.from;
    HoldOnly({{0, c.input}});
    MoveCostumeCursor(0, 0);
    EXPECT_EQ(g_CostumeSlot[0], c.to) << "from " << c.from << " input " << c.input;
  }
}

// Marks on characters 0 and 3 at costume 1 leave costume 1 open to a slot on character 2.
TEST_F(SelectCursors, CostumeMarksOfOtherCharactersDoNotCount) {
  g_CharacterCursor[0] = 2;
  g_CostumeTaken[0][1] = 1;
  g_CostumeTaken[3][1] = 1;
  HoldOnly({{0, IN_DOWN}});
  MoveCostumeCursor(0, 0);
  EXPECT_EQ(g_CostumeSlot[0], 1);
}

// Row 0 edits the spell stock within 0..2 and row 1 edits power within 0..4. Up and down switch
// rows. For example, row 0 with down then right lifts power from 2 to 3. Presses outside a limit
// leave the value as it was.
TEST_F(SelectCursors, HandicapPanelEditsTheSelectedRowWithinItsLimits) {
  struct Case {
    int32_t row;
    int32_t stock;
    int32_t power;
    std::vector<Held> presses;  // one call each
    int32_t rowAfter;
    int32_t stockAfter;
    int32_t powerAfter;
  };
  const Case cases[] = {
      {0, 1, 2, {{1, IN_RIGHT}}, 0, 2, 2},
      {0, 2, 2, {{1, IN_RIGHT}}, 0, 2, 2},
      {0, 0, 2, {{1, IN_LEFT}}, 0, 0, 2},
      {0, 1, 2, {{1, IN_DOWN}, {1, IN_RIGHT}}, 1, 1, 3},
      {1, 1, 4, {{1, IN_RIGHT}}, 1, 1, 4},
      {1, 1, 0, {{1, IN_LEFT}}, 1, 1, 0},
      {1, 1, 3, {{1, IN_UP}, {1, IN_LEFT}}, 0, 0, 3},
      {1, 1, 2, {{0, IN_RIGHT}}, 1, 1, 2},  // only the pad's input counts
  };
  for (const Case& c : cases) {
    // The panel is opened before each case. The check at the end shows that row and value edits
    // never close it.
    g_HandicapPanelOpen[2] = 1;
    g_HandicapPanelRow[2] = static_cast<uint8_t>(c.row);
    g_HandicapSpellStock[2] = c.stock;
    g_HandicapPower[2] = c.power;
    for (const Held& press : c.presses) {
      HoldOnly({press});
      // The second argument names the input that is read. That is why the pad-0 press in the last
      // case changes nothing.
      EditHandicapPanel(2, 1);
    }
    EXPECT_EQ(g_HandicapPanelRow[2], c.rowAfter);
    EXPECT_EQ(g_HandicapSpellStock[2], c.stockAfter);
    EXPECT_EQ(g_HandicapPower[2], c.powerAfter);
    EXPECT_EQ(g_HandicapPanelOpen[2], 1);
  }
}

// B1 and B2 each close the open panel.
TEST_F(SelectCursors, HandicapPanelClosesOnEitherButton) {
  for (MenuInput button : {IN_B1, IN_B2}) {
    g_HandicapPanelOpen[0] = 1;
    HoldOnly({{0, button}});
    EditHandicapPanel(0, 0);
    EXPECT_EQ(g_HandicapPanelOpen[0], 0);
  }
}

// Character 7, character -1 and costume 4 fall outside the table. Those writes leave every mark at
// zero, while the in-range (2, 3) is written.
TEST_F(SelectCursors, CostumeMarksStayInsideTheTable) {
  SetCostumeTaken(7, 0, 1);
  SetCostumeTaken(0, 4, 1);
  SetCostumeTaken(-1, 0, 1);
  for (const auto& character : g_CostumeTaken) {
    for (int32_t taken : character) EXPECT_EQ(taken, 0);
  }
  SetCostumeTaken(2, 3, 1);
  EXPECT_EQ(g_CostumeTaken[2][3], 1);
}

}  // namespace
