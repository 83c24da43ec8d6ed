// Pictures turned to a heading turn the way the heading points: 0 right, 64
// up the screen, 128 left, 192 down. A stand-in cell's number marks its
// top-left corner, so the corner it lands in tells the turn: a picture
// pointing up has turned a quarter anticlockwise and shows its number at
// the bottom left. Fighters turn by the row of their sheet instead.
#include <gtest/gtest.h>

#include "battle/battle_driver.h"
#include "battle/draw/drawing_fixture.h"
#include "battle/draw/effect_drawing.h"
#include "battle/draw/shot_drawing.h"
#include "battle/effects.h"
#include "battle_scene/drawn_frame.h"
#include "core/loop_state.h"

namespace {

struct Turn {
  int32_t heading;
  Corner number;
};

constexpr Turn kTurns[] = {
    {0, TOP_LEFT},
    {64, BOTTOM_LEFT},
    {128, BOTTOM_RIGHT},
    {192, TOP_RIGHT},
};

bool QuarterTurned(int32_t heading) {
  return heading == 64 || heading == 192;
}

using RotationSenseTest = DrawingTest;

TEST_F(RotationSenseTest, ShotsTurnToTheirHeading) {
  struct Picture {
    int16_t owner;
    int32_t attack;
    int halfWidth, halfHeight;  // unturned
  };
  const Picture pictures[] = {
      {5, 1, 32, 32},  // shot24
      {0, 2, 32, 32},  // shot17
      {2, 2, 64, 32},  // shot05, wider than high
  };
  LoadBattle({0, 2, 5}, 1);
  BlackBackground();
  for (const Picture& picture : pictures) {
    for (const Turn& turn : kTurns) {
      SCOPED_TRACE(testing::Message() << "owner " << picture.owner << " heading " << turn.heading);
      BattleObject shot{};
      shot.state = 1;
      shot.characterId = picture.owner;
      shot.attackNumber = picture.attack;
      shot.timer = 2;
      shot.heading = turn.heading;
      shot.x = 320.0f;
      shot.y = 240.0f;
      ClearScreen();
      DrawShotEntry(shot, 0);
      const bool quarter = QuarterTurned(turn.heading);
      EXPECT_EQ(MarkedCorner(320, 240, quarter ? picture.halfHeight : picture.halfWidth,
                             quarter ? picture.halfWidth : picture.halfHeight),
                turn.number);
    }
  }
}

TEST_F(RotationSenseTest, EffectsTurnToTheirAngle) {
  struct Picture {
    int32_t kind;
    int32_t life;  // at scale 1
  };
  const Picture pictures[] = {
      {16, 24},  // ef22
      {23, 12},  // ef25
  };
  LoadBattle({5, 8}, 1);
  BlackBackground();
  for (const Picture& picture : pictures) {
    for (const Turn& turn : kTurns) {
      SCOPED_TRACE(testing::Message() << "kind " << picture.kind << " angle " << turn.heading);
      BattleObject entry{};
      entry.characterId = static_cast<int16_t>(picture.kind);
      entry.timer = picture.life;
      entry.heading = turn.heading;
      entry.x = 320.0f;
      entry.y = 240.0f;
      ClearScreen();
      DrawEffectEntry(entry, 0);
      EXPECT_EQ(MarkedCorner(320, 240, 64, 64), turn.number);
    }
  }
}

// A fighter's sheet holds one row per eighth of a turn, from 0 (right)
// anticlockwise: the row of the heading is the one drawn.
TEST_F(RotationSenseTest, FightersShowTheRowOfTheirHeading) {
  struct Sheet {
    int16_t character;
    const char* file;
    int cellsPerRow;
    int idleColumn;  // at clock 0
  };
  const Sheet sheets[] = {{0, "c_ka00", 50, 1}, {1, "c_te00", 40, 0}, {8, "c_za00", 30, 0}};
  for (const Sheet& sheet : sheets) {
    LoadBattle({sheet.character, 9}, 1);
    BlackBackground();
    for (const Turn& turn : kTurns) {
      SCOPED_TRACE(testing::Message()
                   << "character " << sheet.character << " heading " << turn.heading);
      BattleObject& p = Player(0);
      p.x = 320.0f;
      p.y = 240.0f;
      p.heading = turn.heading;
      g_SceneClock = 0;  // the first picture of the idle cycle
      ClearScreen();
      DrawBattleFrame();
      // The cell is drawn from (288, 208); (350, 270) shows its plain colour.
      EXPECT_TRUE(ShowsCell(350, 270, sheet.file,
                            sheet.idleColumn + sheet.cellsPerRow * (turn.heading / 32)));
    }
  }
}

}  // namespace
