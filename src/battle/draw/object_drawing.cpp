// The fighters and the familiars of the draw list.
#include "battle/draw/object_drawing.h"

#include "battle/charge_state.h"
#include "battle/draw/battle_sheets.h"
#include "battle/draw/draw_helpers.h"
#include "battle/draw/sprite_cells.h"
#include "battle/spell_cards.h"
#include "core/loop_state.h"
#include "core/settings.h"
#include "core/story_state.h"
#include "platform/kit.h"

namespace {

// The entrance stretch runs while the appear counter is 1 to 11; at 0 or from 12 on the body is
// drawn normally.
constexpr int32_t APPEAR_FULL = 12;

// Per-draw values for one fighter. The entry is held by reference, so PickAnimCell's changes show
// in later reads; cell starts at 0 and is filled after the cell is picked.
struct Fighter {
  BattleObject& entry;
  int32_t slot;
  int32_t character;
  int32_t clock;
  int32_t d;
  int32_t cell;
  bool poweredUp;
};

void DrawSlotRing(const BattleObject& entry, int32_t s, int32_t d) {
  // A nonzero g_SkipMapCollision for the slot hides the ring.
  if (g_SkipMapCollision[s] != 0) return;
  SetSmoothScaling(1);
  SetBlendMode(BLEND_ADD, 128);
  // The ring turns with the scene clock and sits 20 pixels below the shaken position at half
  // additive strength.
  DrawImageRotated(Trunc(entry.x), Trunc(entry.y) - d + 20, 1.0, Radians(g_SceneClock),
                   SheetCell(SHEET_SHADOW, s), 1, 0);
  SetSmoothScaling(0);
}

void DrawRecoveryRing(const BattleObject& entry, int32_t d) {
  if (g_GameConfig.ringHidden != 0 || entry.recovery <= 0) return;
  SetBlendMode(BLEND_ADD, 64);
  // Past the KO burst the ring shrinks to a third of the recovery, otherwise it is triple:
  // recovery 30 gives 10 or 90.
  const int32_t radius =
      entry.state > STATE_KO_BURST ? entry.recovery / 3 : 3 * static_cast<int32_t>(entry.recovery);
  DrawCircleShape(Trunc(entry.x), Trunc(entry.y) - d + 5, radius, PackScreenColor(0, 255, 0), 0);
}

// The aura stays put while the screen shakes.
void DrawAura(const BattleObject& entry, int32_t s) {
  // Neither glow shows on the frame its timer still holds the start value.
  const bool spell = entry.state == STATE_SPELL_CARD && entry.timer != SPELL_CARD_START_TIMER;
  const bool powerUp = g_PowerUpFrames[s] > 0 && entry.timer != POWER_UP_START_TIMER;
  // A bar with no start value has no size to shrink from.
  if ((!spell && !powerUp) || g_SpellBarMax[s] <= 0) return;
  // The bar share scaled by 1.13: 50 of 100 gives 0.565.
  const float scale =
      static_cast<float>(g_SpellBar[s]) / static_cast<float>(g_SpellBarMax[s]) * 1.13f;
  SetSmoothScaling(1);
  SetBlendMode(BLEND_ADD, 160);
  DrawImageRotated(Trunc(entry.x), Trunc(entry.y + 5.0f), scale,
                   Radians(ClockAngle(g_SceneClock, 4)), SheetCell(SHEET_EF06, 0), 1, 0);
  SetSmoothScaling(0);
}

bool HasAfterimages(const Fighter& f) {
  const int32_t state = f.entry.state;
  if (state >= STATE_KO_BURST) return false;
  // Characters 3 and 8 get no afterimages from a skill alone; character 3 gets them under
  // power-up.
  return state == STATE_HIT_SLIDE || state == STATE_KNOCKDOWN ||
         (state == STATE_SKILL && f.character != 3 && f.character != 8) ||
         (f.poweredUp && f.character == 3) || f.entry.holdFlag == 1;
}

// Oldest first; in the hit states they carry the hit tint PickAnimCell set.
void DrawAfterimages(const Fighter& f) {
  if (!HasAfterimages(f)) return;
  const int32_t image = SpriteCell(f.slot, f.cell);
  for (int32_t i = 0; i < 5; ++i) {
    // k runs 4 down to 0 while the additive amount climbs 32 to 160. The plain branch overrides it
    // with alpha 20 to 100, and character 3's scale shrinks from 1.28 to 1.0.
    const int32_t k = 4 - i;
    const int32_t px = Trunc(f.entry.trailX[k]);
    const int32_t py = Trunc(f.entry.trailY[k]) + Trunc(f.entry.trailZ[k]) - f.d;
    SetBlendMode(BLEND_ADD, 32 * (i + 1));
    if (f.character == 2 && f.entry.state == STATE_SKILL) {
      SetDrawTint(0, 128, 255);
      DrawImage(px - 32, py - 32, image, 1);
    } else if (f.poweredUp && f.character == 3) {
      SetDrawTint(255, 0, 0);
      DrawImageRotated(px, py, 1.0f + 0.07f * static_cast<float>(4 - i), 0.0, image, 1, 0);
    } else {
      SetBlendMode(BLEND_ALPHA, 20 * (i + 1));
      DrawImage(px - 32, py - 32, image, 1);
    }
  }
  // The branches above leave a tint set, so it is reset before the next draw.
  SetDrawTint(255, 255, 255);
}

void DrawPowerUpPulse(const Fighter& f, int32_t x, int32_t y) {
  if (!f.poweredUp) return;
  SetSmoothScaling(1);
  if (f.character == 2) {
    SetDrawTint(255, 255, 0);
    SetBlendMode(BLEND_ADD, 192);
    // The pulse swells from 1.0 to 1.46 over 24 frames and then snaps back. Only character 2 draws
    // it, though smooth scaling is switched for all.
    const float scale = 1.0f + 0.02f * static_cast<float>(f.clock % 24);
    DrawImageRotated(x, y - f.d, scale, 0.0, SpriteCell(f.slot, f.cell), 1, 0);
    SetDrawTint(255, 255, 255);
  }
  SetSmoothScaling(0);
}

void DrawLowLifePulse(const Fighter& f, int32_t x, int32_t y) {
  if (g_LowLifeLatch[f.slot] != 1) return;
  SetDrawTint(255, 64, 0);
  SetBlendMode(BLEND_ADD, 160);
  // The scale swings around 1.15 by 0.15 times SinAt / 256 of the clock angle.
  const float scale = 1.15f + 0.15f * SinAt(ClockAngle(f.clock, 3)) / 256.0f;
  DrawImageRotated(x, y - f.d, scale, 0.0, SpriteCell(f.slot, f.cell), 1, 0);
  SetDrawTint(255, 255, 255);
}

// Blinking counters show two frames faint, two solid.
bool IsFaint(const BattleObject& entry, int32_t s) {
  const int32_t invuln = g_InvulnTimer[s];
  // An invulnerability of 4 gives 2, which is even, so it is faint; 6 gives 3, so it is solid.
  // Invulnerability blinks only while g_RoundClock is 0, and any state from the KO burst on is
  // always faint.
  return (invuln > 1 && (invuln / 2) % 2 == 0 && g_RoundClock == 0) ||
         (entry.hitCooldown > 1 && (entry.hitCooldown / 2) % 2 == 0) ||
         entry.state >= STATE_KO_BURST;
}

int32_t BodyImage(const Fighter& f) {
  const bool secondLook = (f.character == 3 || f.character == 5) &&
                          (f.poweredUp || g_ChargeFrames[f.slot] >= CHARGE_REST_MARK);
  return SpriteCell(f.slot, f.cell, secondLook);
}

void DrawBody(const Fighter& f, int32_t x, int32_t y) {
  const int32_t appear = g_AppearCounter[f.slot];
  if (appear >= 1 && appear < APPEAR_FULL) {
    // k falls from 11/12 at appear 1 to 1/12 at appear 11. At appear 1 the box is about 181 pixels
    // wide and 5 tall, narrowing toward the normal 64 by 64; the stretch never uses the second
    // look.
    const float k = static_cast<float>(APPEAR_FULL - appear) / 12.0f;
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    DrawImageStretched(Trunc(fx - 32.0f - 64.0f * k), Trunc(fy - 32.0f + 32.0f * k - f.d),
                       Trunc(fx + 32.0f + 64.0f * k), Trunc(fy + 32.0f - 32.0f * k - f.d),
                       SpriteCell(f.slot, f.cell), 1);
    return;
  }
  DrawImage(x - 32, y - f.d - 32, BodyImage(f), 1);
}

void DrawCharacter0Glows(const Fighter& f, int32_t x, int32_t y) {
  if (f.character != 0) return;
  // Every eighth frame, with more than 160 frames of charge, a full additive copy flashes over the
  // body.
  if (f.clock % 8 == 7 && g_ChargeFrames[f.slot] > 160) {
    SetBlendMode(BLEND_ADD, 255);
    DrawImage(x - 32, y - f.d - 32, BodyImage(f), 1);
  }
  if (!f.poweredUp) return;
  SetDrawTint(255, 192, 0);
  // The sine term plus 64 or 128: a clock % 6 of 0 to 2 adds 64, and 3 to 5 adds 128.
  const float amount = 64.0f * SinAt(ClockAngle(f.clock, 3)) / 256.0f +
                       64.0f * static_cast<float>(1 + (f.clock % 6) / 3);
  SetBlendMode(BLEND_ADD, Trunc(amount));
  DrawImage(x - 32, y - f.d - 32, BodyImage(f), 1);
  SetDrawTint(255, 255, 255);
}

}  // namespace

