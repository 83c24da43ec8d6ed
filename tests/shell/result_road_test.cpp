// The road from a decided match through the versus result screen back to
// character select, on the real program's loop (start-up, RunFrame) with the
// stand-in data: a one-win match whose second fighter is knocked out, the
// quote page, the statistics page and the way out, driven by the keyboard.
// Screenshots of both pages are kept in the build tree (screenshots/).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "battle/battle_driver.h"
#include "core/battle_objects.h"
#include "core/digits.h"
#include "core/glyph_text.h"
#include "core/input.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "core/story_state.h"
#include "frontend/versus_result.h"
#include "frontend/victory_quotes.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/render/image.h"
#include "shell/main_loop.h"
#include "standin_colors.h"
#include "support/standin_data.h"

namespace {

namespace fs = std::filesystem;

class ResultRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::FreshWorkDir("result-road");
    fs::create_directories(dir_ / "Data");
    testsupport::LinkStandinResource(dir_.string());
    // One round win takes the match.
    const int32_t options[11] = {1, 0, 1, 0, 0, 0, 1, 20, 19, 0, 0};
    std::ofstream(dir_ / "Data" / "config.sav", std::ios::binary)
        .write(reinterpret_cast<const char*>(options), sizeof options);
    ResetMainLoopState();
    ResetInputState();
    ResetSettingsState();
    ResetDigitStrips();
    ResetBattleObjects();
    ResetSelectionState();
    ResetStoryState();
    g_QuoteIndex = g_ResultStatsPage = g_SceneExitTimer = 0;
    kit::headless::UseHeadlessBackend({});
    previousStartDir_ = kit::StartDirectory();
    kit::SetStartDirectory(dir_.string());
    ASSERT_EQ(StartGame(), StartOutcome::kRunLoop);
  }
  void TearDown() override {
    kit::headless::ReleaseAllKeys();
    ShutdownGame();
    kit::SetStartDirectory(previousStartDir_);
    fs::remove_all(dir_);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(RunFrame());
  }
  void PressZ() {
    kit::headless::SetKeyDown(KEY_Z, true);
    ASSERT_TRUE(RunFrame());
    kit::headless::SetKeyDown(KEY_Z, false);
  }
  void RunUntilClock(int32_t clock) {
    for (int i = 0; i < 1000 && g_SceneClock < clock; ++i) ASSERT_TRUE(RunFrame());
  }
  static uint32_t Presented(int x, int y) {
    return kit::headless::PresentedFrame()[static_cast<size_t>(y) * 640 + x] & 0xFFFFFF;
  }
  static void Keep(const char* name) {
    const fs::path shots = fs::path(KORVANTH_BINARY_DIR) / "screenshots";
    fs::create_directories(shots);
    EXPECT_TRUE(
        kit::headless::SaveFramePng(kit::headless::PresentedFrame(), (shots / name).string()));
  }

  fs::path dir_;
  std::string previousStartDir_;
};

TEST_F(ResultRoad, AKnockOutLeadsThroughBothPagesBackToCharacterSelect) {
  g_PlayerCount = 2;
  g_Players[0].characterId = 3;
  g_Players[1].characterId = 0;
  g_ArenaId = 0;
  EnterBattle();
  g_SceneId = SCENE_BATTLE;
  g_SceneClock = 0;
  Frames(300);
  g_ShotsFired[0] = 4;
  g_ShotsHit[0] = 3;
  g_Players[1].state = STATE_HIT_SLIDE;
  g_Players[1].hp = -5;
  for (int i = 0; i < 1000 && g_SceneId == SCENE_BATTLE; ++i) Frames(1);
  ASSERT_EQ(g_SceneId, SCENE_VERSUS_RESULT);
  EXPECT_EQ(g_MatchWinner, 1);

  // The quote page: slot 0's portrait of the chosen quote, opaque from 110.
  RunUntilClock(121);
  EXPECT_EQ(g_ResultStatsPage, 0);
  const int32_t cell = QuotePortraitTable[3][g_QuoteIndex];
  EXPECT_EQ(Presented(210, 164), standin::CellColor("Resource\\b_ni.dat", cell));
  Keep("versus_quote.png");

  PressZ();
  EXPECT_EQ(g_ResultStatsPage, 1);
  Frames(25);
  // Each column's picture: character 3 for slot 0, character 0 for slot 1.
  EXPECT_EQ(Presented(170, 150), standin::CellColor("Resource\\c_bg.dat", 3));
  EXPECT_EQ(Presented(300, 150), standin::CellColor("Resource\\c_bg.dat", 0));
  Keep("versus_stats.png");

  RunUntilClock(231);
  PressZ();
  EXPECT_EQ(g_SceneExitTimer, 39);
  for (int i = 0; i < 60 && g_SceneId == SCENE_VERSUS_RESULT; ++i) Frames(1);
  EXPECT_EQ(g_SceneId, SCENE_CHARACTER_SELECT);
  EXPECT_EQ(g_MatchesWon[0], 1);
  EXPECT_EQ(g_ShotsFired[0], 0);
  EXPECT_EQ(g_ShotsHit[0], 0);
  for (const int32_t sheet : g_GlyphSheetsB) EXPECT_EQ(kit::FindImage(sheet), nullptr);
}

}  // namespace
