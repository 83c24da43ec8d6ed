/*
 * Draws one effect entry per call: DrawEffectEntry packs the entry's timer, heading, the shake d
 * and the scene clock into an EffectPainter, switches smooth scaling on, and lets DrawKind route
 * the entry's characterId to an owner-anchored, circle, beam, cross, band or plain drawing. Every
 * drawing sets its own blend mode before drawing, so no blend state is carried between kinds. Many
 * kinds fade and grow from the painter's life L. Kinds tied to a player look up the owner through
 * a slot held in the entry's slot, gauge or z field, and draw nothing when that slot names no
 * player. DrawForegroundEffects draws the kind-71 records as rotated bands, and both paths share
 * DrawRotatedQuad.
 */
#include "battle/draw/effect_drawing.h"

#include "battle/draw/battle_sheets.h"
#include "battle/draw/draw_helpers.h"
#include "battle/draw/draw_list.h"
#include "core/loop_state.h"
#include "platform/kit.h"

namespace {

// Added to the y of the draw call for kinds 20 and 22; DEEP_WORLD_LIFT is used instead for kind
// 19.
constexpr int32_t WORLD_LIFT = 2000;
constexpr int32_t DEEP_WORLD_LIFT = 2010;

// One effect entry being drawn: its life L, angle a, the shake d and the
// scene clock c.
struct EffectPainter {
  // Held by reference, so a painter must not outlive the entry it was built from.
  const BattleObject& e;
  // Taken from the entry's timer. The formulas below treat it as the life that remains: kind 0's
  // amount is L*0.0625*255, which is 255 at L 16 and 0 at L 0.
  int32_t L;
  int32_t a;
  int32_t d;
  int32_t c;

  float Life() const { return static_cast<float>(L); }
  // The default centre.
  int32_t X() const { return Trunc(e.x); }
  // Only y takes the shake; x is the entry's own.
  int32_t Y() const { return Trunc(e.y) - d; }
  // Rotations: the picture's x axis turned to the angle, or the other way.
  double Turned() const { return Radians(256 - a); }

