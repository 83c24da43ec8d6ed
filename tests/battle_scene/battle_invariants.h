// What must hold after every frame of any battle, whatever the input. One
// watcher per battle: it remembers the previous frame where a rule spans
// frames (knock-outs last until the next round start, one result per round).
// Later parts of the battle add their rules to CheckFrame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battle/arena_map.h"
#include "battle/items.h"
#include "core/battle_objects.h"

class BattleWatch {
 public:
  // Takes the state as it stands before the first frame.
  BattleWatch();

  // Checks the state after one more frame; returns the broken rules, each
  // named with the frame and the values that break it.
  std::vector<std::string> CheckFrame();

 private:
  void Fail(std::vector<std::string>& out, const std::string& what) const;
  void CheckRecords(std::vector<std::string>& out) const;
  void CheckClocks(std::vector<std::string>& out) const;
  void CheckShots(std::vector<std::string>& out) const;
  void CheckRoundStart(std::vector<std::string>& out) const;
  void CheckKnockOutsAndResults(std::vector<std::string>& out);
  void CheckDecision(std::vector<std::string>& out) const;
  void CheckBattleExit(std::vector<std::string>& out) const;
  void CheckHeldPlayers(std::vector<std::string>& out) const;
  void CheckBlocks(std::vector<std::string>& out);
  void CheckKnockOutCounts(std::vector<std::string>& out);
  void CheckDrawList(std::vector<std::string>& out) const;
  void CheckRoundTime(std::vector<std::string>& out) const;
  void CheckRoundLength(std::vector<std::string>& out);
  void CheckMatchDecision(std::vector<std::string>& out) const;
  void CheckEffects(std::vector<std::string>& out) const;
  void CheckSkillsAndCharges(std::vector<std::string>& out) const;
  void CheckWindUpsMoveOn(std::vector<std::string>& out) const;
  void CheckFamiliars(std::vector<std::string>& out) const;
  void CheckSpellCards(std::vector<std::string>& out);
  void CheckItems(std::vector<std::string>& out) const;
  void CheckHazards(std::vector<std::string>& out) const;
  void CheckCpuSlots(std::vector<std::string>& out) const;
  void Remember();

  int64_t frame_ = 0;
  int32_t sceneId_ = 0;
  int32_t roundClock_ = 0;
  int32_t roundEndTimer_ = 0;
  int32_t storyPhase_ = 0;
  int32_t states_[PLAYER_SLOTS] = {};
  int32_t timers_[PLAYER_SLOTS] = {};
  int32_t roundWins_[PLAYER_SLOTS] = {};
  int32_t resultsThisRound_ = 0;
  bool roundStarted_ = false;
  // The map as the round start read it: block damage and break timers may
  // only ever stand on its blocks.
  int32_t roundMap_[MAP_BLOCK_ENTRIES] = {};
  // Knock-outs counted since the round start, and the players that fell.
  int32_t knockOutsAtRoundStart_ = 0;
  int32_t knockOutsSeen_ = 0;
  bool fell_[PLAYER_SLOTS] = {};
  int32_t timeLeft_ = 0;
  int32_t freezeTimer_ = 0;
  int32_t frameCounter_ = 0;
  int32_t matchWinner_ = 0;
  int32_t matchesWon_ = 0;
  // Drawn frames of this round without a freeze, and whether its overlong
  // length has been reported.
  int32_t drawnRoundFrames_ = 0;
  bool roundTooLong_ = false;
  bool continueScreen_ = false;
  // Battle updates each slot has spent in its current spell card.
  int32_t spellUpdates_[PLAYER_SLOTS] = {};
  // Each item's age: an item whose age went up by one had its update.
  int32_t itemAges_[ITEM_CAPACITY] = {};
  int16_t itemStates_[ITEM_CAPACITY] = {};
  // Each shot's age and whether it was live: a shot whose age went up by
  // one had its whole update.
  int32_t shotAges_[SHOT_CAPACITY] = {};
  bool shotLive_[SHOT_CAPACITY] = {};
};
