/*
 * Puts together the battle's own picture of a frame. DrawBattlePicture builds the draw list first,
 * so the block break timers advance even on a frame that F1 abandons for the title. It then lays
 * the arena down opaque, draws each entry by its draw class, and runs the overlays, foreground
 * effects, head-up display and round titles in a fixed order. TakeShakeOffset supplies the offset
 * d that every stage subtracts from screen y.
 */
#include "battle/draw/battle_renderer.h"

#include "battle/battle_driver.h"
#include "battle/draw/battle_overlays.h"
#include "battle/draw/battle_sheets.h"
#include "battle/draw/draw_helpers.h"
#include "battle/draw/draw_list.h"
#include "battle/draw/effect_drawing.h"
#include "battle/draw/hud.h"
#include "battle/draw/object_drawing.h"
#include "battle/draw/shot_drawing.h"
#include "core/loop_state.h"
#include "core/resources.h"
#include "core/selection_state.h"
#include "core/story_state.h"
#include "platform/kit.h"

namespace {

constexpr int32_t TRUNKS = 12;

void DrawBackground(int32_t d) {
  // The previous frame's last section may have left a blend behind; the
  // arena is always laid down opaque.
  SetBlendMode(BLEND_NONE, 255);
  if (g_SpellDarkening == 1) {
    // A spell darkening dims the arena and the trunks to 96 per channel; the white tint set after
    // them keeps the dimming off the entries.
    SetDrawTint(96, 96, 96);
  } else {
    SetDrawTint(255, 255, 255);
  }
  DrawImagePart(0, -d, 0, 0, 640, 480, g_ArenaLayers[0], 1, 0);
  if (g_ArenaId == 0) {
    for (int32_t i = 0; i < TRUNKS; ++i) {
      const int32_t x = i < 6 ? -48 : 560;
      DrawImage(x, 80 * (i % 6) - 30 - d, SheetCell(SHEET_TREE, 1), 1);
    }
  }
  SetDrawTint(255, 255, 255);
}

void DrawEntries(int32_t count, int32_t d) {
  for (int32_t i = 0; i < count; ++i) {
    BattleObject& entry = g_DrawList[i];
    switch (entry.drawClass) {
      case DRAW_CLASS_PLAYER:
        DrawPlayerEntry(entry, d);
        break;
      case DRAW_CLASS_FAMILIAR:
        DrawFamiliarEntry(entry, d);
        break;
      case DRAW_CLASS_SHOT:
        DrawShotEntry(entry, d);
        break;
      case DRAW_CLASS_EFFECT:
        DrawEffectEntry(entry, d);
        break;
      case DRAW_CLASS_BLOCK:
        DrawBlockEntry(entry, d);
        break;
      case DRAW_CLASS_ITEM:
        DrawItemEntry(entry, d);
        break;
      case DRAW_CLASS_HAZARD:
        DrawHazardEntry(entry, d);
        break;
      default:
        break;
    }
  }
}

void DrawSectionsOnTop(int32_t d) {
  DrawKoBursts(d);
  DrawCornerSlotMarkers(d);
  DrawSpellDeclarations(d);
  if (g_FreezeTimer > 0) DrawFreezeScreens(d);
  DrawScreenFlash(d);
  DrawForegroundEffects(d);
  DrawHeadUpDisplay(d);
  if (g_RoundClock >= 0 && g_RoundClock < ROUND_INTRO_FRAMES) DrawRoundIntro(d);
  if (g_RoundEndTimer > 0) DrawRoundEnd(d);
}

}  // namespace

int32_t TakeShakeOffset() {
  const int32_t s = g_ScreenShake;
  // Nothing shakes, and the shake is not counted down, on the frame the round-end timer stands at
  // its start.
  if (s <= 0 || g_RoundEndTimer == ROUND_END_FRAMES) return 0;
  g_ScreenShake = s - 1;
  // The sign alternates at half the count: s=5 gives -2.5, truncated to -2, then s=4 gives 2.
  return static_cast<int32_t>(static_cast<float>(1 - 2 * (s % 2)) * static_cast<float>(s) * 0.5f);
}

bool DrawBattlePicture(int32_t d) {
  // BuildDrawList appends foreground effects from this count, so the count must be reset first.
  g_ForegroundEffectCount = 0;
  const int32_t count = BuildDrawList(g_PlayerCount);
  if (IsKeyDown(KEY_F1) == 1) {
    LeaveForTitle();
    return false;
  }
  DrawBackground(d);
  DrawEntries(count, d);
  DrawSectionsOnTop(d);
  return true;
}
