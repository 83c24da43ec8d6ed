// What the stand-in data lets a player see on the real program: text that
// the game lights by drawing it again additively shows brighter than the
// rest, the chosen player count stands out from the dimmed ones, and the
// whole title logo stays on the screen. Screenshots are kept in the build
// tree (screenshots/).
//
// Timing (see road_into_battle_test.cpp and settings_screens_test.cpp): the
// title runs clock c at frame 451 + c and takes input from clock 31. The
// options run clock c at frame 489 + c after the road below; the player
// count runs clock c at frame 519 + c, taking input from clock 31.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "headless_tool.h"
#include "standin_colors.h"
#include "support/screenshots.h"

namespace {

namespace fs = std::filesystem;
using testsupport::LoadScreenshot;
using testsupport::Screenshot;

int Luma(uint32_t rgb) {
  return (((rgb >> 16) & 0xFF) * 3 + ((rgb >> 8) & 0xFF) * 6 + (rgb & 0xFF)) / 10;
}

struct Box {
  int left, top, width, height;
  bool Contains(int x, int y) const {
    return x >= left && x < left + width && y >= top && y < top + height;
  }
};

// How much brighter the lit picture shows the text in the box than the unlit
// one: the mean gain in luma over the pixels that differ, and their count.
struct Lighting {
  double gain = 0;
  int pixels = 0;
};
Lighting LightingIn(const Screenshot& unlit, const Screenshot& lit, const Box& box) {
  Lighting result;
  long sum = 0;
  for (int y = box.top; y < box.top + box.height; ++y) {
    for (int x = box.left; x < box.left + box.width; ++x) {
      if (unlit.At(x, y) == lit.At(x, y)) continue;
      sum += Luma(lit.At(x, y)) - Luma(unlit.At(x, y));
      ++result.pixels;
    }
  }
  if (result.pixels > 0) result.gain = static_cast<double>(sum) / result.pixels;
  return result;
}

// A row of 24-px glyphs drawn from (x, y).
Box GlyphRow(int x, int y, int glyphs) {
  return {x, y, 24 * glyphs, 24};
}

// Lit text must read as lit: at least a quarter of the scale brighter.
void ExpectLit(const Screenshot& unlit, const Screenshot& lit, const Box& box) {
  const Lighting lighting = LightingIn(unlit, lit, box);
  EXPECT_GT(lighting.pixels, 40);
  EXPECT_GE(lighting.gain, 64.0);
}

class StandinScreens : public ScriptedRun {};

// The options from frame 489 with the cursor on row 0; Up (frame 560) puts
// it on row 10 ("戻ル", two glyphs at (172, 420)), Up again (562) on row 9
// ("ボタン設定", five glyphs at (172, 388)); Z (564) opens the button
// settings, whose four columns start on row 0 (slot 0's at x 54: "攻撃甲　１"
// at y 160, "攻撃乙　２" at y 208); Down (602) moves slot 0's column to row 1.
TEST_F(StandinScreens, TextLitAdditivelyShowsBrighterThanUnlitText) {
  const fs::path shots = testsupport::ScreenshotsDir();
  const fs::path rows = shots / "standin_options_rows.png";
  const fs::path back = shots / "standin_options_back_lit.png";
  const fs::path buttonsLit = shots / "standin_options_buttons_lit.png";
  const fs::path firstRow = shots / "standin_buttons_row0.png";
  const fs::path secondRow = shots / "standin_buttons_row1.png";
  Run(610, "482 Z\n484 Down\n486 Down\n488 Z\n560 Up\n562 Up\n564 Z\n602 Down\n",
      ScreenshotAt(555, rows) + ScreenshotAt(561, back) + ScreenshotAt(563, buttonsLit) +
          ScreenshotAt(600, firstRow) + ScreenshotAt(605, secondRow));
  const Screenshot unlitOptions = LoadScreenshot(rows);
  const Screenshot backLit = LoadScreenshot(back);
  const Screenshot buttonsRowLit = LoadScreenshot(buttonsLit);
  const Screenshot row0 = LoadScreenshot(firstRow);
  const Screenshot row1 = LoadScreenshot(secondRow);
  for (const Screenshot* shot : {&unlitOptions, &backLit, &buttonsRowLit, &row0, &row1})
    ASSERT_NE(shot->image, nullptr);
  {
    SCOPED_TRACE("options row 10");
    ExpectLit(unlitOptions, backLit, GlyphRow(172, 420, 2));
  }
  {
    SCOPED_TRACE("options row 9");
    ExpectLit(unlitOptions, buttonsRowLit, GlyphRow(172, 388, 5));
  }
  {
    SCOPED_TRACE("button settings row 0");
    ExpectLit(row1, row0, GlyphRow(54, 160, 5));
  }
  {
    SCOPED_TRACE("button settings row 1");
    ExpectLit(row0, row1, GlyphRow(54, 208, 5));
  }
}

// How far a count's cell stands out from what lies around it: the
// difference in mean luma between its 54 x 50 cell, drawn centred on
// (x, 240), and a 12-px ring about the cell.
double CountContrast(const Screenshot& shot, int x) {
  const Box cell{x - 27, 215, 54, 50};
  const Box around{cell.left - 12, cell.top - 12, cell.width + 24, cell.height + 24};
  long inside = 0, outside = 0;
  int insideCount = 0, outsideCount = 0;
  for (int py = around.top; py < around.top + around.height; ++py) {
    for (int px = around.left; px < around.left + around.width; ++px) {
      if (cell.Contains(px, py)) {
        inside += Luma(shot.At(px, py));
        ++insideCount;
      } else {
        outside += Luma(shot.At(px, py));
        ++outsideCount;
      }
    }
  }
  return std::abs(static_cast<double>(inside) / insideCount -
                  static_cast<double>(outside) / outsideCount);
}

// Free-for-all leads to the player count (frame 519); the cursor starts on
// two players, Right (552) moves it to three and Right (556) to four.
TEST_F(StandinScreens, TheChosenPlayerCountIsTheMostVisible) {
  const fs::path shots = testsupport::ScreenshotsDir();
  const fs::path pictures[3] = {shots / "standin_player_count_2.png",
                                shots / "standin_player_count_3.png",
                                shots / "standin_player_count_4.png"};
  Run(560, "482 Z\n484 Z\n516 Down\n518 Z\n552 Right\n556 Right\n",
      ScreenshotAt(551, pictures[0]) + ScreenshotAt(555, pictures[1]) +
          ScreenshotAt(559, pictures[2]));
  const int xs[3] = {180, 320, 460};
  for (int chosen = 0; chosen < 3; ++chosen) {
    const Screenshot shot = LoadScreenshot(pictures[chosen]);
    ASSERT_NE(shot.image, nullptr);
    const double chosenContrast = CountContrast(shot, xs[chosen]);
    for (int other = 0; other < 3; ++other) {
      if (other == chosen) continue;
      SCOPED_TRACE(testing::Message() << "chosen " << chosen << " other " << other);
      EXPECT_GT(chosenContrast, 1.5 * CountContrast(shot, xs[other]));
    }
  }
}

// The title draws the logo at (136, 42), 95 px tall: its last column of
// colour must come before the screen's right edge.
TEST_F(StandinScreens, TheTitleLogoEndsOnTheScreen) {
  const fs::path title = testsupport::ScreenshotsDir() / "standin_title.png";
  Run(520, "", ScreenshotAt(520, title));
  const Screenshot shot = LoadScreenshot(title);
  ASSERT_NE(shot.image, nullptr);
  const uint32_t logo = standin::CellColor("Resource\\logo00.dat", 0);
  int rightmost = -1;
  for (int y = 42; y < 42 + 95; ++y)
    for (int x = 136; x < 640; ++x)
      if (shot.At(x, y) == logo && x > rightmost) rightmost = x;
  EXPECT_GT(rightmost, 600);
  EXPECT_LT(rightmost, 639);
}

}  // namespace
