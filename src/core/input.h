// Input as the game reads it: per slot, nine counters of the frames an input
// has been held (1 = pressed this frame), filled from the pads through the
// key configuration or from the CPU opponent's press countdowns.
#pragma once

#include <cstdint>

constexpr int INPUT_SLOTS = 4;
constexpr int GAME_BUTTONS = 5;

enum GameButton : int32_t {
  GAME_BUTTON_ATTACK_A = 1,
  GAME_BUTTON_ATTACK_B = 2,
  GAME_BUTTON_STYLE_SPIRIT = 3,
  GAME_BUTTON_STYLE_VESRA = 4,
  GAME_BUTTON_SPELL = 5,
};

// InputCounters.
extern int32_t g_HeldDown[INPUT_SLOTS];
extern int32_t g_HeldLeft[INPUT_SLOTS];
extern int32_t g_HeldRight[INPUT_SLOTS];
extern int32_t g_HeldUp[INPUT_SLOTS];
extern int32_t g_HeldButton[GAME_BUTTONS][INPUT_SLOTS];

// CpuPressTimers.
extern int32_t g_CpuPressDown[INPUT_SLOTS];
extern int32_t g_CpuPressLeft[INPUT_SLOTS];
extern int32_t g_CpuPressRight[INPUT_SLOTS];
extern int32_t g_CpuPressUp[INPUT_SLOTS];
extern int32_t g_CpuPressButton[GAME_BUTTONS][INPUT_SLOTS];

// KeyConfig: per slot, the pad-bit mask of each game button.
extern int32_t g_KeyConfig[INPUT_SLOTS][GAME_BUTTONS];

// Every slot's start value of g_KeyConfig: buttons 1-5 on pad buttons 1-5.
constexpr int32_t KEY_CONFIG_DEFAULTS[GAME_BUTTONS] = {0x10, 0x20, 0x40, 0x80, 0x100};

// The pad source each slot reads: joypad 1 merged with the keyboard, then
// joypads 2-4.
constexpr int32_t SLOT_PAD_SOURCES[INPUT_SLOTS] = {0x1001, 2, 3, 4};

// Updates the slot's nine counters from the pad source's state.
void PollPadInput(int32_t source, int32_t slot);
// Turns the slot's nine CPU countdowns into counter updates.
void ApplyCpuInput(int32_t slot);

// Counters and countdowns to 0, the key configuration to its defaults.
void ResetInputState();
