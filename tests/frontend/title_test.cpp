// The title: its input gate, the menu and its roads, the attract demo's idle
// count with F2 and the white lead-in, and the demo line-up.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "core/battle_objects.h"
#include "core/loop_state.h"
#include "core/music.h"
#include "core/selection_state.h"
#include "frontend/attract_demo.h"
#include "frontend/menu_cursor.h"
#include "frontend_kit.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/render/image.h"
#include "support/step_while.h"

namespace {

// Every test starts on the title at clock 1.
class Title : public FrontendKit {
 protected:
  void SetUp() override {
    FrontendKit::SetUp();
    Enter(SCENE_TITLE, 1);
  }
  void TearDown() override {
    // Keys held through the headless layer, like F2, are released so they cannot leak into the
    // next test.
    kit::headless::ReleaseAllKeys();
    FrontendKit::TearDown();
  }
  // Thirty idle frames bring the clock to 31, the first clock that takes input. B1 there opens the
  // menu.
  void OpenMenu() {
    Idle(30);
    Frame({{0, IN_B1}});
  }
};

// The B1 at clock 30 is ignored. The one at clock 31 opens the menu on item 1.
TEST_F(Title, TakesNoInputUpToClockThirty) {
  Idle(29);
  Frame({{0, IN_B1}});  // clock 30
  EXPECT_EQ(g_MenuCursor, 0);
  Frame({{0, IN_B1}});  // clock 31
  EXPECT_EQ(g_MenuCursor, 1);
  // Opening restarts the idle count, which still counts that frame.
  EXPECT_EQ(g_AttractTimer, 1);
  // The highlight slide also starts, one frame already run.
  EXPECT_EQ(g_HighlightTimer, HIGHLIGHT_SLIDE_FRAMES - 1);
}

// A remembered item opens the menu on the first frame, without input and before the clock-30 gate.
TEST_F(Title, FirstFrameOpensTheMenuWhereTheMemorySays) {
  g_MenuCursorMemory = 1;
  Frame();
  EXPECT_EQ(g_MenuCursor, 1);
}

// Items run 1..4 and wrap. Up from 1 gives 4, and down from 4 gives 1. B2 closes the menu to 0.
// Each move resets the idle count, here from 77 to 0.
TEST_F(Title, CursorWrapsAndEveryMoveRestartsTheIdleCount) {
  OpenMenu();
  g_AttractTimer = 77;
  Frame({{1, IN_UP}});
  EXPECT_EQ(g_MenuCursor, 4);
  EXPECT_EQ(g_AttractTimer, 0);
  Frame({{0, IN_DOWN}});
  EXPECT_EQ(g_MenuCursor, 1);
  Frame({{0, IN_B2}});
  EXPECT_EQ(g_MenuCursor, 0);
}

TEST_F(Title, MenuItemsLeadToTheirScenes) {
  struct Case {
    int32_t item;
    int32_t slot;
    int32_t next;      // -1: stays on the title
    int32_t fadeLeft;  // after the frame that carries the change out
  };
  // Item 1 leads to mode select, 3 to options and 4 to exit, and item 2 stays on the title. Slot 1
  // can choose exit but not item 1.
  const Case cases[] = {
      {1, 0, SCENE_MODE_SELECT, 29}, {2, 0, -1, 0},          {3, 0, SCENE_OPTIONS, 29},
      {4, 0, SCENE_EXIT, 30},        {4, 1, SCENE_EXIT, 30}, {1, 1, -1, 0},
  };
  for (const Case& c : cases) {
    Enter(SCENE_TITLE, 1);
    // The fade, story phase and memory are reset each case so earlier cases cannot leak in.
    g_TransitionFade = 0;
    g_StoryPhase = 5;
    g_MenuCursorMemory = 0;
    OpenMenu();
    g_MenuCursorMemory = 3;
    // Down is pressed item-1 times from item 1.
    for (int32_t i = 1; i < c.item; ++i) Frame({{0, IN_DOWN}});
    Frame({{c.slot, IN_B1}});
    Frame();
    if (c.next < 0) {
      EXPECT_EQ(g_SceneId, SCENE_TITLE) << "item " << c.item << " slot " << c.slot;
      EXPECT_GT(g_SceneClock, 0);
      continue;
    }
    EXPECT_EQ(g_SceneId, c.next) << "item " << c.item;
    EXPECT_EQ(g_SceneClock, 1);
    EXPECT_EQ(g_TransitionFade, c.fadeLeft) << "item " << c.item;
    if (c.item == 1) {
      // Choosing item 1 resets the story phase from 5 to 0.
      EXPECT_EQ(g_StoryPhase, 0);
    }
    if (c.item != 4) {
      EXPECT_EQ(g_MenuCursorMemory, 0);
    }
  }
}

// The idle count runs until the lead-in starts. A B1 during the lead-in no longer opens the menu.
// The title then ends 59 frames later, counting the B1 frame, in a four-CPU demo battle with stock
// 1 and power 2 each. The loading picture is freed by then.
TEST_F(Title, IdleTitleStartsTheDemoAfterItsLeadIn) {
  WriteLoadingPictures();
  Idle(30);
  ASSERT_TRUE(testsupport::StepWhile([] { return g_AttractTimer < ATTRACT_LEAD_IN_START; },
                                     [&] { Frame(); }, 10000, "the lead-in never starts"));
  Frame();
  EXPECT_EQ(g_AttractTimer, ATTRACT_LEAD_IN_START + 1);
  // The closed menu takes no more input once the lead-in runs.
  Frame({{0, IN_B1}});
  EXPECT_EQ(g_MenuCursor, 0);
  int32_t frames = 1;
  while (g_SceneId == SCENE_TITLE && frames < 100) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 59);
  EXPECT_EQ(g_SceneId, SCENE_BATTLE);
  EXPECT_EQ(g_AttractTimer, ATTRACT_DEMO_START);
  EXPECT_EQ(g_PlayerCount, 4);
  for (int32_t slot = 0; slot < 4; ++slot) {
    EXPECT_EQ(g_CpuControlled[slot], 1);
    EXPECT_EQ(g_HandicapSpellStock[slot], 1);
    EXPECT_EQ(g_HandicapPower[slot], 2);
  }
  EXPECT_EQ(kit::FindImage(g_LoadingPicture), nullptr);
}

