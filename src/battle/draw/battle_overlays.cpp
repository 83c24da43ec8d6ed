/*
 * Draws the overlays laid over the arena after the draw list: knock-out bursts, spell-card and
 * power-up declarations with each slot's panel, the freeze screens with the cut-in, and the screen
 * flash. Most public routines read the live player records and global timers, walk the slots in
 * play and hand one player to a helper. The helpers set the blend mode before every picture, so no
 * draw depends on what an earlier one left behind. Declarations and panels are timed by
 * g_FreezeTimer over the range 60 to 0, and the cut-in by g_CutInTimer. DrawScreenFlash steps
 * g_FlashTimer one frame toward zero per call.
 */
#include "battle/draw/battle_overlays.h"

#include "battle/battle_driver.h"
#include "battle/draw/battle_sheets.h"
#include "battle/draw/draw_helpers.h"
#include "battle/draw/sprite_cells.h"
#include "battle/spell_cards.h"
#include "core/battle_objects.h"
#include "core/digits.h"
#include "core/loop_state.h"
#include "core/selection_state.h"
#include "platform/kit.h"

namespace {

constexpr int32_t BURST_VISIBLE_FROM = 72;  // the burst shows for timers 119..73
constexpr int32_t PORTRAIT_CHARACTERS = 12;
constexpr int32_t NAME_PLATES = 4;
constexpr int32_t CUT_IN_LETTERS = 7;

// The portrait cell a declaration shows, by character id: the spell-card
// row, then the power-up row.
constexpr int32_t SPELL_PORTRAIT_CELL[2][PORTRAIT_CHARACTERS] = {
    {1, 3, 0, 0, 2, 2, 0, 0, 0, 0, 0, 0},
    {1, 6, 9, 8, 3, 6, 0, 0, 0, 0, 0, 0},
};

void DrawAt(int32_t x, int32_t y, float scale, double radians, int32_t image) {
  DrawImageRotated(x, y, scale, radians, image, 1, 0);
}

void FullScreenBox(int32_t r, int32_t g, int32_t b) {
  DrawRectangle(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, PackScreenColor(r, g, b), 1);
}

// --- Knock-out bursts ---------------------------------------------------------------------

void DrawKoBurst(const BattleObject& player, int32_t s, int32_t d) {
  const int32_t t = player.timer;
  // 0.0208333340 is 1/48, so the additive amount fades with the timer: t=119 gives 255*47/48,
  // truncated to 249, and t=73 gives 5.
  const int32_t amount = Amount(255.0f * F(t - BURST_VISIBLE_FROM) * 0.0208333340f);
  SetBlendMode(BLEND_ADD, amount);
  // The halo grows as the timer falls: scale (121-t)*0.1 is 0.2 at t=119 and 4.8 at t=73.
  DrawAt(Trunc(player.x), Trunc(player.y) - d + 8, F(121 - t) * 0.1f, 0.0,
         SheetCell(SHEET_EF03, 0));
  // All particles share one cell, which advances every 4 timer frames, and one scale, which
  // shrinks by 0.01 per frame.
  const int32_t cell = SheetCell(SHEET_EF10, (KO_BURST_FRAMES - t) / 4);
  const float scale = 1.0f - F(KO_BURST_FRAMES - t) * 0.01f;
  for (int32_t k = 0; k < KO_PARTICLES; ++k) {
    SetBlendMode(BLEND_ADD, amount);
    DrawAt(Trunc(g_KoParticleX[s][k]), Trunc(g_KoParticleY[s][k]) - d + 8, scale, 0.0, cell);
  }
}

// --- Spell declarations and panels ---------------------------------------------------------

struct SpellSlot {
  const BattleObject& player;
  int32_t slot;
  // row is s/2 and even is s%2==0, so slots 0 and 1 take the top row and slots 2 and 3 the bottom;
  // even slots sit on the left.
  int32_t row;
  bool even;
  bool poweredUp;
};

bool IsDeclaring(const BattleObject& player) {
  return player.timer == SPELL_CARD_START_TIMER || player.timer == POWER_UP_START_TIMER;
}

int32_t PortraitCell(const SpellSlot& s) {
  const int32_t id = s.player.characterId;
  // An id outside the table shows the first portrait.
  if (id < 0 || id >= PORTRAIT_CHARACTERS) return 0;
  return SPELL_PORTRAIT_CELL[s.poweredUp ? 1 : 0][id];
}

void DrawDeclarationRing(const SpellSlot& s, int32_t freeze) {
  const int32_t x = Trunc(s.player.x);
  const int32_t y = Trunc(s.player.y + 5.0f);
  // Four angle steps a frame, so the ring turns once every 64 frames of the frame counter.
  const double turn = Radians(ClockAngle(g_FrameCounter, 4));
  const int32_t ring = SheetCell(SHEET_EF06, 0);
  // The ring has three phases: it grows from 0.1 at freeze 60 to 1.05 at 41, then swells slowly to
  // 1.129 at 11. After that a copy grows from 1.13 to 2.63 and fades out, over a fixed ring at
  // 1.13.
  if (freeze > 40) {
    SetBlendMode(BLEND_ADD, 192);
    DrawAt(x, y, F(60 - freeze) * 0.05f + 0.1f, turn, ring);
  } else if (freeze > 10) {
    SetBlendMode(BLEND_ADD, 192);
    DrawAt(x, y, F(40 - freeze) * 0.001f + 1.1f, turn, ring);
  } else {
    SetBlendMode(BLEND_ADD, Amount(F(freeze) * 0.1f * 192.0f));
    DrawAt(x, y, F(10 - freeze) * 0.15f + 1.13f, turn, ring);
    SetBlendMode(BLEND_ADD, 160);
    DrawAt(x, y, 1.13f, turn, ring);
  }
}

// The portrait slides in from the slot's side, stands, then swells as it
// fades.
void DrawDeclarationPortrait(const SpellSlot& s, int32_t freeze) {
  const int32_t image = g_PlayerArt[s.slot][PLAYER_ART_PORTRAITS + PortraitCell(s)];
  const int32_t standX = s.even ? 237 - freeze : freeze + 403;
  if (freeze > 40) {
    SetBlendMode(BLEND_ALPHA, Amount(F(60 - freeze) * 0.05f * 192.0f));
    // The portrait slides in over freeze 60 to 41. An even slot moves from x -203 to 177 and an
    // odd slot from 843 to 463, while alpha rises from 0 toward 192.
    DrawAt(s.even ? 997 - 20 * freeze : 20 * freeze - 357, 240, 1.0f, 0.0, image);
  } else if (freeze > 10) {
    SetBlendMode(BLEND_ALPHA, 192);
    DrawAt(standX, 240, 1.0f, 0.0, image);
  } else {
    SetBlendMode(BLEND_ALPHA, Amount(F(freeze) * 0.1f * 192.0f));
    DrawAt(standX, 240, F(10 - freeze) * 0.1f + 1.0f, 0.0, image);
  }
}

void DrawDeclaration(const SpellSlot& s, int32_t freeze) {
  // The full-screen backdrop fades with the freeze, from 255 at freeze 60 to nothing as it nears
  // 0.
  if (freeze > 0) {
    SetBlendMode(BLEND_ADD, Amount(F(freeze) * 0.0166666675f * 255.0f));
    DrawAt(320, 240, F(60 - freeze) * 0.01f + 1.0f, 0.0,
           SheetCell(s.poweredUp ? SHEET_EF18 : SHEET_EF12, 0));
  }
  SetBlendMode(BLEND_ADD, 255);
  // The drawing order puts the portrait over the ring and the ring over this flare. The flare's
  // scale grows from 0.1 at freeze 60 to 12.1 at 0.
  DrawAt(Trunc(s.player.x), Trunc(s.player.y), F(60 - freeze) * 0.2f + 0.1f, 0.0,
         SheetCell(SHEET_EF05, 0));
  DrawDeclarationRing(s, freeze);
  DrawDeclarationPortrait(s, freeze);
}

int32_t NamePlate(const SpellSlot& s) {
  const int32_t variant = g_SpellVariant[s.slot];
  // A variant outside the plate sheet names no plate.
  if (variant < 0 || variant >= NAME_PLATES) return -1;
  return g_PlayerArt[s.slot][PLAYER_ART_NAME_PLATE + variant];
}

void DrawSpellPanel(const SpellSlot& s, bool declaring, int32_t freeze) {
  const int32_t side = s.even ? 0 : 360;
  const bool flying = declaring && freeze > 30;
  if (flying) {
    // 0.0666666701 is 1/15: alpha rises from 0 at freeze 60 to full at 45 and stays full down to
    // 31.
    const float amount = freeze > 45 ? F(60 - freeze) * 0.0666666701f * 255.0f : 255.0f;
    SetBlendMode(BLEND_ALPHA, Amount(amount));
  } else {
    SetBlendMode(BLEND_NONE, 255);
  }
  DrawImage(54 + side, 28 + 391 * s.row, SheetCell(SHEET_FONT02S, 0), 1);
  DrawImage(84 + side, 44 + 375 * s.row, SheetCell(SHEET_FONT01S, 0), 1);
  DrawNumber(192 + side, 44 + 375 * s.row, g_SpellBar[s.slot], true);
  if (flying) {
    const int32_t x = s.even ? 20 * freeze - 408 : 1112 - 20 * freeze;
    // The plate shrinks from scale 7 at freeze 60 to 1.2 at 31. An even slot's plate moves from x
    // 792 toward 212, an odd slot's from -88 toward 492.
    DrawAt(x, 36 + 404 * s.row, F(freeze - 30) * 0.2f + 1.0f, 0.0, NamePlate(s));
  } else {
    DrawImage(s.even ? 64 : 384, 28 + 404 * s.row, NamePlate(s), 1);
  }
}

// --- Freeze screens and the cut-in ---------------------------------------------------------

// Character 5's stopped-time screen: the fighter alone on black, with the
// ticking of the clock it stopped.
void DrawStoppedTime(int32_t s, int32_t freeze) {
  SetBlendMode(BLEND_NONE, 255);
  FullScreenBox(0, 0, 0);
  DrawAt(320, 230, 1.0f, 0.0, SpriteCell(s, 337));
  DrawAt(320, 265, 1.0f, 0.0, SheetCell(SHEET_FONT13, 0));
  // The ticks play when 240-freeze is a multiple of 32 within 81..220, which is at freeze 208,
  // 176, 144 and 112.
  if (freeze == 64) PlaySoundEffect(SE_E5);
  if (freeze >= 81 && freeze <= 220 && (240 - freeze) % 32 == 0) {
    PlaySoundEffect(SE_E1 + RandomInt(3));
  }
}

// The first spell card in slot order that shows a screen during its freeze.
bool DrawSpellFreezeScreen(int32_t freeze) {
  // The first match returns, so a later slot's screen never covers an earlier one; the caller
  // ignores the result.
  for (int32_t s = 0; s < PlayersInPlay(); ++s) {
    const BattleObject& p = g_Players[s];
    if (p.state != STATE_SPELL_CARD) continue;
    if (p.characterId == 3 && g_SpellVariant[s] == 1 && p.timer == 239) {
      // Only the red channel of the picture stays.
      SetBlendMode(BLEND_MULTIPLY, 255);
      FullScreenBox(255, 0, 0);
      return true;
    }
    if (p.characterId == 5 && p.timer == 123 && g_SpellVariant[s] == 1 && p.noMoveFlag == 1) {
      DrawStoppedTime(s, freeze);
      return true;
    }
  }
  return false;
}

void DrawSilhouette(const BattleObject& player, int32_t cell, int32_t d) {
  DrawImage(Trunc(player.x) - 32, Trunc(player.y) - d - 32, SpriteCell(player.slot, cell), 1);
}

// Letter i zooms in from 2.75 as it fades in over 8 frames from its start
// time, then stands.
void DrawCutInLetter(int32_t i, int32_t t, int32_t d) {
  // Letters start 24 frames apart, letter 0 at 252 and letter 6 at 108; at start+8 and above a
  // letter is not shown.
  const int32_t start = 252 - 24 * i;
  if (t >= start + 8) return;
  const int32_t x = i < 4 ? 520 : 120;
  const int32_t y = i < 4 ? 64 + 80 * i - d : 80 * i - 96 - d;
  const int32_t image = SheetCell(SHEET_FONT10, i);
  if (t >= start) {
    // As t falls from start+7 to start, alpha rises from 0 to 223 and the scale falls from 2.75 to
    // 1.
    SetBlendMode(BLEND_ALPHA, Amount(F(start - t + 7) * 0.125f * 255.0f));
    DrawAt(x, y, 1.0f + F(t - start) * 0.25f, 0.0, image);
  } else {
    SetBlendMode(BLEND_NONE, 255);
    DrawAt(x, y, 1.0f, 0.0, image);
  }
}

void DrawCutIn(int32_t d) {
  const int32_t t = g_CutInTimer;
  // Slots from outside the pools have no fighters to show.
  if (!IsPlayerSlot(g_CutInAttacker) || !IsPlayerSlot(g_CutInVictim)) return;
  SetBlendMode(BLEND_MULTIPLY, 255);
  FullScreenBox(255, 0, 0);
  SetBlendMode(BLEND_ALPHA, 192);
  FullScreenBox(255, 0, 0);
  BattleObject& attacker = g_Players[g_CutInAttacker];
  BattleObject& victim = g_Players[g_CutInVictim];
  // The cells are picked before the black tint, which the picking may set.
  const int32_t attackerCell = PickAnimCell(attacker, 0);
  const int32_t victimCell = PickAnimCell(victim, 0);
  SetDrawTint(0, 0, 0);
  // With the tint black, both fighters draw as silhouettes; the white tint is restored before the
  // letters.
  SetBlendMode(BLEND_NONE, 255);
  DrawSilhouette(attacker, attackerCell, d);
  DrawSilhouette(victim, victimCell, d);
  SetDrawTint(255, 255, 255);
  for (int32_t i = 0; i < CUT_IN_LETTERS; ++i) DrawCutInLetter(i, t, d);
  if (t < 48) {
    // 0.0212765951 is 1/47: the white veil is clear at t=47 and reaches 255 at t=0.
    SetBlendMode(BLEND_ALPHA, Amount(F(47 - t) * 0.0212765951f * 255.0f));
    FullScreenBox(255, 255, 255);
  }
}

}  // namespace

