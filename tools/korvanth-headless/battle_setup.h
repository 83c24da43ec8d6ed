// The runner's --battle option: a battle line-up written as the menus would
// leave it, so a run can start in a battle without going through them.
#pragma once

#include <cstdint>
#include <string>

namespace headless_runner {

constexpr int kBattleSlots = 4;

struct BattleSetup {
  int32_t players = 0;
  int32_t characters[kBattleSlots] = {};
  int32_t costumes[kBattleSlots] = {};
  int32_t cpu[kBattleSlots] = {};
  int32_t arena = 0;
  int32_t teamMode = 0;
  int32_t teams[kBattleSlots] = {};
  int32_t spellStock[kBattleSlots] = {1, 1, 1, 1};
  int32_t power[kBattleSlots] = {2, 2, 2, 2};
};

// Space-separated KEY=VALUE pairs, lists comma-separated with one value per
// player: players=2..4, chars=0..10 each, arena=0..7 (these three required),
// costumes=0..3, cpu=0|1, team=0|1, teams=0|1 (both teams taken when
// team=1), stock=0..2, power=0..4. False, with a message naming the key,
// for an unknown or repeated key or a value out of range.
bool ParseBattleSetup(const std::string& text, BattleSetup* out, std::string* error);

}  // namespace headless_runner
