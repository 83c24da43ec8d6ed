// Each character's placing and aiming of the shots of its attacks.
#pragma once

#include <cstdint>

#include "battle/battle_objects.h"

// source: whatever fires the attack; shot: the new shot with its common
// fields set; remaining: 0 on the first call of a release. Returns how many
// more shots the release makes.
int32_t InitAttackForChar0(BattleObject& source, BattleObject& shot, int32_t remaining);
int32_t InitAttackForChar1(BattleObject& source, BattleObject& shot, int32_t remaining);
int32_t InitAttackForChar2(BattleObject& source, BattleObject& shot, int32_t remaining);
int32_t InitAttackForChar3(BattleObject& source, BattleObject& shot, int32_t remaining);
int32_t InitAttackForChar4(BattleObject& source, BattleObject& shot, int32_t remaining);
int32_t InitAttackForChar5(BattleObject& source, BattleObject& shot, int32_t remaining);
int32_t InitAttackForChar8(BattleObject& source, BattleObject& shot, int32_t remaining);
int32_t InitAttackForChar10(BattleObject& source, BattleObject& shot, int32_t remaining);
int32_t InitAttackForArenaHazard(BattleObject& source, BattleObject& shot, int32_t remaining);
