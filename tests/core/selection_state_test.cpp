#include "core/selection_state.h"

#include <gtest/gtest.h>

namespace {

// Every loop over the slots in play takes this count, so a damaged player
// count must never reach past the four slots nor below none.
TEST(LineUp, PlayersInPlayKeepsTheCountWithinTheFourSlots) {
  const struct {
    int32_t playerCount;
    int32_t inPlay;
  } kCases[] = {{-3, 0}, {-1, 0}, {0, 0}, {1, 1}, {2, 2}, {4, 4}, {5, 4}, {9, 4}};
  for (const auto& c : kCases) {
    g_PlayerCount = c.playerCount;
    EXPECT_EQ(PlayersInPlay(), c.inPlay) << "player count " << c.playerCount;
  }
  ResetSelectionState();
}

}  // namespace
