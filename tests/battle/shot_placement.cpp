/*
 * Builds shot record index as a live shot from a ShotSetup without running the spawner: it resets
 * the record, copies the setup's fields, sets its side and clears its hit flags.
 */
#include "battle/shot_placement.h"

#include "core/selection_state.h"

BattleObject& PlaceShot(int32_t index, const ShotSetup& setup) {
  BattleObject& shot = g_Shots[index];
  shot = BattleObject{};
  shot.state = 1;
  shot.slot = static_cast<int16_t>(setup.slot);
  shot.characterId = setup.character;
  shot.attackNumber = setup.attack;
  shot.x = setup.x;
  shot.y = setup.y;
  shot.timer = setup.age;
  shot.speed = setup.speed;
  shot.heading = setup.heading;
  shot.knockdownMeter = static_cast<float>(index);
  // The team's number is used only in team mode and only for a player slot. For example, slot 2
  // with g_Team[2] = 1 gets gauge 1, and any other slot keeps its own number.
  const bool team = g_TeamMode == 1 && setup.slot < PLAYER_SLOTS;
  shot.gauge = static_cast<float>(team ? g_Team[setup.slot] : setup.slot);
  g_ShotHitInfo[index] = setup.info;
  for (uint8_t& flag : g_ShotHitFlags[index]) flag = 0;
  return shot;
}
