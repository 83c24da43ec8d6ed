// Every shot's picture by owner character and attack, read back from the
// screen on stand-in sheets over a black arena: which sheet and cell, at
// which point, with which blend amount.
#include "battle/draw/shot_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/draw/drawing_fixture.h"
#include "core/loop_state.h"
#include "core/resources.h"

namespace {

struct Case {
  int16_t owner;
  int32_t attack;
  int32_t age;
  Look look;
  int probeX = 320;
  int probeY = 240;
  int32_t heading = 0;
  float z = 0.0f;
  int32_t hp = 0;
  int32_t timer2 = 0;
  int32_t clock = 0;
};

class ShotDrawingTest : public DrawingTest {
 protected:
  void Check(const Case& c) {
    SCOPED_TRACE(testing::Message()
                 << "owner " << c.owner << " attack " << c.attack << " age " << c.age);
    BattleObject& owner = Player(0);
    owner.x = 200.0f;
    owner.y = 300.0f;
    owner.z = 0.0f;
    owner.timer = 380;
    BattleObject shot{};
    shot.state = 1;
    shot.characterId = c.owner;
    shot.attackNumber = c.attack;
    shot.timer = c.age;
    shot.heading = c.heading;
    shot.x = 320.0f;
    shot.y = 240.0f;
    shot.z = c.z;
    shot.hp = c.hp;
    shot.timer2 = c.timer2;
    for (int k = 0; k < TRAIL_LENGTH; ++k) {
      shot.trailX[k] = 600.0f;  // trails, if any, far from the probe
      shot.trailY[k] = 40.0f;
    }
    g_SceneClock = c.clock;
    ClearScreen();
    DrawShotEntry(shot, 0);
    EXPECT_TRUE(ShowsColour(c.probeX, c.probeY, Expected(c.look)));
  }
};

TEST_F(ShotDrawingTest, CharactersZeroToThreeAndTheArenaHazards) {
  LoadBattle({0, 1, 2, 3}, 1);
  BlackBackground();
  const Case cases[] = {
      {0, 1, 2, {"shot26", 10, {224}}, 320, 240, 0, 3.0f},
      {0, 2, 2, {"shot17", 0, {255}}},
      {0, 2, 0, {nullptr, 0, {}}},  // owners 0-3 show nothing at age 0
      {0, 3, 2, {"shot26", 5, {224}}, 320, 240, 0, 5.0f},
      {0, 4, 2, {"shot17", 0, {255}}, 200, 304, 0},
      {0, 5, 2, {"shot22", 0, {192}}, 320, 246},
      {0, 7, 2, {"shot18", 0, {255}}},
      {0, 8, 2, {"shot21", 0, {255, 255, 192}}},
      {0, 6, 2, {nullptr, 0, {}}},
      {0, 9, 2, {nullptr, 0, {}}},
      {1, 1, 2, {"shot01", 3, {255}}, 320, 240, 96},
      {1, 12, 2, {"shot01", 0, {255}}},
      {1, 2, 2, {"shot02", 9, {255}}, 320, 240, 0, 0.0f, 0, 0, 4},
      {1, 4, 2, {"shot02b", 1, {255}}},
      {1, 3, 2, {"shot12", 0, {255}}},
      {1, 5, 2, {"shot10", 2, {255}}, 320, 240, 0, 0.0f, 0, 2},
      {1, 5, 1, {nullptr, 0, {}}},
      {1, 7, 2, {"shot43", 1, {192}}, 320, 240, 0, 0.0f, 0, 0, 4},
      {1, 8, 2, {"shot09", 0, {255, 255}}},
      {1, 6, 2, {nullptr, 0, {}}},
      {2, 1, 2, {"shot04", 0, {104}}},
      {2, 1, 1, {nullptr, 0, {}}},
      {2, 2, 1, {"shot05", 0, {255}}},
      {2, 3, 2, {"shot04", 0, {160}}},
      {2, 4, 2, {"shot06", 0, {255}}},
      {2, 6, 2, {"shot06", 1, {255}}},
      {2, 7, 2, {"shot08", 0, {255, 255}}},
      {2, 8, 2, {"shot09", 0, {255, 255}}},
      {2, 9, 44, {"shot15", 1, {127}}},
      {2, 11, 2, {"shot04", 0, {104}}},
      {3, 1, 2, {"shot11", 3, {255}}},
      {3, 1, 1, {nullptr, 0, {}}},
      {3, 2, 2, {"shot11", 1, {255}}},
      {3, 4, 2, {"shot11", 0, {255}}},
      {3, 5, 2, {"shot11", 2, {255}}},
      {3, 6, 2, {"shot44", 13, {255}}, 320, 236, 0, -4.0f, 5},
      {3, 6, 2, {"shot44", 9, {255}}, 320, 240, 0, 0.0f, 5},
      {3, 6, 2, {"shot44", 2, {255}}, 320, 240, 0, 0.0f, 2},
      {3, 9, 1, {"shot11", 3, {255}}},
      {51, 3, 2, {"en00", 0, {255}}},
      {51, 2, 2, {"shot61", 0, {128}}},
      {51, 4, 2, {nullptr, 0, {}}},
      {9, 3, 2, {"en00", 0, {255}}},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(ShotDrawingTest, CharactersFourToTen) {
  LoadBattle({4, 5, 8, 0}, 1);
  BlackBackground();
  const Case cases[] = {
      {4, 1, 0, {"shot23", 0, {255}}},  // owners 4-8 show at age 0
      {4, 3, 2, {"shot23", 1, {255}}},
      {4, 8, 2, {"shot19", 0, {255}}},
      {4, 4, 2, {"shot14", 0, {255}}, 200, 306},
      {4, 2, 2, {"shot13", 0, {255}}, 200, 306},
      {4, 7, 2, {"shot13", 0, {255}}, 200, 306},
      {4, 5, 2, {nullptr, 0, {}}},
      {4, 9, 2, {"shot11", 3, {255}}},
      {5, 1, 0, {"shot24", 0, {192}}},
      {5, 2, 2, {"shot25", 0, {192}}},
      {5, 4, 2, {"shot25", 0, {192}}},
      {6, 3, 2, {"shot24", 0, {192}}},
      {7, 8, 2, {"shot25", 0, {192}}},
      {5, 5, 2, {nullptr, 0, {}}},
      {7, 6, 2, {nullptr, 0, {}}},
      {5, 9, 2, {"shot11", 3, {255}}},
      {8, 1, 0, {"shot28", 0, {255}}},
      {8, 10, 2, {"shot28", 0, {255}}},
      {8, 2, 2, {"shot27", 0, {255}}},
      {8, 7, 2, {"shot28", 0, {255}}},
      {8, 5, 2, {"shot45", 0, {224}}},
      {8, 5, 8, {"shot45", 0, {127}}},
      {8, 9, 2, {"shot29", 0, {255}}},
      {8, 6, 2, {nullptr, 0, {}}},
      {8, 8, 2, {nullptr, 0, {}}},
      {8, 11, 2, {"shot11", 3, {255}}},
      {10, 9, 2, {"shot22", 0, {192}}, 320, 246},
      {10, 2, 2, {"shot17", 0, {255}}},
      {10, 1, 2, {"shot26", 7, {224}}},
  };
  for (const Case& c : cases) Check(c);
}

// Every character's drawn attacks show in a line-up where it is the only
// character with sheets of its own: none borrows a partner's pictures that
// the loader would leave out.
TEST_F(ShotDrawingTest, EveryCharactersShotsShowWithoutAPartner) {
  struct Drawn {
    int16_t character;
    std::vector<int32_t> attacks;
  };
  const Drawn table[] = {
      {0, {1, 2, 3, 4, 5, 7, 8}},       {1, {1, 2, 3, 4, 5, 7, 8}},
      {2, {1, 2, 3, 4, 5, 6, 7, 8, 9}}, {3, {1, 2, 3, 4, 5, 6}},
      {4, {1, 2, 3, 4, 6, 7, 8}},       {5, {1, 2, 3, 4, 7, 8}},
      {6, {1, 2, 3, 4, 7, 8}},          {7, {1, 2, 3, 4, 7, 8}},
      {8, {1, 2, 3, 4, 5, 7, 9, 10}},   {9, {1, 2, 3}},
      {10, {1, 2, 3, 4, 5, 7, 8, 9}},
  };
  for (const Drawn& row : table) {
    // Character 9 has no sheets: it keeps the line-up free of partners.
    LoadBattle({row.character, 9}, 1);
    BlackBackground();
    BattleObject& owner = Player(0);
    owner.x = 320.0f;
    owner.y = 240.0f;
    owner.timer = 380;
    for (int32_t attack : row.attacks) {
      SCOPED_TRACE(testing::Message() << "character " << row.character << " attack " << attack);
      BattleObject shot{};
      shot.state = 1;
      shot.characterId = row.character;
      shot.attackNumber = attack;
      shot.timer = 2;
      shot.x = 320.0f;
      shot.y = 240.0f;
      ClearScreen();
      DrawShotEntry(shot, 0);
      EXPECT_GT(LitPixels(), 0);
    }
  }
}

// Character 4's attack 2 sits on its player, turned with it: facing left
// it is mirrored. The picture's number marks its top-left corner.
TEST_F(ShotDrawingTest, Character4sBlastIsMirroredWhenItsPlayerFacesLeft) {
  LoadBattle({4, 2}, 1);
  BlackBackground();
  const uint32_t plain = CellColour("shot13", 0);
  for (int32_t facing : {0, 128}) {
    SCOPED_TRACE(facing);
    BattleObject& owner = Player(0);
    owner.x = 320.0f;
    owner.y = 234.0f;  // the blast is drawn 6 px below: centred on (320, 240)
    owner.heading = facing;
    BattleObject shot{};
    shot.state = 1;
    shot.characterId = 4;
    shot.attackNumber = 2;
    shot.timer = 3;
    shot.heading = facing;
    ClearScreen();
    DrawShotEntry(shot, 0);
    // 160 x 160 with its top-left at (240, 160); the digit "0" at (2, 2).
    const bool numberLeft = PixelAt(240 + 2, 160 + 2) != plain;
    const bool numberRight = PixelAt(240 + 157, 160 + 2) != plain;
    EXPECT_EQ(numberLeft, facing == 0);
    EXPECT_EQ(numberRight, facing == 128);
    if (facing == 128) {
      EXPECT_EQ(shot.heading, 0) << "turned half a turn";
    }
  }
}

// The trails that most owners share, through character 3's crystal: image i
// stands at trail point 3 - i once the age is past 8 - 2i, brighter the
// nearer it is to the shot.
TEST_F(ShotDrawingTest, TrailImagesAppearOnceTheShotIsPastTheirAge) {
  LoadBattle({3, 2}, 1);
  BlackBackground();
  for (int32_t age = 2; age <= 9; ++age) {
    BattleObject shot{};
    shot.state = 1;
    shot.characterId = 3;
    shot.attackNumber = 2;
    shot.timer = age;
    shot.x = 320.0f;
    shot.y = 400.0f;
    for (int k = 0; k < TRAIL_LENGTH; ++k) {
      shot.trailX[k] = 80.0f + 120.0f * static_cast<float>(k);
      shot.trailY[k] = 100.0f;
    }
    ClearScreen();
    DrawShotEntry(shot, 0);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(testing::Message() << "age " << age << " trail image " << i);
      const bool shown = age > 8 - 2 * i;
      const int x = 80 + 120 * (3 - i);
      EXPECT_TRUE(ShowsColour(x, 100, shown ? Faded(CellColour("shot11", 1), 32 * (i + 1)) : 0));
    }
  }
}

// The newest trail image of a young character-1 orb asks for cell -1 in
// one clock phase; it shows cell 7, as the other phase does.
TEST_F(ShotDrawingTest, TheYoungOrbsNewestTrailShowsCell7) {
  LoadBattle({1, 2}, 1);
  BlackBackground();
  for (int32_t clock : {0, 4}) {
    SCOPED_TRACE(clock);
    BattleObject shot{};
    shot.state = 1;
    shot.characterId = 1;
    shot.attackNumber = 4;
    shot.timer = 5;
    shot.x = 100.0f;
    shot.y = 100.0f;
    shot.trailX[0] = 320.0f;  // trail point 4 - i for i = 4
    shot.trailY[0] = 240.0f;
    for (int k = 1; k < TRAIL_LENGTH; ++k) shot.trailX[k] = 600.0f;
    g_SceneClock = clock;
    ClearScreen();
    DrawShotEntry(shot, 0);
    EXPECT_TRUE(ShowsColour(320, 240, Faded(CellColour("shot02b", 7), 120)));
  }
}

}  // namespace