void DrawPlayerEntry(BattleObject& entry, int32_t d) {
  const int32_t s = entry.slot;
  if (!IsPlayerSlot(s)) return;
  // In story mode a fighter whose entrance has not started is not drawn.
  if (g_StoryMode > 0 && g_AppearCounter[s] == 0) return;
  DrawSlotRing(entry, s, d);
  DrawRecoveryRing(entry, d);
  DrawAura(entry, s);
  // Resets the additive blend left by the rings so the afterimage code starts from plain drawing.
  SetBlendMode(BLEND_NONE, 255);
  entry.y += entry.z;
  Fighter f{entry, s, entry.characterId, g_SceneClock, d, 0, g_PowerUpFrames[s] > 0};
  f.cell = PickAnimCell(entry, 0);
  // The cell picker may have moved the copy (the jitter).
  const int32_t x = Trunc(entry.x);
  const int32_t y = Trunc(entry.y);
  DrawAfterimages(f);
  DrawPowerUpPulse(f, x, y);
  DrawLowLifePulse(f, x, y);
  // Only the body is faded; the afterimages and pulses above are drawn at full strength.
  if (IsFaint(entry, s)) {
    SetBlendMode(BLEND_ALPHA, 64);
  } else {
    SetBlendMode(BLEND_NONE, 255);
  }
  DrawBody(f, x, y);
  // Clears a hit tint PickAnimCell may have set, so the glows are not tinted by it.
  SetDrawTint(255, 255, 255);
  DrawCharacter0Glows(f, x, y);
}