// Holding F2 puts the idle count at the lead-in start in one frame. The battle then comes after 59
// frames, as in the idle path.
TEST_F(Title, F2OnTheClosedMenuStartsTheLeadInAtOnce) {
  Idle(30);
  kit::headless::SetKeyDown(KEY_F2, true);
  Frame();
  EXPECT_EQ(g_AttractTimer, ATTRACT_LEAD_IN_START + 1);
  kit::headless::SetKeyDown(KEY_F2, false);
  Idle(58);
  EXPECT_EQ(g_SceneId, SCENE_TITLE);
  Frame();
  EXPECT_EQ(g_SceneId, SCENE_BATTLE);
}

// With the menu open, F2 leaves the idle count unchanged.
TEST_F(Title, F2DoesNothingWhileTheMenuIsOpen) {
  OpenMenu();
  const int32_t before = g_AttractTimer;
  kit::headless::SetKeyDown(KEY_F2, true);
  Idle(3);
  EXPECT_EQ(g_AttractTimer, before);
}

// Clock 31 starts past the input gate, and F2 starts the lead-in. B2 then resets the idle count to
// 1, frees any loading picture and stays on the title. The expectation allows each stop point to
// fall before or after ATTRACT_PICTURE_FRAME.
TEST_F(Title, ButtonTwoStopsTheLeadInAndFreesItsLoadingPicture) {
  WriteLoadingPictures();
  for (int32_t stopAt : {1350, 1380}) {
    Enter(SCENE_TITLE, 31);
    g_AttractTimer = 0;
    g_LoadingPicture = -1;
    kit::headless::SetKeyDown(KEY_F2, true);
    Frame();
    kit::headless::SetKeyDown(KEY_F2, false);
    ASSERT_TRUE(testsupport::StepWhile([&] { return g_AttractTimer < stopAt; }, [&] { Frame(); },
                                       10000, "the attract timer stands still"));
    const int32_t picture = g_LoadingPicture;
    EXPECT_EQ(kit::FindImage(picture) != nullptr, stopAt >= ATTRACT_PICTURE_FRAME);
    Frame({{0, IN_B2}});
    EXPECT_EQ(g_AttractTimer, 1);
    EXPECT_EQ(kit::FindImage(picture), nullptr) << "stopped at " << stopAt;
    EXPECT_EQ(g_SceneId, SCENE_TITLE);
  }
}

// Across 200 seeds, each line-up gives its four slots distinct (character, costume) pairs and
// marks each pair taken. Over all seeds the characters are exactly 0, 2 and 3, and the arenas
// exactly 0 and 2.
TEST_F(Title, DemoLineUpNeverRepeatsACharacterAndCostume) {
  std::set<int32_t> characters;
  std::set<int32_t> arenas;
  for (uint32_t seed = 0; seed < 200; ++seed) {
    SeedRandom(seed);
    SetupAttractDemo();
    std::set<std::tuple<int32_t, int32_t>> seen;
    for (int32_t slot = 0; slot < 4; ++slot) {
      const int32_t id = g_Players[slot].characterId;
      characters.insert(id);
      EXPECT_TRUE(seen.emplace(id, g_CostumeSlot[slot]).second) << "seed " << seed;
      EXPECT_EQ(g_CostumeTaken[id][g_CostumeSlot[slot]], 1);
    }
    arenas.insert(g_ArenaId);
  }
  EXPECT_EQ(characters, (std::set<int32_t>{0, 2, 3}));
  EXPECT_EQ(arenas, (std::set<int32_t>{0, 2}));
}

}  // namespace
