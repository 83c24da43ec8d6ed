// Screenshots of the head-up display in a four-player battle from
// korvanth-headless on stand-in data: the round title, the ready title and
// the fight, checked for each corner's panel and the round time. Kept in the
// build tree (screenshots/) for a look.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "headless_tool.h"
#include "standin_colors.h"
#include "support/screenshots.h"
#include "support/standin_data.h"

namespace {

namespace fs = std::filesystem;

uint32_t Cell(const std::string& sheet, int cell) {
  return standin::CellColor("Resource\\" + sheet + ".dat", cell);
}

TEST(HudScreenshots, EveryCornerShowsItsPanelAndTheTimeRunsFromTheFight) {
  const fs::path shots = testsupport::ScreenshotsDir();
  const std::string data = testsupport::StandinGameDir();
  const int frames[] = {120, 230, 330};
  std::string arguments =
      "--dir '" + data +
      "' --frames 330 --battle \"players=4 chars=0,2,3,5 arena=2 stock=2,1,0,1\"";
  for (int frame : frames) {
    arguments += ScreenshotAt(frame, shots / ("hud_" + std::to_string(frame) + ".png"));
  }
  const int status = RunHeadless(arguments);
  ASSERT_EQ(status, 0);

  const testsupport::Screenshot fight = testsupport::LoadScreenshot(shots / "hud_330.png");
  ASSERT_NE(fight.image, nullptr);
  struct Corner {
    int character;
    int faceX, faceY;  // the face cell's plain-coloured corner
    int faceCell;
    int barX, barY;  // a pixel of the full hit-point bar's upper layer
    int gaugeX, gaugeY;
    int stockSymbols;
  };
  const Corner corners[] = {
      {0, 63, 47, 0, 100, 9, 8, 97, 2},
      {2, 576, 47, 0, 540, 9, 635, 97, 1},
      {3, 63, 477, 12, 100, 476, 8, 381, 0},
      {5, 576, 477, 12, 540, 476, 635, 381, 1},
  };
  for (int s = 0; s < 4; ++s) {
    SCOPED_TRACE(s);
    const Corner& c = corners[s];
    const std::string face = "face_0" + std::to_string(c.character);
    EXPECT_EQ(fight.At(c.faceX, c.faceY), Cell(face, c.faceCell));
    EXPECT_EQ(fight.At(c.barX, c.barY), Cell("gauge2", 0));
    EXPECT_EQ(fight.At(c.gaugeX, c.gaugeY), Cell("gauge1", 0));
    const int symbolX = s % 2 == 0 ? 2 : 630;
    const int symbolY = s < 2 ? 60 : 418;
    EXPECT_EQ(fight.At(symbolX, symbolY) == Cell("symbol", c.character), c.stockSymbols > 0);
  }
  // The frame's band shows under the panels, and the arena in between.
  EXPECT_EQ(fight.At(200, 30), Cell("fram", 0));
  EXPECT_EQ(fight.At(440, 30), Cell("fram", 1));
  for (int cell : {0, 1}) EXPECT_NE(fight.At(320, 240), Cell("fram", cell));
  // 99 seconds at the round start, and 30 drawn frames of fight since clock 300.
  EXPECT_EQ(fight.At(320, 1), Cell("font00", 8));
  EXPECT_EQ(fight.At(308, 1), Cell("font00", 9));
}

}  // namespace
