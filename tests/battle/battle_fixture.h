// A battle set up by hand: every battle module reset, a two-player
// free-for-all in the middle of a round, and frames run as the main loop runs
// them (the scene, then the main loop's own end of the frame, EndFrame).
#pragma once

#include <gtest/gtest.h>

#include "core/battle_objects.h"
#include "support/headless_kit.h"

class BattleTest : public testsupport::HeadlessKit {
 protected:
  void SetUp() override;

  // Every battle module, the selection and the shell's clocks back to the
  // fixture's start; for tables of cases within one test.
  void ResetBattle();

  // Players in their corners, round clock past the intro.
  void StartFight(int32_t players = 2);
  // A fresh fight whose slot 0 is a fighter of the character with its own
  // attack table, in the state given.
  BattleObject& Fighter(int16_t character, int32_t state = STATE_IDLE);
  // One frame of the main loop around the battle scene. Defined in
  // battle_fixture_frames.cpp, which only the suites that link the whole
  // game build: the simulation's own suite has no battle scene to run.
  void Frame();
  void Frames(int n);
  // Holds the direction counters of a slot as pressed for a while.
  void HoldDirections(int32_t slot, bool up, bool down, bool left, bool right);
};

BattleObject& Player(int32_t slot);
// Shots in flight (state 1): all of them, or those of one attack number.
int32_t LiveShots();
int32_t ShotsOfAttack(int32_t attack);
