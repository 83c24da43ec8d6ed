/*
 * Draws each live shot by its owner character and then its attack number. DrawShotEntry wraps the
 * entry in a ShotPainter holding the age (the entry's timer), the scene clock and the shake
 * offset, and DrawByOwner sends it to one routine per character. Each routine sets a blend mode
 * and then draws through the painter, which always subtracts d from y and turns the angle into
 * radians. Trail images read earlier positions from the entry's trail arrays. A few branches write
 * back into the entry, such as the heading flips of character 4 and the hp of the falling stones.
 */
#include "battle/draw/shot_drawing.h"

#include <algorithm>

#include "battle/draw/battle_sheets.h"
#include "battle/draw/draw_helpers.h"
#include "core/loop_state.h"
#include "platform/kit.h"

namespace {

// One shot being drawn: its entry, age, the clock and the shake.
struct ShotPainter {
  // A reference, so a heading changed while drawing stays on the entry after the frame.
  BattleObject& e;
  // The shot's age, taken from entry.timer; most fades, growth rates and trail gates use it.
  int32_t a;
  int32_t clock;
  int32_t d;

  int32_t X() const { return Trunc(e.x); }
  int32_t Y() const { return Trunc(e.y); }
  int32_t TrailX(int32_t k) const { return Trunc(e.trailX[k]); }
  int32_t TrailY(int32_t k) const { return Trunc(e.trailY[k]); }
  // The angle that turns a picture to the shot's heading.
  int32_t Turned() const { return 256 - WrapAngle(e.heading); }
  // h + k x age, taken within the turn.
  int32_t Spun(int32_t k) const { return WrapAngle(WrapAngle(e.heading) + ClockAngle(a, k)); }

