/*
 * Runs the title every frame. It draws the background with the logo fading in, and on frame 1 it
 * only restores the cursor. A cursor of 0 means the menu is closed: the blinking prompt shows and
 * the attract timer runs. Cursor values 1 to 4 are the open menu's items. Button 2 on pad 0 closes
 * the menu. Choosing an item sets a change code, and CarryOutTitleChange later enters mode select,
 * the options (loading glyph sheets) or the exit sequence. When it hands over to the exit
 * sequence, the cross-fade is skipped.
 */
#include "frontend/title.h"

#include <cstdint>

#include "core/battle_objects.h"
#include "core/glyph_text.h"
#include "core/loop_state.h"
#include "core/resources.h"
#include "core/selection_state.h"
#include "frontend/attract_demo.h"
#include "frontend/menu_backgrounds.h"
#include "frontend/menu_cursor.h"
#include "frontend/menu_input.h"
#include "frontend/menu_set.h"
#include "frontend/scene_change.h"
#include "platform/kit.h"

namespace {

enum TitleItem : int32_t {
  TITLE_MENU_CLOSED = 0,
  TITLE_ITEM_PLAY = 1,
  TITLE_ITEM_UNOFFERED = 2,
  TITLE_ITEM_OPTIONS = 3,
  TITLE_ITEM_EXIT = 4,
};

constexpr int32_t LOGO_FADE_IN_FRAMES = 60;

// One row for each item 1 to 4; DrawMenuItems is given the cursor minus 1 as its index.
constexpr MenuItemRow kTitleRows[MENU_ITEM_ROWS] = {
    {25, 158, 6, 10, 0},
    {35, 158, 7, 11, 1},
    {28, 88, 8, 12, 2},
    {40, 88, 9, 13, 3},
};

void MoveTitleCursor() {
  const bool up = UpPressed(0) || UpPressed(1);
  const bool down = DownPressed(0) || DownPressed(1);
  // A cursor move restarts the highlight slide and zeroes the idle count behind the attract demo.
  if (MoveMenuCursor(up, down, TITLE_ITEM_PLAY, TITLE_ITEM_EXIT)) {
    g_HighlightTimer = HIGHLIGHT_SLIDE_FRAMES;
    g_AttractTimer = 0;
  }
}

void ChooseTitleItem() {
  const bool decide = ButtonPressed(0, GAME_BUTTON_ATTACK_A);
  switch (g_MenuCursor) {
    case TITLE_ITEM_PLAY:
      if (!decide) return;
      PlaySoundEffect(SE_ENTER);
      g_StoryPhase = 0;
      g_MenuCursorMemory = 0;
      RequestSceneChange(CHANGE_CODE_A);
      return;
    // Item 2 leads nowhere; choosing it only plays the cancel sound.
    case TITLE_ITEM_UNOFFERED:
      if (decide) PlaySoundEffect(SE_CANCEL);
      return;
    case TITLE_ITEM_OPTIONS:
      if (!decide) return;
      PlaySoundEffect(SE_ENTER);
      g_MenuCursorMemory = 0;
      RequestSceneChange(CHANGE_CODE_B);
      return;
    case TITLE_ITEM_EXIT:
      // Exit also accepts button 1 on pad 1; the other items take only pad 0.
      if (!decide && !ButtonPressed(1, GAME_BUTTON_ATTACK_A)) return;
      PlaySoundEffect(SE_ENTER);
      RequestSceneChange(CHANGE_CODE_C);
      return;
  }
}

void HandleTitleInput() {
  // A closed menu does not move the cursor. Cancelling sets the cursor to 0, so in that frame no
  // item is chosen and the attract timer runs instead.
  if (g_MenuCursor > TITLE_MENU_CLOSED) MoveTitleCursor();
  if (ButtonPressed(0, GAME_BUTTON_ATTACK_B)) {
    g_MenuCursor = TITLE_MENU_CLOSED;
    RestartAttractTimer();
    PlaySoundEffect(SE_CANCEL);
  }
  if (g_MenuCursor > TITLE_MENU_CLOSED) {
    ChooseTitleItem();
  } else {
    RunAttractTimer();
  }
}

// Returns whether the title has just handed over to the exit sequence, which
// draws the captured picture itself.
bool CarryOutTitleChange() {
  switch (g_SceneClock) {
    case ChangeDue(CHANGE_CODE_A):
      EnterScene(SCENE_MODE_SELECT);
      g_HighlightTimer = HIGHLIGHT_SLIDE_FRAMES;
      return false;
    case ChangeDue(CHANGE_CODE_B):
      EnterScene(SCENE_OPTIONS);
      // The options scene is entered with only the B glyph sheets loaded.
      LoadGlyphSheets(GLYPH_SHEETS_B_ONLY);
      return false;
    case ChangeDue(CHANGE_CODE_C):
      EnterScene(SCENE_EXIT);
      return true;
  }
  return false;
}

void DrawTitleMenu() {
  if (g_MenuCursor > TITLE_MENU_CLOSED) {
    DrawMenuItems(kTitleRows, g_MenuCursor - 1);
    return;
  }
  // The prompt blinks under whatever blend the drawing before it left.
  if (g_SceneClock % 60 > 30 && g_AttractTimer <= ATTRACT_PICTURE_FRAME) {
    DrawCentred(320, 250, MenuImage(MENU_PUSH));
  }
}

}  // namespace

void DrawTitleBackground() {
  const int32_t t = g_SceneClock;
  SetBlendMode(BLEND_NONE, 255);
  DrawImage(0, 0, MenuImage(MENU_BGT00), 1);
  DrawBackgroundGlow(MenuImage(MENU_BGT00));
  if (t < LOGO_FADE_IN_FRAMES) {
    // The logo's alpha is t / 60 * 255, so 127 at t = 30; from frame 60 on it is opaque.
    SetBlendMode(BLEND_ALPHA, static_cast<int32_t>(static_cast<float>(t) * 0.016666668f * 255.0f));
  } else {
    SetBlendMode(BLEND_NONE, 255);
  }
  DrawImage(136, 42, MenuImage(MENU_LOGO00), 1);
}

void RunTitleScene() {
  DrawTitleBackground();
  // Frame 1 draws only the background: no menu, no cross-fade, and the highlight timer does not
  // tick.
  if (g_SceneClock == 1) {
    g_MenuCursor = g_MenuCursorMemory;
    return;
  }
  if (g_SceneClock > INPUT_GATE) HandleTitleInput();
  const bool handedToExit = CarryOutTitleChange();
  DrawTitleMenu();
  if (!handedToExit) DrawMenuCrossFade();
  // The highlight slide counts down once per frame and stops at 0.
  if (g_HighlightTimer > 0) --g_HighlightTimer;
}