  void Draw(int32_t x, int32_t y, float scale, double radians, int32_t image) const {
    DrawImageRotated(x, y, scale, radians, image, 1, 0);
  }
  void DrawHere(float scale, double radians, int32_t image) const {
    Draw(X(), Y(), scale, radians, image);
  }
};

// The owner player of the kinds that follow one; none for a slot that names
// no player.
const BattleObject* Owner(int32_t slot) {
  // Callers return or break on nullptr, so an effect whose owner slot is not a player is skipped.
  return IsPlayerSlot(slot) ? &g_Players[slot] : nullptr;
}

// C++ % keeps the sign of the dividend, so -5 % 12 is -5; adding m gives 7. This keeps phases and
// sheet cells in 0..m-1 when the clock or a count is negative.
int32_t NonNegativeMod(int32_t value, int32_t m) {
  const int32_t r = value % m;
  return r < 0 ? r + m : r;
}

// An additive picture at the default centre.
void Glow(const EffectPainter& p, int32_t sheet, int32_t cell, float amount, float scale,
          double radians) {
  // The blend is set on every call because the previous kind may have left any mode.
  SetBlendMode(BLEND_ADD, Amount(amount));
  p.DrawHere(scale, radians, SheetCell(sheet, cell));
}

void Fade(const EffectPainter& p, int32_t sheet, float amount, float scale, double radians) {
  SetBlendMode(BLEND_ALPHA, Amount(amount));
  p.DrawHere(scale, radians, SheetCell(sheet, 0));
}

// Plots a single pixel at the default centre, so no scale or turn applies.
void Pixel(const EffectPainter& p, float amount, int32_t r, int32_t g, int32_t b) {
  SetBlendMode(BLEND_ADD, Amount(amount));
  PlotPixel(p.X(), p.Y(), PackScreenColor(r, g, b));
}

// Kind 19: three pictures beneath the owner's spot, growing as its state
// timer falls, two turning one way and one the other.
void DrawDeepCircle(const EffectPainter& p) {
  const BattleObject* owner = Owner(p.e.slot);
  if (owner == nullptr) return;
  // t grows as the owner's timer falls: at timer 380 it is 0 and the back picture's scale is 0.82;
  // at timer 280 it is 100 and the scale is 1.72.
  const float t = F(380 - owner->timer);
  const int32_t y = p.Y() + DEEP_WORLD_LIFT;
  // Subtracting the clock angle makes this turn run opposite to the middle picture, which uses the
  // clock angle directly.
  const double back = Radians(99999 - ClockAngle(p.c, 2));
  SetBlendMode(BLEND_ALPHA, 255);
  p.Draw(p.X(), y, t * 0.009f + 0.82f, back, SheetCell(SHEET_SHOT25, 0));
  SetBlendMode(BLEND_ALPHA, 96);
  p.Draw(p.X(), y, t * 0.012f + 0.85f, Radians(ClockAngle(p.c, 2)), SheetCell(SHEET_EF22, 0));
  p.Draw(p.X(), y, t * 0.012f + 0.85f, back, SheetCell(SHEET_EF22, 0));
}

void DrawShallowCircle(const EffectPainter& p) {
  const BattleObject* owner = Owner(p.e.slot);
  if (owner == nullptr) return;
  const float t = F(380 - owner->timer);
  // Holds 160 while L > 8. Below that the amount is L*12+64, so it still reads 160 at L 8 and
  // falls to 64 at L 0.
  SetBlendMode(BLEND_ADD, p.L > 8 ? 160 : Amount(p.Life() * 0.125f * 96.0f + 64.0f));
  // 0.0416666679 is about 1/24, so the size factor runs from 0 at L 24 to 1 at L 0; at L 12 the
  // circle is half its scale.
  const float scale = (t * 0.009f + 0.82f) * F(24 - p.L) * 0.0416666679f;
  p.Draw(p.X(), p.Y() + WORLD_LIFT, scale, Radians(99999 - ClockAngle(p.c, 2)),
         SheetCell(SHEET_SHOT25, 0));
}

// 328 px ahead of the owner along the effect's angle, from where the owner
// stands now.
bool BeamPoint(const EffectPainter& p, int32_t& x, int32_t& y) {
  // The owner slot is stored, truncated, in the entry's gauge field.
  const BattleObject* owner = Owner(TruncToInt(p.e.gauge));
  if (owner == nullptr) return false;
  x = Trunc(owner->x + 328.0f * CosAt(p.a) / 256.0f);
  // CosAt and SinAt are taken as 256ths; y drops 6 px before the shake is subtracted.
  y = Trunc(owner->y + 328.0f * SinAt(p.a) / 256.0f + 6.0f) - p.d;
  return true;
}

// Kind 34: two phases of the beam cross-fading in a 12-tick cycle, then
// fading out together; nothing for its last 19 lives.
void DrawBeam(const EffectPainter& p) {
  int32_t x = 0;
  int32_t y = 0;
  // The position is computed only when L is 20 or more.
  if (p.L < 20 || !BeamPoint(p, x, y)) return;
  // 0.0909090936 is about 1/11, so with phase in 0..11 the two amounts phase*255/11 and
  // (11-phase)*255/11 always add to 255. At phase 0 the first is 0 and the second is 255.
  const int32_t phase = NonNegativeMod(p.c, 12);
  // Used only while L is 20..40: at L 40 it is 20*0.05*128 = 128, and at L 20 it is 0.
  const float fading = F(p.L - 20) * 0.05f * 128.0f;
  SetBlendMode(BLEND_ADD, Amount(p.L > 40 ? F(phase) * 0.0909090936f * 255.0f : fading));
  p.Draw(x, y, 2.0f, p.Turned(), SheetCell(SHEET_SHOT41, NonNegativeMod(p.c / 2, 6)));
  SetBlendMode(BLEND_ADD, Amount(p.L > 40 ? F(11 - phase) * 0.0909090936f * 255.0f : fading));
  // (c+2)/2 is c/2+1, so the second picture shows the cell one after the first, mod 6.
  p.Draw(x, y, 2.0f, p.Turned(), SheetCell(SHEET_SHOT41, NonNegativeMod((p.c + 2) / 2, 6)));
}

void DrawBurstBeam(const EffectPainter& p) {
  int32_t x = 0;
  int32_t y = 0;
  if (!BeamPoint(p, x, y)) return;
  // While L > 10 the amount pulses from 160 to 192 (phase 11 gives 160+32). After that it is L*16,
  // which meets 160 at L 10 and reaches 0 at L 0.
  const float amount = p.L > 10 ? F(NonNegativeMod(p.c, 12)) * 0.0909090936f * 32.0f + 160.0f
                                : p.Life() * 0.1f * 160.0f;
  SetBlendMode(BLEND_ADD, Amount(amount));
  // The two cells alternate every 4 clock ticks.
  p.Draw(x, y, 2.0f, p.Turned(), SheetCell(SHEET_SHOT30, NonNegativeMod(p.c / 4, 2)));
}

// Kind 43: two pictures 32 steps apart under four fading copies, then
// turning apart while they fade.
void DrawCross(const EffectPainter& p) {
  const int32_t image = SheetCell(SHEET_SHOT16, 0);
  const int32_t a = p.a;
  // The first phase runs from L 80 down to 49: at full strength, plus two growing copies of each
  // picture.
  if (p.L > 48) {
    SetBlendMode(BLEND_ADD, 255);
    p.DrawHere(1.0f, Radians(a), image);
    p.DrawHere(1.0f, Radians(a + 32), image);
    // At L 80 this is 32*0.03125*96 = 96; it reaches 0 at L 48.
    SetBlendMode(BLEND_ADD, Amount(F(p.L - 48) * 0.03125f * 96.0f));
    // At L 80 both copies are at scale 1; at L 49, near is 1.465 and far is 1.93.
    const float near = F(80 - p.L) * 0.015f + 1.0f;
    const float far = F(80 - p.L) * 0.03f + 1.0f;
    p.DrawHere(near, Radians(a), image);
    p.DrawHere(near, Radians(a + 32), image);
    p.DrawHere(far, Radians(a), image);
    p.DrawHere(far, Radians(a + 32), image);
    return;
  }
  // 0.0208333340 is about 1/48, so the fade starts at 255 when L is 48.
  SetBlendMode(BLEND_ADD, Amount(p.Life() * 0.0208333340f * 255.0f));
  const float scale = F(48 - p.L) * 0.02f + 1.0f;
  // At L 48 the two angles are a and a+6*48-256 = a+32, the same pair the first phase drew. As L
  // falls the first angle rises and the second drops, 6 steps per life each.
  p.DrawHere(scale, Radians(a + 6 * (48 - p.L)), image);
  p.DrawHere(scale, Radians(a + 6 * p.L - 256), image);
}

// Kind 48: a 1200 px band from the emitter along its angle, a line at first,
// 24 px wide while it fires.
void DrawEmitterBand(const EffectPainter& p) {
  const int32_t L = p.L;
  // The band is 1 px while L > 260, then widens: L 250 gives 10*0.05*24 = 12 px. It is 24 px from
  // L 240 down.
  const float thickness = L > 260 ? 1.0f : L > 240 ? F(260 - L) * 0.05f * 24.0f : 24.0f;
  // Full strength until the last 20 lives, then a linear fade to 0.
  SetBlendMode(BLEND_ADD, L > 20 ? 255 : Amount(p.Life() * 0.05f * 255.0f));
  // The centre is 600 px along the angle, half the 1200 px length, so the band starts at the
  // emitter.
  const float cx = p.e.x + 600.0f * CosAt(p.a) / 256.0f;
  const float cy = p.e.y + 600.0f * SinAt(p.a) / 256.0f - F(p.d);
  DrawRotatedQuad(cx, cy, 1200.0f, thickness, p.a, SheetCell(SHEET_SHOT46, 0));
}

// Kinds 12, 17, 18, 21, 26 and 27 are drawn where their owner stands now.
void DrawOnOwner(const EffectPainter& p, int32_t kind) {
  // The owner slot is kept, truncated, in the entry's z field; kinds 18, 26 and 27 also use it for
  // InPowerUp and SpriteCell.
  const int32_t s = TruncToInt(p.e.z);
  const BattleObject* owner = Owner(s);
  if (owner == nullptr) return;
  const int32_t ox = Trunc(owner->x);
  const int32_t oy = Trunc(owner->y) - p.d;
  // grown is 0 at L 25 and reaches 1.0 at L 0.
  const float grown = F(25 - p.L) * 0.04f;
  switch (kind) {
    case 12:
      SetBlendMode(BLEND_ADD, Amount(F(24 - p.L) * 0.0416666679f * 64.0f));
      p.Draw(ox, oy + 4, p.Life() * 0.05f, 0.0, SheetCell(SHEET_EF20, 0));
      break;
    case 17:
      SetBlendMode(BLEND_ALPHA, Amount(grown * 192.0f));
      p.Draw(ox, oy, grown * 0.5f, 0.0, SheetCell(SHEET_SHOT25, 0));
      break;
    case 18:
      SetBlendMode(BLEND_ALPHA, Amount(grown * 192.0f));
      p.Draw(ox, oy, grown * (InPowerUp(s) ? 1.4f : 0.75f), 0.0, SheetCell(SHEET_SHOT25, 0));
      break;
    case 21: {
      const int32_t L = p.L;
      // Fades in over L 80..72 (L 76 gives 96), holds 192 down to L 17, then fades out: L 8 gives
      // 96.
      const float amount = L > 72   ? F(80 - L) * 0.125f * 192.0f
                           : L > 16 ? 192.0f
                                    : p.Life() * 0.0625f * 192.0f;
      SetBlendMode(BLEND_ALPHA, Amount(amount));
      // The y offset moves from -48 at L 80 to -8 at L 0, half a pixel per life.
      const int32_t y = Trunc(owner->y) + (80 - L) / 2 - p.d - 48;
      p.Draw(ox, y, 1.0f, 0.0, SheetCell(SHEET_EF24, NonNegativeMod(p.c / 4, 4)));
      break;
    }
    case 26:
    case 27: {
      // Each 32-step span of the angle picks a pair of cells. Kind 26 counts up as L falls, kind
      // 27 counts down: with a 64 and L 4, kind 26 gives 4+1-2 = 3 and kind 27 gives 4+2 = 6.
      const int32_t cell = kind == 26 ? 2 * (p.a / 32) + 1 - p.L / 2 : 2 * (p.a / 32) + p.L / 2;
      SetBlendMode(BLEND_ADD, 255);
      p.Draw(ox, oy, 1.0f, 0.0, SpriteCell(s, cell, true));
      break;
    }
    default:
      break;
  }
}

void DrawPlainKind(const EffectPainter& p, int32_t kind) {
  const float L = p.Life();
  const int32_t l = p.L;
  // Most kinds fade as L*k*255, full at L = 1/k, and grow as (n-l)*s+base. Kind 0 goes from amount
  // 255 and scale 0.2 at L 16 to 0 and 2.6 at L 0.
  switch (kind) {
    case 0:
      Glow(p, SHEET_EF02, 0, L * 0.0625f * 255.0f, F(16 - l) * 0.15f + 0.2f, 0.0);
      break;
    case 1:
      Glow(p, SHEET_EF03, 0, L * 0.0625f * 255.0f, F(16 - l) * 0.15f + 0.2f, 0.0);
      break;
    case 2:
      Glow(p, SHEET_EF01, 0, l > 8 ? 255.0f : L * 0.125f * 255.0f, F(12 - l) * 0.08f + 0.2f,
           p.Turned());
      break;
    case 3:
      // The cell is 25-l, so it advances as l falls; l 25 gives cell 0.
      Glow(p, SHEET_HIT, 25 - l, L * 0.04f * 255.0f, 1.0f, 0.0);
      break;
    case 4:
      Glow(p, SHEET_EF09, 16 - l, L * 0.0625f * 255.0f, F(16 - l) * 0.06f + 0.5f, p.Turned());
      break;
    case 5:
      Pixel(p, 255.0f, 255, 255, 255);
      break;
    case 6: {
      const int32_t image = SheetCell(SHEET_EF11, 0);
      SetBlendMode(BLEND_ADD, Amount(L * 0.0833333358f * 255.0f));
      p.DrawHere(F(13 - l) * 0.2f, 0.0, image);
      p.DrawHere(F(12 - l) * 0.23f + 0.2f, 0.0, image);
      p.DrawHere(F(12 - l) * 0.5f + 0.2f, 0.0, image);
      break;
    }
    case 7:
    case 8: {
      SetBlendMode(BLEND_ADD, 255);
      // The thickness is 9*l. At l 10, kind 7 draws a 376 x 90 quad and kind 8 an 836 x 90 one.
      const float length = kind == 7 ? F(576 - 20 * l) : F(1136 - 30 * l);
      DrawRotatedQuad(p.e.x, p.e.y - F(p.d), length, F(9 * l), p.a, SheetCell(SHEET_EF14, 0));
      break;
    }
    case 9:
      Glow(p, SHEET_EF17, 0, L * 0.0625f * 160.0f, F(16 - l) * 0.15f + 0.4f, 0.0);
      break;
    case 10: {
      const int32_t image = SheetCell(SHEET_EF20, 0);
      const float fading = L * 0.0833333358f;
      SetBlendMode(BLEND_ADD, l > 12 ? 255 : Amount(fading * 255.0f));
      p.DrawHere(F(24 - l) * 0.05f + 0.5f, 0.0, image);
      SetBlendMode(BLEND_ADD, l > 12 ? 96 : Amount(fading * 96.0f));
      p.DrawHere(F(24 - l) * 0.065f + 0.52f, 0.0, image);
      break;
    }
    case 11:
      // This shrinks as it fades: scale 0.8 at l 16, 0 at l 0.
      Glow(p, SHEET_SHOT18, 0, L * 0.0625f * 160.0f, 0.8f - F(16 - l) * 0.05f, p.Turned());
      break;
    case 13:
      Pixel(p, l > 8 ? 255.0f : L * 0.125f * 255.0f, 255, 224, 0);
      break;
    case 14: {
      // The slot in z picks a larger start size while that slot is powered up.
      const float base = InPowerUp(TruncToInt(p.e.z)) ? 1.4f : 0.75f;
      Fade(p, SHEET_SHOT25, L * 0.0416666679f * 192.0f, F(24 - l) * 0.05f + base, 0.0);
      break;
    }
    case 15:
      Fade(p, SHEET_SHOT25, L * 0.0416666679f * 192.0f, F(24 - l) * 0.05f + 0.5f, 0.0);
      break;
    case 16:
      Fade(p, SHEET_EF22, L * 0.0416666679f * 192.0f, F(24 - l) * 0.05f + 1.0f, p.Turned());
      break;
    case 22:
      SetBlendMode(BLEND_ALPHA, Amount(L * 0.0416666679f * 192.0f));
      // Same numbers as kind 16, but drawn lifted by WORLD_LIFT.
      p.Draw(p.X(), p.Y() + WORLD_LIFT, F(24 - l) * 0.05f + 1.0f, p.Turned(),
             SheetCell(SHEET_EF22, 0));
      break;
    case 23:
      Glow(p, SHEET_EF25, 0, L * 0.0833333358f * 255.0f, F(12 - l) * 0.2f + 1.0f, p.Turned());
      break;
    case 24:
      Glow(p, SHEET_SHOT28, 0, L * 0.0625f * 255.0f, F(16 - l) * 0.1f + 0.5f, 0.0);
      break;
    case 25:
      Glow(p, SHEET_SHOT28, 0, L * 0.05f * 255.0f, F(20 - l) * 0.125f + 0.75f, 0.0);
      break;
    case 28:
      Glow(p, SHEET_EF27, 16 - l, L * 0.0625f * 255.0f, F(16 - l) * 0.06f + 0.5f, p.Turned());
      break;
    case 31:
      Glow(p, SHEET_SHOT07, 0, L * 0.0625f * 255.0f, F(16 - l) * 0.1f + 1.0f, 0.0);
      break;
    case 32:
      Glow(p, SHEET_SHOT07, 0, L * 0.0416666679f * 255.0f, F(24 - l) * 0.1f + 1.0f, 0.0);
      break;
    case 33:
      Glow(p, SHEET_EF04, 0, L * 0.125f * 255.0f, F(8 - l) * 0.25f + 0.6f, p.Turned());
      break;
    case 35:
      Glow(p, SHEET_SHOT42, 0, L * 0.125f * 255.0f, F(8 - l) * 0.25f + 0.6f, p.Turned());
      break;
    case 36:
    case 46: {
      // The same life gives kind 36 three times kind 46's scale.
      const float scale = L * (kind == 36 ? 0.12f : 0.04f);
      SetBlendMode(BLEND_ADD, 96);
      p.DrawHere(scale, Radians(4 * l), SheetCell(SHEET_SHADOW, 2));
      p.DrawHere(scale, Radians(4 * l), SheetCell(SHEET_SHADOW, 1));
      break;
    }
    case 37:
      Glow(p, SHEET_SHOT07, 0, L * 0.125f * 255.0f, 2.0f - F(8 - l) * 0.1f, 0.0);
      break;
    case 38:
      Glow(p, SHEET_EF15, 0, l > 16 ? 255.0f : L * 0.0625f * 255.0f, F(32 - l) * 0.01f + 1.0f,
           Radians(p.a));
      break;
    case 39: {
      const BattleObject* owner = Owner(TruncToInt(p.e.gauge));
      if (owner == nullptr) break;
      // 0.0104166670 is about 1/96, so an owner timer of 96 at l 0 gives 160. The amount rises as
      // l falls and scales with the owner's timer.
      const float amount = F(owner->timer) * 0.0104166670f * 160.0f * F(24 - l) * 0.0416666679f;
      Glow(p, SHEET_EF17, 0, amount, L * 0.1f, 0.0);
      break;
    }
    case 40:
    case 41:
      Glow(p, SHEET_SHOT15, kind - 40, L * 0.0625f * 255.0f, F(16 - l) * 0.1f + 1.0f,
           Radians(p.a + 4 * l));
      break;
    case 42: {
      const int32_t image = SheetCell(SHEET_EF19, 0);
      SetBlendMode(BLEND_ADD, Amount(L * 0.0625f * 255.0f));
      p.DrawHere(F(16 - l) * 0.1f + 0.2f, 0.0, image);
      p.DrawHere(F(16 - l) * 0.15f + 0.2f, 0.0, image);
      break;
    }
    case 44:
      Glow(p, SHEET_SHOT15, 0, 192.0f, F(24 - l) * 0.1f + 1.3f, Radians(p.a + 4 * l));
      break;
    case 45:
      Glow(p, SHEET_SHOT22, 0, 192.0f, F(24 - l) * 0.02f, Radians(p.a + 4 * l));
      break;
    case 47:
      // Drawn opaque. The cell is (40-l)/4: l 40 gives cell 0, l 0 gives cell 10.
      SetBlendMode(BLEND_NONE, 255);
      p.DrawHere(1.0f, 0.0, SheetCell(SHEET_EF23, (40 - l) / 4));
      break;
    case 49:
    case 50:
      SetBlendMode(BLEND_NONE, 255);
      // Cycles through cells 0..2 as l changes.
      p.DrawHere(1.0f, 0.0, SheetCell(SHEET_EF26, NonNegativeMod(l, 3)));
      break;
    default:
      break;
  }
}

// Kinds DrawPlainKind does not list, such as 29, 30 and any above 51, draw nothing.
void DrawKind(const EffectPainter& p, int32_t kind) {
  switch (kind) {
    case 12:
    case 17:
    case 18:
    case 21:
    case 26:
    case 27:
      DrawOnOwner(p, kind);
      break;
    case 19:
      DrawDeepCircle(p);
      break;
    case 20:
      DrawShallowCircle(p);
      break;
    case 34:
      DrawBeam(p);
      break;
    case 43:
      DrawCross(p);
      break;
    case 48:
      DrawEmitterBand(p);
      break;
    case 51:
      DrawBurstBeam(p);
      break;
    default:
      DrawPlainKind(p, kind);
      break;
  }
}

}  // namespace

