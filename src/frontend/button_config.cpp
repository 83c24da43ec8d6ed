/*
 * Draws the key configuration screen, with one column per input slot. Each column has its own
 * cursor over the game-button rows and a back row. While the cursor is on a button row, any held
 * pad button is written into that slot's key table each frame. Attack A on the back row saves the
 * whole key table to Data\key.inf and returns to the options.
 */
#include "frontend/button_config.h"

#include <cstdio>

#include "core/glyph_text.h"
#include "core/loop_state.h"
#include "core/resources.h"
#include "core/settings.h"
#include "core/shift_jis.h"
#include "frontend/menu_backgrounds.h"
#include "frontend/menu_input.h"
#include "frontend/menu_set.h"
#include "frontend/options.h"
#include "frontend/settings_text.h"
#include "platform/kit.h"

int32_t g_ButtonConfigCursor[INPUT_SLOTS];

namespace {

constexpr int32_t COLUMN_SPACING = 150;
constexpr int32_t FIRST_COLUMN_X = 54;
constexpr int32_t HEADING_Y = 108;
constexpr int32_t FIRST_ROW_Y = 160;
constexpr int32_t ROW_SPACING = 48;
constexpr int32_t BACK_X = 54;
constexpr int32_t BACK_Y = 424;
// Pad buttons 1-8 can be given here; button 9 (Escape on the keyboard) and
// above never are.
constexpr int32_t ASSIGNABLE_PAD_BUTTONS = 8;
// Buttons 1-9 show their digit.
constexpr int32_t NAMED_PAD_BUTTONS = 9;

constexpr auto kAttackA = ToShiftJis("攻撃甲");
constexpr auto kAttackB = ToShiftJis("攻撃乙");
constexpr auto kSpirit = ToShiftJis("　霊威");
constexpr auto kVesra = ToShiftJis("　Vesra");
constexpr auto kSpell = ToShiftJis("スペル");
constexpr auto kRowFormat = ToShiftJis("%s　%s");
constexpr auto kPlayerFormat = ToShiftJis("%sＰ");
constexpr auto kUnknownButton = ToShiftJis("？");

// These are in the order of the buttons of g_KeyConfig's rows, so kButtonLabels[row] names
// g_KeyConfig[slot][row].
constexpr const char* kButtonLabels[GAME_BUTTONS] = {
    kAttackA.c_str(), kAttackB.c_str(), kSpirit.c_str(), kVesra.c_str(), kSpell.c_str(),
};

int32_t ColumnX(int32_t slot) {
  return COLUMN_SPACING * slot + FIRST_COLUMN_X;
}

// Both directions wrap: down from the back row goes to row 0 and up from row 0 goes to the back
// row.
void MoveColumnCursor(int32_t slot) {
  int32_t& cursor = g_ButtonConfigCursor[slot];
  if (DownPressed(slot)) {
    if (++cursor > BUTTON_CONFIG_ROW_BACK) cursor = 0;
    PlaySoundEffect(SE_SELECT);
  }
  if (UpPressed(slot)) {
    if (--cursor < 0) cursor = BUTTON_CONFIG_ROW_BACK;
    PlaySoundEffect(SE_SELECT);
  }
}

// Every held pad button is written in turn, so the highest one held wins.
void AssignHeldButton(int32_t slot, int32_t row) {
  // No press is needed: a button held while the cursor rests on a row is taken at once as a
  // single-bit mask. For example, button 3 gives PAD_BUTTON_1 << 2. With nothing held the row
  // keeps its mask.
  const int32_t raw = ReadPadState(SLOT_PAD_SOURCES[slot]);
  for (int32_t n = 0; n < ASSIGNABLE_PAD_BUTTONS; ++n) {
    const int32_t mask = PAD_BUTTON_1 << n;
    if ((raw & mask) != 0) g_KeyConfig[slot][row] = mask;
  }
}

// Because no button is assigned while the cursor is on this row, attack A can confirm here without
// being written into a row. The save covers every slot's keys, not only this one's.
void RunBackRow(int32_t slot) {
  if (ButtonPressed(slot, GAME_BUTTON_ATTACK_A)) {
    PlaySoundEffect(SE_CANCEL);
    g_SceneId = SCENE_OPTIONS;
    g_CaptureRequest = 1;
    WriteDataFile("Data\\key.inf", DATA_FILE_KEYS);
  }
  SetBlendMode(BLEND_ADD, 255);
  DrawGlyphText(BACK_X, BACK_Y, kSettingsBackLabel.c_str());
}

void DrawColumn(int32_t slot) {
  const int32_t x = ColumnX(slot);
  char text[32];
  for (int32_t row = 0; row < GAME_BUTTONS; ++row) {
    std::snprintf(text, sizeof text, kRowFormat.c_str(), kButtonLabels[row],
                  PadButtonText(g_KeyConfig[slot][row]));
    const int32_t y = FIRST_ROW_Y + ROW_SPACING * row;
    SetBlendMode(BLEND_ALPHA, SETTINGS_TEXT_ALPHA);
    DrawGlyphText(x, y, text);
    // The cursor's row is drawn a second time with additive blending as its highlight.
    if (row != g_ButtonConfigCursor[slot]) continue;
    SetBlendMode(BLEND_ADD, 255);
    DrawGlyphText(x, y, text);
  }
  // The heading shows the slot number in a full-width digit, so slot 0 shows "1Ｐ".
  std::snprintf(text, sizeof text, kPlayerFormat.c_str(), FullWidthDigit(slot + 1));
  SetBlendMode(BLEND_NONE, 255);
  DrawGlyphText(x, HEADING_Y, text);
}

void RunColumn(int32_t slot) {
  MoveColumnCursor(slot);
  const int32_t row = g_ButtonConfigCursor[slot];
  if (row < GAME_BUTTONS) AssignHeldButton(slot, row);
  if (row == BUTTON_CONFIG_ROW_BACK) RunBackRow(slot);
  DrawColumn(slot);
}

}  // namespace

// Only a mask equal to one of buttons 1-9 gets a digit; PAD_BUTTON_1 << 3 shows 4. A mask of
// several buttons, or of none, shows ？.
const char* PadButtonText(int32_t mask) {
  for (int32_t n = 0; n < NAMED_PAD_BUTTONS; ++n) {
    if (mask == PAD_BUTTON_1 << n) return FullWidthDigit(n + 1);
  }
  return kUnknownButton.c_str();
}

void RunButtonConfigScene() {
  SetBlendMode(BLEND_NONE, 255);
  DrawImage(0, 0, MenuImage(MENU_BGT02), 1);
  DrawSettingsHeader(true);
  SetBlendMode(BLEND_ALPHA, SETTINGS_TEXT_ALPHA);
  // The back label is drawn dimmed once here. Each column whose cursor is on the back row draws it
  // again additively.
  DrawGlyphText(BACK_X, BACK_Y, kSettingsBackLabel.c_str());
  // Every slot runs, even after an earlier slot has confirmed the back row this frame.
  for (int32_t slot = 0; slot < INPUT_SLOTS; ++slot) RunColumn(slot);
  SetBlendMode(BLEND_NONE, 255);
  DrawMenuCrossFade();
}