void DrawKoBursts(int32_t d) {
  for (int32_t s = 0; s < PlayersInPlay(); ++s) {
    const BattleObject& p = g_Players[s];
    if (p.state == STATE_KO_BURST && p.timer > BURST_VISIBLE_FROM && p.timer < KO_BURST_FRAMES) {
      DrawKoBurst(p, s, d);
    }
  }
}

void DrawSpellDeclarations(int32_t) {
  // Smooth scaling is for the zoomed portraits and plates; DrawScreenFlash turns it off later in
  // the frame.
  SetSmoothScaling(1);
  const int32_t freeze = g_FreezeTimer;
  for (int32_t s = 0; s < PlayersInPlay(); ++s) {
    const BattleObject& p = g_Players[s];
    const int32_t pu = g_PowerUpFrames[s];
    if (p.state != STATE_SPELL_CARD && pu == 0) continue;
    const SpellSlot slot{p, s, s / 2, s % 2 == 0, pu > 0};
    const bool declaring = IsDeclaring(p);
    if (declaring) DrawDeclaration(slot, freeze);
    DrawSpellPanel(slot, declaring, freeze);
  }
}

void DrawFreezeScreens(int32_t d) {
  const int32_t freeze = g_FreezeTimer;
  if (freeze <= 0) return;
  DrawSpellFreezeScreen(freeze);
  if (g_CutInTimer > 0) DrawCutIn(d);
}

void DrawScreenFlash(int32_t) {
  SetSmoothScaling(0);
  // A positive timer gives a white additive flash fading as timer/length. With length 10, timer 10
  // gives 255 and timer 5 gives 127.
  const int32_t timer = g_FlashTimer;
  const int32_t length = g_FlashLength;
  if (timer > 0) {
    // A flash started without a length shows at full strength instead of
    // dividing by zero.
    const float share = length != 0 ? F(timer) / F(length) : 1.0f;
    SetBlendMode(BLEND_ADD, Amount(share * 255.0f));
    FullScreenBox(255, 255, 255);
    g_FlashTimer = timer - 1;
  } else if (timer < 0) {
    // A negative timer gives a black veil. With a negative length the ratio is positive, so timer
    // -5 of length -10 gives 127; any other length gives full black.
    SetBlendMode(BLEND_ALPHA, length < 0 ? Amount(F(timer) / F(length) * 255.0f) : 255);
    FullScreenBox(0, 0, 0);
    g_FlashTimer = timer + 1;
  }
}
