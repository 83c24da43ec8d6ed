#include "battle/draw/hud_fixture.h"

#include "core/resources.h"
#include "platform/kit.h"
#include "standin_colors.h"
#include "support/standin_data.h"

void HudTest::SetUp() {
  BattleTest::SetUp();
  testsupport::LinkStandinResource(Dir());
}

void HudTest::LoadBattleArt(std::initializer_list<int16_t> characters) {
  int32_t s = 0;
  // Slots fill from 0 in list order, so s ends as the number of characters given.
  for (int16_t c : characters) g_Players[s++].characterId = c;
  StartFight(s);
  LoadGameResources(RESOURCE_SET_BATTLE);
}

void PaintScreen(uint32_t rgb) {
  SetBlendMode(BLEND_NONE, 255);
  DrawRectangle(0, 0, 640, 480, 0xFF000000u | rgb, 1);
}

uint32_t SheetColor(const std::string& sheet, int cell) {
  return standin::CellColor("Resource\\" + sheet + ".dat", cell);
}

uint32_t FaceColor(int32_t character, int cell) {
  return standin::CellColor("Resource\\face_0" + std::to_string(character) + ".dat", cell);
}
