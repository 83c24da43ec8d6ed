// Which cell of a fighter's sheet shows: the cell picked whenever a fighter
// is drawn, from its state, timers, heading and the attack-animation variant
// (battle/attack_animation.h), with the hit tints and the small motions that
// live in the drawing (spins, hops, the lunge, the jitter).
#pragma once

#include <cstdint>

#include "battle/draw/drawing_only.h"
#include "core/battle_objects.h"

// The sheet cell of the object as drawn now. object is the drawn copy of a
// player, or a real player record (the familiar's power-up look passes flag
// 1, which suppresses the spins). May set the kit's draw tint and, while no
// freeze runs, move or turn the real player of the object's slot.
int32_t PickAnimCell(BattleObject& object, int32_t flag);

// The per-character pickers PickAnimCell dispatches to.
int32_t PickAnimCellChar0(BattleObject& object, int32_t flag);
int32_t PickAnimCellChar1(BattleObject& object, int32_t flag);
int32_t PickAnimCellChar2(BattleObject& object, int32_t flag);
int32_t PickAnimCellChar3(BattleObject& object, int32_t flag);
int32_t PickAnimCellChar4(BattleObject& object, int32_t flag);
int32_t PickAnimCellChar5(BattleObject& object, int32_t flag);
int32_t PickAnimCellChar7(BattleObject& object, int32_t flag);
int32_t PickAnimCellChar8(BattleObject& object, int32_t flag);
int32_t PickAnimCellChar10(BattleObject& object, int32_t flag);
