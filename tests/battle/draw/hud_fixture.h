// A battle whose battle set comes from the stand-in data, for looking at
// what the head-up display, the round intro and the round end draw. Stand-in
// cells are filled with a colour of their own, so a pixel tells which cell
// was drawn and how it was blended.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "battle/battle_fixture.h"
#include "support/pixel_colors.h"

class HudTest : public BattleTest {
 protected:
  void SetUp() override;

  // Players with these characters in their slots, in a fight, with the
  // battle set loaded (the digit strips are left out: the round time would
  // cover the inner ends of the top bars).
  void LoadBattleArt(std::initializer_list<int16_t> characters);
};

// The screen, every pixel one opaque colour (0xRRGGBB).
void PaintScreen(uint32_t rgb);

// The stand-in colour of a cell of a battle-set sheet, or of a slot's face.
uint32_t SheetColor(const std::string& sheet, int cell);
uint32_t FaceColor(int32_t character, int cell);

// The back buffer and the kit's blends, read as every drawing suite reads them.
using testsupport::Blend;
using testsupport::Pixel;
using testsupport::Tinted;