void DrawEffectEntry(BattleObject& entry, int32_t d) {
  // There is no early exit, so smooth scaling is switched off again after every kind.
  SetSmoothScaling(1);
  // Holds entry's timer as L, heading as a, the shake d and the scene clock as c.
  const EffectPainter painter{entry, entry.timer, entry.heading, d, g_SceneClock};
  DrawKind(painter, entry.characterId);
  SetSmoothScaling(0);
}

void DrawForegroundEffects(int32_t d) {
  // Stops at EFFECT_CAPACITY even if the count is larger.
  for (int32_t i = 0; i < g_ForegroundEffectCount && i < EFFECT_CAPACITY; ++i) {
    const EffectRecord& e = g_ForegroundEffects[i];
    // Only records of kind 71 draw anything here.
    if (e.kind != 71) continue;
    // A band across the whole screen that narrows from 256 to 16 px.
    SetBlendMode(BLEND_ADD, 255);
    DrawRotatedQuad(e.x, e.y - F(d), 2048.0f, F(16 * e.life), e.angle, SheetCell(SHEET_EF16, 0));
  }
  // Resets the blend even when no record was drawn.
  SetBlendMode(BLEND_NONE, 255);
}

// Rotates a w x h rectangle centred on (cx, cy) and draws the picture across its four corners. The
// corners go top-left, top-right, bottom-right, bottom-left before turning.
void DrawRotatedQuad(float cx, float cy, float w, float h, int32_t angle, int32_t image) {
  const float cs = CosAt(angle) / 256.0f;
  const float sn = SinAt(angle) / 256.0f;
  const float dx[4] = {-w / 2.0f, w / 2.0f, w / 2.0f, -w / 2.0f};
  const float dy[4] = {-h / 2.0f, -h / 2.0f, h / 2.0f, h / 2.0f};
  int32_t x[4];
  int32_t y[4];
  for (int32_t k = 0; k < 4; ++k) {
    // This is a plain 2-D rotation with CosAt and SinAt taken as 256ths. When cs is 1 and sn is 0,
    // the corners are cx±w/2 and cy±h/2.
    x[k] = Trunc(cx + cs * dx[k] - sn * dy[k]);
    y[k] = Trunc(cy + sn * dx[k] + cs * dy[k]);
  }
  DrawImageQuad(x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3], image, 1);
}