void DrawFamiliarEntry(BattleObject& entry, int32_t d) {
  const int32_t s = entry.slot;
  if (!IsPlayerSlot(s)) return;
  // In story mode the familiar shows only while the story phase is 0 or below.
  if (g_StoryMode > 0 && g_StoryPhase > 0) return;
  const int32_t x = Trunc(entry.x);
  const int32_t y = Trunc(entry.y) - d;
  SetSmoothScaling(1);
  if (g_PowerUpFrames[s] > 0) {
    // (2 * angle) % 128 is even and from 0 to 126, so the table index stays from 128 to 254.
    const int32_t swell = 128 + (2 * WrapAngle(g_SceneClock)) % 128;
    SetBlendMode(BLEND_ADD, Trunc(g_SinTable[swell] / 256.0f * 148.0f + 96.0f));
    // A powered-up familiar shows the owner's own sprite cell, picked from the owner record with
    // flag 1.
    const int32_t cell = PickAnimCell(g_Players[s], 1);
    DrawImageRotated(x, y, 1.0, 0.0, SpriteCell(s, cell), 1, 0);
  } else {
    SetBlendMode(BLEND_ADD, 104);
    // Otherwise a fixed double-size shot picture at additive 104.
    DrawImageRotated(x, y, 2.0, 0.0, SheetCell(SHEET_SHOT07, 0), 1, 0);
  }
  SetSmoothScaling(0);
  // The owner's cell picker may have set a hit tint; the shots, effects and
  // overlays drawn after the familiar must not turn red with it.
  SetDrawTint(255, 255, 255);
}
