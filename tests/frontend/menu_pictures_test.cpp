// What the menus draw where, read back from the back buffer by the stand-in
// colours of the cells: the title's chosen item, the player count's dimmed
// choices, the handicap panel's lit stars and the team marks' heights.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/loop_state.h"
#include "core/selection_state.h"
#include "frontend/menu_cursor.h"
#include "frontend/menu_set.h"
#include "platform/kit.h"
#include "screens_kit.h"
#include "standin_colors.h"
#include "support/pixel_colors.h"

namespace {

using testsupport::Blend;
using testsupport::Tinted;

uint32_t Cell(const char* sheet, int32_t cell) {
  return standin::CellColor(std::string("Resource\\") + sheet + ".dat", cell);
}

// The plain-coloured pixel of a w x h cell drawn centred on x, y.
struct Point {
  int x, y;
};
Point CentredProbe(int x, int y, int w, int h) {
  const standin::Point p = standin::ProbePoint(w, h);
  return {x - w / 2 + p.x, y - h / 2 + p.y};
}

class MenuPictures : public ScreensKit {
 protected:
  void SetUp() override {
    ScreensKit::SetUp();
    LoadMenuSet();
  }

  // One frame of the scene at the clock, with no input, on a cleared screen.
  void DrawAt(int32_t sceneId, int32_t clock) {
    ClearDrawTarget();
    Enter(sceneId, clock);
    Frame();
  }

  // What the same frame shows at a point with one sheet left out.
  uint32_t Under(int32_t sceneId, int32_t clock, int32_t sheet, Point at) {
    int32_t kept[GRAPHIC_SLOT_CELLS];
    for (int32_t c = 0; c < GRAPHIC_SLOT_CELLS; ++c) {
      kept[c] = g_GraphicSlots[sheet][c];
      g_GraphicSlots[sheet][c] = 0;
    }
    DrawAt(sceneId, clock);
    for (int32_t c = 0; c < GRAPHIC_SLOT_CELLS; ++c) g_GraphicSlots[sheet][c] = kept[c];
    return ScreenAt(at.x, at.y);
  }
};

// The chosen item's green bar, its label at full strength and its value;
// the other items' labels are dimmed and have no bar.
TEST_F(MenuPictures, TheTitleLightsOnlyTheChosenItem) {
  const struct {
    int x, valueOffset, valueCell, labelCell;
  } rows[MENU_ITEM_ROWS] = {{25, 158, 6, 10}, {35, 158, 7, 11}, {28, 88, 8, 12}, {40, 88, 9, 13}};
  const int slide = 10;  // the highlight's resting offset
  for (int32_t item = 1; item <= MENU_ITEM_ROWS; ++item) {
    g_MenuCursor = item;
    g_HighlightTimer = 0;
    DrawAt(SCENE_TITLE, 100);
    for (int32_t r = 0; r < MENU_ITEM_ROWS; ++r) {
      SCOPED_TRACE(testing::Message() << "item " << item << " row " << r);
      const bool lit = r == item - 1;
      const int x = rows[r].x + slide;
      const int y = 212 + 60 * r;
      EXPECT_EQ(ScreenAt(x + 30, y + 10) == Cell("green", 0), lit);
      EXPECT_EQ(ScreenAt(x + 90, y - 20) == Cell("font01", rows[r].labelCell), lit);
      // The value shows clear of the label on the first two rows.
      if (rows[r].valueOffset == 158) {
        EXPECT_EQ(ScreenAt(x + 158 + 50 + 124, y + 18) == Cell("font04", rows[r].valueCell), lit);
      }
    }
  }
}

TEST_F(MenuPictures, ThePlayerCountDimsTheOtherChoicesToAlpha96) {
  const int xs[3] = {180, 320, 460};
  for (int32_t chosen = 0; chosen < 3; ++chosen) {
    for (int32_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(testing::Message() << "chosen " << chosen << " choice " << i);
      const Point at = CentredProbe(xs[i], 240, 54, 50);
      g_MenuCursor = chosen;
      const uint32_t under = Under(SCENE_PLAYER_COUNT, 100, MENU_NUMT, at);
      g_MenuCursor = chosen;
      DrawAt(SCENE_PLAYER_COUNT, 100);
      const uint32_t cell = Cell("numt", i);
      EXPECT_EQ(ScreenAt(at.x, at.y), i == chosen ? cell : Blend(under, BLEND_ALPHA, 96, cell));
    }
  }
}

// Slot 0's panel: two spell-stock stars at y 97 (the chosen row, untinted)
// and five power stars at y 150 (tinted 192); lit ones opaque, the rest at
// alpha 96.
TEST_F(MenuPictures, TheHandicapPanelLightsAsManyStarsAsTheHandicapSays) {
  const struct { int32_t stock, power; } cases[] = {{0, 0}, {1, 2}, {2, 4}};
  for (const auto& c : cases) {
    const struct {
      int y, stars, lit, cell, tint;
    } starRows[2] = {{97, 2, c.stock, 0, 255}, {150, 5, c.power + 1, 1, 192}};
    for (const auto& row : starRows) {
      for (int k = 0; k < row.stars; ++k) {
        SCOPED_TRACE(testing::Message() << "stock " << c.stock << " power " << c.power << " row y "
                                        << row.y << " star " << k);
        const standin::Point p = standin::ProbePoint(25, 25);
        const Point at{64 + 32 * k + p.x, row.y + p.y};
        auto draw = [&] {
          g_PlayerCount = 2;
          g_SelectState[0] = SELECT_CHOOSING;
          g_HandicapPanelOpen[0] = 1;
          g_HandicapPanelRow[0] = 0;
          g_HandicapSpellStock[0] = c.stock;
          g_HandicapPower[0] = c.power;
        };
        draw();
        const uint32_t under = Under(SCENE_CHARACTER_SELECT, 100, MENU_STAR, at);
        draw();
        DrawAt(SCENE_CHARACTER_SELECT, 100);
        const uint32_t star = Tinted(Cell("star", row.cell), row.tint);
        EXPECT_EQ(ScreenAt(at.x, at.y), k < row.lit ? star : Blend(under, BLEND_ALPHA, 96, star));
      }
    }
  }
}

// Each slot's mark (team 0 or 1) at y 210 or 290 under its plate, at alpha
// 128; slot 0 holds the cursor, which draws its own mark again.
TEST_F(MenuPictures, TeamMarksStandAtTheirTeamsHeight) {
  const int32_t teams[4] = {0, 1, 0, 1};
  for (int32_t slot = 1; slot < 4; ++slot) {
    for (int32_t height = 0; height < 2; ++height) {
      SCOPED_TRACE(testing::Message() << "slot " << slot << " height of team " << height);
      const Point at = CentredProbe(95 + 150 * slot, 210 + 80 * height, 51, 50);
      auto draw = [&] {
        g_PlayerCount = 4;
        g_TeamMode = 1;
        g_MenuCursor = 0;
        for (int32_t s = 0; s < 4; ++s) g_Team[s] = teams[s];
      };
      draw();
      const uint32_t under = Under(SCENE_TEAM_ASSIGN, 100, MENU_FONT08, at);
      draw();
      DrawAt(SCENE_TEAM_ASSIGN, 100);
      const uint32_t mark = Blend(under, BLEND_ALPHA, 128, Cell("font08", teams[slot]));
      EXPECT_EQ(ScreenAt(at.x, at.y), teams[slot] == height ? mark : under);
    }
  }
}

}  // namespace
