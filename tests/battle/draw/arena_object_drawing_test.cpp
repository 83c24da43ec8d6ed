// The arena's own objects as the draw list draws them, read back from the
// screen on stand-in sheets over a black arena: the walker's cell by its
// state and timer.
#include <gtest/gtest.h>

#include "battle/arena_hazards.h"
#include "battle/draw/drawing_fixture.h"
#include "battle/draw/object_drawing.h"

namespace {

using ArenaObjectDrawingTest = DrawingTest;

// Walking, the legs step every 8 frames (0, 1, 0, 2); knocked back, it
// tumbles through 3, 4 and 5 six frames apart and stays at 5; leaving, it
// runs twice as fast (6, 7, 6, 8).
TEST_F(ArenaObjectDrawingTest, TheWalkersCellFollowsItsStateAndTimer) {
  LoadBattle({0, 2}, 4);
  BlackBackground();
  struct Case {
    int32_t state;
    int32_t timer;
    int cell;
  };
  const Case cases[] = {
      {1, 0, 0},  {1, 7, 0},  {1, 8, 1}, {1, 15, 1}, {1, 16, 0}, {1, 24, 2}, {1, 31, 2},
      {1, 32, 0}, {1, 40, 1}, {2, 0, 3}, {2, 5, 3},  {2, 6, 4},  {2, 12, 5}, {2, 89, 5},
      {3, 0, 6},  {3, 3, 6},  {3, 4, 7}, {3, 8, 6},  {3, 12, 8}, {3, 16, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " timer " << c.timer);
    BattleObject walker{};
    walker.characterId = HAZARD_WALKER;
    walker.state = c.state;
    walker.timer = c.timer;
    walker.x = 320.0f;
    walker.y = 240.0f;
    ClearScreen();
    DrawHazardEntry(walker, 0);
    // Inside the 64 x 64 cell, above its shadow and clear of its number.
    EXPECT_TRUE(ShowsCell(320, 240 - 16, "en01", c.cell));
  }
}

}  // namespace
