#include "battle/shot_placement.h"

#include "frontend/selection_state.h"

BattleObject& PlaceShot(int32_t index, const ShotSpec& spec) {
  BattleObject& shot = g_Shots[index];
  shot = BattleObject{};
  shot.state = 1;
  shot.slot = static_cast<int16_t>(spec.slot);
  shot.characterId = spec.character;
  shot.attackNumber = spec.attack;
  shot.x = spec.x;
  shot.y = spec.y;
  shot.timer = spec.age;
  shot.speed = spec.speed;
  shot.heading = spec.heading;
  shot.knockdownMeter = static_cast<float>(index);
  const bool team = g_TeamMode == 1 && spec.slot < PLAYER_SLOTS;
  shot.gauge = static_cast<float>(team ? g_Team[spec.slot] : spec.slot);
  g_ShotHitInfo[index] = spec.info;
  for (uint8_t& flag : g_ShotHitFlags[index]) flag = 0;
  return shot;
}
