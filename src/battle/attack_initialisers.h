// Each character's attacks: where a new shot starts, where it flies and how
// fast, and what the release does to whatever fired it (release gap, push,
// sound, flash). SpawnAttack has already taken the shot record and filled the
// fields every shot shares; it picks the initialiser by the owner's character
// id and calls it again while the returned count is above 0, so one release
// can make a volley or a ring.
#pragma once

#include <cstdint>

#include "core/battle_objects.h"

// source: whatever fired the attack (player, familiar, shot, hazard or a
// stand-in record); it may be the very record the new shot went into.
// remaining: 0 on the first shot of a release, else what the previous call
// returned. Returns how many more shots this release makes.
int32_t InitAttackForChar0(BattleObject& source, BattleObject& shot, int32_t remaining);
// Characters 1, 6 and 7.
int32_t InitAttackForChar1(BattleObject& source, BattleObject& shot, int32_t remaining);
int32_t InitAttackForChar2(BattleObject& source, BattleObject& shot, int32_t remaining);
int32_t InitAttackForChar3(BattleObject& source, BattleObject& shot, int32_t remaining);
int32_t InitAttackForChar4(BattleObject& source, BattleObject& shot, int32_t remaining);
int32_t InitAttackForChar5(BattleObject& source, BattleObject& shot, int32_t remaining);
int32_t InitAttackForChar8(BattleObject& source, BattleObject& shot, int32_t remaining);
int32_t InitAttackForChar10(BattleObject& source, BattleObject& shot, int32_t remaining);
// Owner id OWNER_ID_ARENA_HAZARD; the shots belong to slot 4.
int32_t InitAttackForArenaHazard(BattleObject& source, BattleObject& shot, int32_t remaining);