  void Draw(int32_t x, int32_t y, float scale, int32_t angle, int32_t image,
            int32_t mirror = 0) const {
    // Every draw goes through here, so every shot picture moves with the screen shake.
    DrawImageRotated(x, y - d, scale, Radians(angle), image, 1, mirror);
  }
  void DrawHere(float scale, int32_t angle, int32_t image) const {
    Draw(X(), Y(), scale, angle, image);
  }
  // n trail images from point k: image i at point k - i while the age is
  // above threshold(i), with its own amount and scale.
  template <typename Threshold, typename Amount, typename Scale>
  void Trails(int32_t n, int32_t k, int32_t mode, Threshold threshold, Amount amount, Scale scale,
              int32_t angle, int32_t image) const {
    for (int32_t i = 0; i < n; ++i) {
      // An image appears only after its threshold age; with ThreeTrails (threshold 6 - i) image 0
      // shows from age 7 and image 2 from age 5.
      if (a <= threshold(i)) continue;
      SetBlendMode(mode, amount(i));
      Draw(TrailX(k - i), TrailY(k - i), scale(i), angle, image);
    }
  }
};

// Both have faded out long before age 64.
int32_t Fade16(int32_t a) {
  // Full strength before age 16, and then 16 less each frame: age 16 gives 255, age 20 gives 191,
  // age 24 gives 127.
  return a < 16 ? 255 : 511 - 16 * std::min(a, 64);
}

int32_t Fade28(int32_t a) {
  // 192 before age 16, then 16 times the frames left to 28: age 20 gives 128 and age 28 gives 0.
  return a < 16 ? 192 : 16 * (28 - std::min(a, 64));
}

float Age(int32_t a) {
  return static_cast<float>(a);
}

// Indexes g_Players by slot; callers here check IsPlayerSlot before they use it.
const BattleObject& OwnerPlayer(const BattleObject& e) {
  return g_Players[e.slot];
}

// Three trail images from point 2 under growing additive amounts.
void ThreeTrails(const ShotPainter& p, int32_t amountStep, float (*scale)(int32_t), int32_t angle,
                 int32_t image) {
  // The amounts grow with the step; a step of 64 gives 64, 128 and 192.
  p.Trails(
      3, 2, BLEND_ADD, [](int32_t i) { return 6 - i; },
      [amountStep](int32_t i) { return amountStep * (i + 1); }, scale, angle, image);
}

float UnitScale(int32_t) {
  return 1.0f;
}

// --- Characters 0 and 10 --------------------------------------------------------

void DrawChar0Shot(ShotPainter& p, bool ten) {
  BattleObject& e = p.e;
  const float big = ten ? 1.25f : 1.0f;
  switch (e.attackNumber) {
    case 1:
    case 3: {
      // Attack 1 counts its cells from 7 and attack 3 from 0, offset by the entry's z truncated to
      // a whole number.
      const int32_t cell = (e.attackNumber == 1 ? 7 : 0) + Trunc(e.z);
      const int32_t image = SheetCell(SHEET_SHOT26, cell);
      ThreeTrails(p, 64, UnitScale, p.Turned(), image);
      SetBlendMode(BLEND_ALPHA, 224);
      p.DrawHere(1.0f, p.Turned(), image);
      break;
    }
    case 2: {
      const int32_t image = SheetCell(SHEET_SHOT17, 0);
      ThreeTrails(
          p, 64, [](int32_t i) { return 0.4f + 0.2f * static_cast<float>(i); }, p.Turned(), image);
      SetBlendMode(BLEND_ADD, 255);
      p.DrawHere(big, p.Turned(), image);
      break;
    }
    case 4: {
      if (!IsPlayerSlot(e.slot)) return;
      const BattleObject& owner = OwnerPlayer(e);
      // A heading of 0 maps to angle 20 and a heading of 128 to 108; any other heading just turns
      // the picture.
      const int32_t angle = e.heading == 0 ? 20 : e.heading == 128 ? 108 : p.Turned();
      SetBlendMode(BLEND_ADD, 255);
      // Drawn on the owner's body (its y plus its height, 4 pixels lower), not at the shot's own
      // position.
      p.Draw(Trunc(owner.x), Trunc(owner.y + owner.z) + 4, big, angle, SheetCell(SHEET_SHOT17, 0));
      break;
    }
    case 5: {
      if (!IsPlayerSlot(e.slot)) return;
      // Grows as the owner's timer drops below 380 and as the shot ages: owner timer 380 at age 10
      // gives 0.5 + 0 + 0.2 = 0.7.
      const float scale =
          0.5f + 0.015f * static_cast<float>(380 - OwnerPlayer(e).timer) + 0.02f * Age(p.a);
      SetBlendMode(BLEND_ADD, 192);
      p.Draw(p.X(), p.Y() + 6, scale, ClockAngle(p.clock, 2), SheetCell(SHEET_SHOT22, 0));
      break;
    }
    case 7: {
      const int32_t amount =
          p.a < 16 ? 255 : Trunc(static_cast<float>(32 - p.a) * 0.0625f * 255.0f);
      SetBlendMode(BLEND_ADD, amount);
      p.DrawHere(2.0f - 0.05f * Age(p.a), p.Turned(), SheetCell(SHEET_SHOT18, 0));
      break;
    }
    case 8: {
      const int32_t image = SheetCell(SHEET_SHOT21, 0);
      // Three copies of one ring: two at the Fade16 amount spinning at rates 16 and 8, and a third
      // at the Fade28 amount that grows fastest.
      SetBlendMode(BLEND_ADD, Fade16(p.a));
      p.DrawHere(2.0f + 0.035f * Age(p.a), p.Spun(16), image);
      p.DrawHere(2.0f + 0.02f * Age(p.a), p.Spun(8), image);
      SetBlendMode(BLEND_ADD, Fade28(p.a));
      p.DrawHere(2.0f + 0.12f * Age(p.a), p.Spun(16), image);
      break;
    }
    case 9: {
      // Only character 10 draws attack 9.
      if (!ten) return;
      const int32_t image = SheetCell(SHEET_SHOT22, 0);
      const int32_t angle = ClockAngle(p.clock, 4);
      for (int32_t i = 0; i < 3; ++i) {
        if (p.a <= 6 - i) continue;
        SetBlendMode(BLEND_ADD, 48 * (i + 1));
        p.Draw(p.TrailX(2 - i), p.TrailY(2 - i) + 6, 1.0f, angle, image);
      }
      SetBlendMode(BLEND_ADD, 192);
      p.Draw(p.X(), p.Y() + 6, 1.0f, angle, image);
      break;
    }
    default:
      break;
  }
}

// --- Character 1 -------------------------------------------------------------------

// The eight-cell loop of the orbs, in the colour row of the clock's phase.
int32_t OrbCell(int32_t step, int32_t clock) {
  // Half the step, wrapped to 8 cells, plus a row of 8 on odd phases of clock / 4. Age 5 with i =
  // 4 gives step -3, and -3 / 2 % 8 is -1 in C++.
  const int32_t cell = step / 2 % 8 + 8 * ((clock / 4) % 2);
  // The newest trail image of a young shot asks for cell -1 in the first
  // phase; it shows the last cell of the row, as in the other phase.
  return cell < 0 ? 7 : cell;
}

void DrawOrbShot(const ShotPainter& p, int32_t sheet, bool growingTrail) {
  for (int32_t i = 0; i < 5; ++i) {
    // Image i appears from age 9 - i. Without growingTrail the scale is 0.2 * i, so image 0 is
    // drawn at size zero.
    if (p.a <= 8 - i) continue;
    SetBlendMode(BLEND_ALPHA, 24 * (i + 1));
    const float scale = 0.2f * static_cast<float>(growingTrail ? i + 1 : i);
    p.Draw(p.TrailX(4 - i), p.TrailY(4 - i), scale, 0,
           SheetCell(sheet, OrbCell(p.a - 2 * i, p.clock)));
  }
  SetBlendMode(BLEND_NONE, 255);
  p.DrawHere(1.0f, 0, SheetCell(sheet, OrbCell(p.a, p.clock)));
}

void DrawChar1Shot(ShotPainter& p) {
  BattleObject& e = p.e;
  switch (e.attackNumber) {
    case 2:
      DrawOrbShot(p, SHEET_SHOT02, false);
      break;
    case 3:
      SetBlendMode(BLEND_ADD, 255);
      p.DrawHere(1.0f, p.Turned(), SheetCell(SHEET_SHOT12, 0));
      break;
    case 4:
      DrawOrbShot(p, SHEET_SHOT02B, true);
      break;
    case 5: {
      // The first frame is not drawn.
      if (p.a == 1) return;
      // The cell comes from the entry's second timer, not from the age.
      const int32_t image = SheetCell(SHEET_SHOT10, e.timer2);
      for (int32_t i = 0; i < 5; ++i) {
        if (p.a <= 8 - i) continue;
        SetBlendMode(BLEND_ADD, 48 + 32 * i);
        p.Draw(p.TrailX(4 - i), p.TrailY(4 - i), 0.2f * static_cast<float>(i + 1),
               ClockAngle(WrapAngle(p.clock) + i, 4), image);
      }
      SetBlendMode(BLEND_ADD, 255);
      p.DrawHere(1.0f, ClockAngle(p.clock, 4), image);
      break;
    }
    case 6:
      break;
    case 7: {
      if (!IsPlayerSlot(e.slot)) return;
      SetBlendMode(BLEND_ADD, Fade28(p.a));
      const float scale = p.a < 16 ? 1.0f : 1.0f + 0.14f * Age(p.a - 16);
      // The y is the shot's own y plus the owner's height; the picture turns with the raw clock
      // and swaps between two cells every 4 frames.
      p.Draw(p.X(), Trunc(e.y + OwnerPlayer(e).z), scale, WrapAngle(p.clock),
             SheetCell(SHEET_SHOT43, (p.clock / 4) % 2));
      break;
    }
    case 8: {
      const int32_t image = SheetCell(SHEET_SHOT09, 0);
      SetBlendMode(BLEND_ADD, Fade16(p.a));
      p.DrawHere(0.8f + 0.03f * Age(p.a), p.Spun(16), image);
      p.DrawHere(0.8f + 0.02f * Age(p.a), p.Spun(8), image);
      break;
    }
    default:  // attack 1, and any number outside the table
      SetBlendMode(BLEND_NONE, 255);
      // The cell is the heading's octant: a heading of 100 wraps to 100, and 100 / 32 gives cell
      // 3.
      p.DrawHere(1.0f, 0, SheetCell(SHEET_SHOT01, WrapAngle(e.heading) / 32));
      break;
  }
}

// --- Character 2 -------------------------------------------------------------------

void DrawRings(const ShotPainter& p, int32_t sheet, float base, float secondGrowth) {
  const int32_t image = SheetCell(sheet, 0);
  SetBlendMode(BLEND_ADD, Fade16(p.a));
  p.DrawHere(base + 0.03f * Age(p.a), p.Spun(16), image);
  p.DrawHere(base + secondGrowth * Age(p.a), p.Spun(8), image);
}

void DrawChar2Shot(ShotPainter& p) {
  const BattleObject& e = p.e;
  // Power-up doubles the base size of the rings in attacks 7 and 8.
  const bool poweredUp = InPowerUp(e.slot);
  switch (e.attackNumber) {
    case 2:
      SetBlendMode(BLEND_ADD, 255);
      p.DrawHere(1.0f, p.Turned(), SheetCell(SHEET_SHOT05, 0));
      break;
    case 3:
      if (p.a == 1) return;
      SetBlendMode(BLEND_ADD, 160);
      p.DrawHere(1.5f, p.Turned(), SheetCell(SHEET_SHOT04, 0));
      break;
    case 4:
      SetBlendMode(BLEND_ADD, 255);
      p.DrawHere(1.0f, p.Turned(), SheetCell(SHEET_SHOT06, 0));
      break;
    case 6:
      SetBlendMode(BLEND_ADD, 255);
      p.DrawHere(2.0f, p.Turned(), SheetCell(SHEET_SHOT06, 1));
      break;
    case 7:
      DrawRings(p, SHEET_SHOT08, poweredUp ? 1.6f : 0.8f, 0.01f);
      break;
    case 8:
      DrawRings(p, SHEET_SHOT09, poweredUp ? 1.6f : 0.8f, 0.02f);
      break;
    case 9: {
      const int32_t amount =
          p.a <= 40 ? 255 : Trunc(static_cast<float>(48 - p.a) * 0.125f * 255.0f);
      SetBlendMode(BLEND_ADD, amount);
      p.DrawHere(2.0f + 0.02f * Age(p.a), p.Spun(4), SheetCell(SHEET_SHOT15, 1));
      break;
    }
    default:  // attacks 1 and 5, and any number outside the table
      // Like attack 3, skipped at age 1.
      if (p.a == 1) return;
      SetBlendMode(BLEND_ADD, 104);
      p.DrawHere(1.0f, p.Turned(), SheetCell(SHEET_SHOT04, 0));
      break;
  }
}

// --- Character 3 -------------------------------------------------------------------

void DrawPlainShot11(const ShotPainter& p) {
  SetBlendMode(BLEND_NONE, 255);
  p.DrawHere(1.0f, p.Turned(), SheetCell(SHEET_SHOT11, 3));
}

void DrawCrystal(const ShotPainter& p, int32_t cell, int32_t amountStep) {
  const int32_t image = SheetCell(SHEET_SHOT11, cell);
  // Four images from trail points 3 down to 0, shown from ages 9, 7, 5 and 3.
  p.Trails(
      4, 3, BLEND_ADD, [](int32_t i) { return 8 - 2 * i; },
      [amountStep](int32_t i) { return amountStep * (i + 1); }, UnitScale, p.Turned(), image);
  SetBlendMode(BLEND_NONE, 255);
  p.DrawHere(1.0f, p.Turned(), image);
}

void DrawFallingStone(ShotPainter& p) {
  BattleObject& e = p.e;
  if (e.hp > 3) e.hp += 4;
  // The stone's cell is its hp, shifted 4 cells on while z is below 0.
  const int32_t cell = e.hp + (e.z < 0.0f ? 4 : 0);
  const int32_t image = SheetCell(SHEET_SHOT44, cell);
  for (int32_t i = 0; i < 4; ++i) {
    if (p.a <= 8 - 2 * i) continue;
    SetBlendMode(BLEND_ADD, 48 * (i + 1));
    const int32_t k = 3 - i;
    // The trail images include each point's height, just as the head below uses y + z.
    p.Draw(p.TrailX(k), Trunc(e.trailY[k] + e.trailZ[k]), 1.0f, 0, image);
  }
  SetBlendMode(BLEND_NONE, 255);
  p.Draw(p.X(), Trunc(e.y + e.z), 1.0f, 0, image);
}

void DrawChar3Shot(ShotPainter& p) {
  const int32_t attack = p.e.attackNumber;
  // Attacks outside 1 to 6 get the plain picture at any age DrawByOwner lets through; attacks
  // inside the range are hidden up to age 1.
  if (attack < 1 || attack > 6) {
    DrawPlainShot11(p);
    return;
  }
  if (p.a <= 1) return;
  switch (attack) {
    case 2:
      DrawCrystal(p, 1, 32);
      break;
    case 4:
      DrawCrystal(p, 0, 32);
      break;
    case 5:
      DrawCrystal(p, 2, 48);
      break;
    case 6:
      DrawFallingStone(p);
      break;
    default:  // 1 and 3
      DrawCrystal(p, 3, 32);
      break;
  }
}

// --- Character 4 -------------------------------------------------------------------

// Where a character-4 shot sits on its shooter: the familiar for the shots
// it fired, else the player.
void OwnerPoint(const BattleObject& e, int32_t& x, int32_t& y) {
  // A hitCooldown of exactly 1 marks a shot fired by the familiar.
  const BattleObject& owner = e.hitCooldown == 1 ? g_Familiars[e.slot] : g_Players[e.slot];
  x = Trunc(owner.x);
  y = Trunc(owner.y) + 6;
}

void DrawChar4Shot(ShotPainter& p) {
  BattleObject& e = p.e;
  const int32_t attack = e.attackNumber;
  if (attack < 1 || attack > 8) {
    DrawPlainShot11(p);
    return;
  }
  const bool needsOwner = attack == 2 || attack == 4 || attack == 6 || attack == 7;
  if (needsOwner && !IsPlayerSlot(e.slot)) return;
  // A shot outside the player slots reads slot 0's power-up.
  const float bonus = g_PowerUpFrames[IsPlayerSlot(e.slot) ? e.slot : 0] > 0 ? 0.5f : 0.0f;
  int32_t ox = 0;
  int32_t oy = 0;
  if (needsOwner) OwnerPoint(e, ox, oy);
  SetBlendMode(BLEND_ADD, 255);
  switch (attack) {
    case 1:
      p.DrawHere(1.0f, p.Turned(), SheetCell(SHEET_SHOT23, 0));
      break;
    case 2: {
      const int32_t ownerHeading = OwnerPlayer(e).heading;
      // An owner heading from 64 to 192 counts as facing left. The shot's heading is then turned
      // half a circle, written back into the entry, and the picture is mirrored.
      const bool facingLeft = ownerHeading >= 64 && ownerHeading <= 192;
      if (facingLeft) e.heading = WrapAngle(WrapAngle(e.heading) + 128);
      p.Draw(ox, oy, 1.0f + bonus, p.Turned(), SheetCell(SHEET_SHOT13, 0), facingLeft ? 1 : 0);
      break;
    }
    case 3:
      p.DrawHere(1.0f, p.Turned(), SheetCell(SHEET_SHOT23, 1));
      break;
    case 4:
      p.Draw(ox, oy, 1.0f + bonus, p.Turned(), SheetCell(SHEET_SHOT14, 0));
      break;
    case 6:
    case 7:
      // Attacks 6 and 7 always turn and mirror; attack 6 always gets the 0.5 bonus, and attack 7
      // gets it only under power-up.
      e.heading = WrapAngle(WrapAngle(e.heading) + 128);
      p.Draw(ox, oy, 1.0f + (attack == 6 ? 0.5f : bonus), p.Turned(), SheetCell(SHEET_SHOT13, 0),
             1);
      break;
    case 8:
      p.DrawHere(1.5f, p.Turned(), SheetCell(SHEET_SHOT19, 0));
      break;
    default:  // 5 is never shown
      break;
  }
}

// --- Characters 5, 6 and 7 ----------------------------------------------------------

void DrawChar5Shot(ShotPainter& p) {
  const BattleObject& e = p.e;
  const int32_t spin = ClockAngle(p.clock, 4);
  const int32_t star = SheetCell(SHEET_SHOT25, 0);
  switch (e.attackNumber) {
    case 1:
    case 3:
      SetBlendMode(BLEND_ALPHA, 192);
      p.DrawHere(1.0f, p.Turned(), SheetCell(SHEET_SHOT24, 0));
      break;
    case 2:
    case 7: {
      const bool poweredUp = InPowerUp(e.slot);
      SetBlendMode(BLEND_ALPHA, 192);
      p.DrawHere(poweredUp ? 1.4f : 0.75f, spin, star);
      break;
    }
    case 4:
      // After its four half-size trail images, attack 4 falls through to draw attack 8's head.
      p.Trails(
          4, 3, BLEND_ALPHA, [](int32_t i) { return 6 - i; },
          [](int32_t i) { return 24 * (i + 1); }, [](int32_t) { return 0.5f; }, spin, star);
      [[fallthrough]];
    case 8:
      SetBlendMode(BLEND_ALPHA, 192);
      p.DrawHere(0.5f, spin, star);
      break;
    case 5:
    case 6:
      break;
    default:
      DrawPlainShot11(p);
      break;
  }
}

// --- Character 8 -------------------------------------------------------------------

void DrawBlade(const ShotPainter& p, int32_t sheet, int32_t trailStep, float scale, int32_t angle) {
  const int32_t image = SheetCell(sheet, 0);
  p.Trails(
      4, 3, BLEND_ADD, [](int32_t i) { return 6 - i; },
      [trailStep](int32_t i) { return trailStep * (i + 1); }, [scale](int32_t) { return scale; },
      angle, image);
  SetBlendMode(BLEND_ADD, 255);
  p.DrawHere(scale, angle, image);
}

void DrawChar8Shot(ShotPainter& p) {
  const BattleObject& e = p.e;
  // The blades turn backwards one step per frame of age.
  const int32_t tumble = 256 - WrapAngle(p.a);
  switch (e.attackNumber) {
    case 1:
      DrawBlade(p, SHEET_SHOT28, 12, 0.75f, tumble);
      break;
    case 10:
      DrawBlade(p, SHEET_SHOT28, 12, 1.0f, tumble);
      break;
    case 2:
    case 4:
      DrawBlade(p, SHEET_SHOT27, 24, 1.25f, p.Turned());
      break;
    case 3:
    case 7:
      DrawBlade(p, SHEET_SHOT28, 12, 0.5f, p.Turned());
      break;
    case 5: {
      const int32_t amount =
          p.a < 5 ? 224 : Trunc(static_cast<float>(12 - p.a) * 0.1428571f * 224.0f);
      SetBlendMode(BLEND_ADD, amount);
      p.DrawHere(2.0f + 0.08f * Age(p.a), p.Turned(), SheetCell(SHEET_SHOT45, 0));
      break;
    }
    case 9:
      SetBlendMode(BLEND_ADD, 255);
      p.DrawHere(1.0f, 256 - ClockAngle(p.a, 2), SheetCell(SHEET_SHOT29, 0));
      break;
    case 6:
    case 8:
      break;
    default:
      DrawPlainShot11(p);
      break;
  }
}

// --- The arena hazards (and character 9) ----------------------------------------------

void DrawHazardShot(ShotPainter& p) {
  const int32_t a = p.a;
  switch (p.e.attackNumber) {
    case 1:
      // An 8-frame pulse: the amount falls from 255 by 16 each frame while the scale grows from
      // 0.8 to 1.5. The angle steps back by 16 every 8 frames.
      SetBlendMode(BLEND_ADD, 255 - 16 * (a % 8));
      p.DrawHere(0.8f + 0.1f * static_cast<float>(a % 8), 16 * (16 - (a / 8) % 16),
                 ArenaSprite(3, 0));
      SetBlendMode(BLEND_ADD, 255);
      // A second picture sits 96 pixels above and 3 to the left, cycling 4 cells every 2 frames of
      // the clock.
      p.Draw(p.X() - 3, p.Y() - 96, 1.0f, 0, ArenaSprite(2, (p.clock / 2) % 4));
      break;
    case 2:
      SetBlendMode(BLEND_ADD, 128);
      p.DrawHere(1.0f, 256 - ClockAngle(p.clock, 3), ArenaSprite(1, 0));
      break;
    case 3:
      SetBlendMode(BLEND_NONE, 255);
      p.DrawHere(1.0f, 0, ArenaSprite(0, 0));
      break;
    default:
      break;
  }
}

void DrawByOwner(ShotPainter& p) {
  const int32_t owner = p.e.characterId;
  // Owners 5 to 8 and 4 show their shots from the first frame on.
  const bool showsAtAgeZero = owner >= 4 && owner <= 8;
  // For every other owner a shot of age 0 draws nothing.
  if (p.a == 0 && !showsAtAgeZero) return;
  switch (owner) {
    case 0:
    case 10:
      DrawChar0Shot(p, owner == 10);
      break;
    case 1:
      DrawChar1Shot(p);
      break;
    case 2:
      DrawChar2Shot(p);
      break;
    case 3:
      DrawChar3Shot(p);
      break;
    case 4:
      DrawChar4Shot(p);
      break;
    case 5:
    case 6:
    case 7:
      DrawChar5Shot(p);
      break;
    case 8:
      DrawChar8Shot(p);
      break;
    default:
      // Owner 9 and any owner above 10 draw as arena hazards; negative owners draw nothing.
      if (owner == 9 || owner > 10) DrawHazardShot(p);
      break;
  }
}

}  // namespace

void DrawShotEntry(BattleObject& entry, int32_t d) {
  SetSmoothScaling(1);
  // Only entries in state 1 are drawn. Smooth scaling is turned off again either way.
  if (entry.state == 1) {
    ShotPainter painter{entry, entry.timer, g_SceneClock, d};
    DrawByOwner(painter);
  }
  SetSmoothScaling(0);
}
