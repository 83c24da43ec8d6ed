// The working set of pictures and sounds: the menu set or the battle set for
// the current line-up and arena, swapped whole by LoadGameResources.
#pragma once

#include <cstdint>

constexpr int GRAPHIC_SLOTS = 128;
constexpr int GRAPHIC_SLOT_CELLS = 64;
constexpr int ARENA_LAYERS = 3;
constexpr int ARENA_SPRITE_SLOTS = 8;
constexpr int SPRITE_CELLS = 400;
constexpr int PLAYER_ART_HANDLES = 512;
constexpr int SOUND_EFFECT_COUNT = 43;

// Where a player's pictures sit in g_PlayerArt.
constexpr int PLAYER_ART_FACES = 0;
constexpr int PLAYER_ART_NAME_PLATE = 64;
constexpr int PLAYER_ART_PORTRAITS = 128;

enum ResourceSet : int32_t {
  RESOURCE_SET_MENU = 0,
  RESOURCE_SET_BATTLE = 1,
};

enum SoundEffectId : int32_t {
  SE_BLOCK = 0,
  SE_BOMB = 1,
  SE_ENTER = 2,
  SE_DASH = 3,
  SE_CANCEL = 4,
  SE_HIT = 5,
  SE_HIT_KNIFE = 6,
  SE_ITEM = 7,
  SE_NIDLE = 8,
  SE_SELECT = 9,
  SE_SHOT = 10,
  SE_SPELL = 11,
  SE_WALL = 12,
  SE_SHOT_M = 13,
  SE_SHOT_C = 14,
  SE_HIT_B = 15,
  SE_DOWN = 16,
  SE_SHOT_B = 17,
  SE_C_SPELL = 18,
  SE_DORODORO = 19,
  SE_JUMP = 20,
  SE_TESH = 21,
  SE_SYUN1 = 22,
  SE_SYUN2 = 23,
  SE_SYUN3 = 24,
  SE_SYUN4 = 25,
  SE_TELEPO = 26,
  SE_ZAN = 27,
  SE_OUT = 28,
  SE_SPELL_BREAK = 29,
  SE_E1 = 30,
  SE_E2 = 31,
  SE_E3 = 32,
  SE_E4 = 33,
  SE_E5 = 34,
  SE_SHOT_D = 35,
  SE_SHOT_M2 = 36,
  SE_SHOT_R = 37,
  SE_SHOT_R2 = 38,
  SE_DASH2 = 39,
  SE_SHOT_N = 40,
  SE_SHOT_N2 = 41,
  SE_BAT = 42,
};

// GraphicSlotTable: slot k, cell c is the c-th cell of the k-th sheet of the
// loaded set.
extern int32_t g_GraphicSlots[GRAPHIC_SLOTS][GRAPHIC_SLOT_CELLS];
extern int32_t g_ArenaLayers[ARENA_LAYERS];
extern int32_t g_ArenaSprites[ARENA_SPRITE_SLOTS][GRAPHIC_SLOT_CELLS];
extern int32_t g_SpriteCells[4][SPRITE_CELLS];
extern int32_t g_SpriteCellsB[4][SPRITE_CELLS];
extern int32_t g_PlayerArt[4][PLAYER_ART_HANDLES];
extern int32_t g_SoundEffects[SOUND_EFFECT_COUNT];

void LoadGameResources(int32_t mode);

// The kit's sound effect volume 0-10000 for an option step 0-20 (a step past
// either end gives that end's volume).
int32_t SoundVolumeForStep(int32_t step);

// Plays a sound effect in the background from its start.
void PlaySoundEffect(int32_t id);
