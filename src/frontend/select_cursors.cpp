#include "frontend/select_cursors.h"

#include "core/resources.h"
#include "core/selection_state.h"
#include "frontend/menu_input.h"
#include "platform/kit.h"

namespace {

constexpr int32_t LAST_CHARACTER = 3;  // the screen offers ids 0, 2 and 3
constexpr int32_t UNOFFERED_CHARACTER = 1;

bool IsCostumeTaken(int32_t character, int32_t costume) {
  if (character < 0 || character >= CHARACTER_SELECT_IDS) return false;
  return g_CostumeTaken[character][costume] != 0;
}

int32_t WrapCostume(int32_t costume) {
  return (costume + COSTUMES) % COSTUMES;
}

// The first free costume of the four from `start` on in steps of `step`.
// Only costume marks left behind can take all four; the cursor then stays
// where it was rather than search for ever.
int32_t FindFreeCostume(int32_t character, int32_t start, int32_t step, int32_t current) {
  int32_t costume = start;
  for (int32_t tries = 0; tries < COSTUMES; ++tries) {
    if (!IsCostumeTaken(character, costume)) return costume;
    costume = WrapCostume(costume + step);
  }
  return current;
}

int32_t Clamp(int32_t value, int32_t low, int32_t high) {
  return value < low ? low : (value > high ? high : value);
}

}  // namespace

int32_t MoveCharacterCursor(int32_t slot, int32_t pad) {
  int32_t c = g_CharacterCursor[slot];
  if (LeftPressed(pad)) {
    --c;
    PlaySoundEffect(SE_SELECT);
    if (c == UNOFFERED_CHARACTER) c = 0;
  }
  if (RightPressed(pad)) {
    ++c;
    PlaySoundEffect(SE_SELECT);
    if (c == UNOFFERED_CHARACTER) c = 2;
  }
  if (ButtonHeld(pad, GAME_BUTTON_STYLE_SPIRIT)) {
    c = RandomInt(3);
    if (c == UNOFFERED_CHARACTER) c = 0;
  }
  if (c > LAST_CHARACTER) c = 0;
  if (c < 0) c = LAST_CHARACTER;
  g_CharacterCursor[slot] = c;
  return c;
}

void MoveCostumeCursor(int32_t slot, int32_t pad) {
  const int32_t c = g_CharacterCursor[slot];
  int32_t v = g_CostumeSlot[slot];
  if (DownPressed(pad)) {
    v = FindFreeCostume(c, WrapCostume(v + 1), 1, v);
    PlaySoundEffect(SE_SELECT);
  }
  if (UpPressed(pad)) {
    v = FindFreeCostume(c, WrapCostume(v - 1), -1, v);
    PlaySoundEffect(SE_SELECT);
  }
  g_CostumeSlot[slot] = FindFreeCostume(c, v, 1, v);
}

void EditHandicapPanel(int32_t slot, int32_t pad) {
  if (DownPressed(pad)) {
    g_HandicapPanelRow[slot] = 1;
    PlaySoundEffect(SE_SELECT);
  }
  if (UpPressed(pad)) {
    g_HandicapPanelRow[slot] = 0;
    PlaySoundEffect(SE_SELECT);
  }
  int32_t& value =
      g_HandicapPanelRow[slot] == 0 ? g_HandicapSpellStock[slot] : g_HandicapPower[slot];
  const int32_t most = g_HandicapPanelRow[slot] == 0 ? MAX_SPELL_STOCK : MAX_POWER;
  if (RightPressed(pad)) {
    ++value;
    PlaySoundEffect(SE_SELECT);
  }
  if (LeftPressed(pad)) {
    --value;
    PlaySoundEffect(SE_SELECT);
  }
  value = Clamp(value, 0, most);
  if (ButtonPressed(pad, GAME_BUTTON_ATTACK_A) || ButtonPressed(pad, GAME_BUTTON_ATTACK_B)) {
    g_HandicapPanelOpen[slot] = 0;
  }
}

void SetCostumeTaken(int32_t character, int32_t costume, int32_t taken) {
  // Only ids 0-3 have costume marks; a slot given another character
  // elsewhere must not mark past the table.
  if (character < 0 || character >= CHARACTER_SELECT_IDS) return;
  if (costume < 0 || costume >= COSTUMES) return;
  g_CostumeTaken[character][costume] = taken;
}
