// The versus result screen: who turns its pages and when, the quote and
// portrait of the winner, the statistics page and its rates, the way back
// to character select, and the number printer it shares with the story.
#include "frontend/versus_result.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "battle/arena_map.h"
#include "core/battle_objects.h"
#include "core/digits.h"
#include "core/glyph_text.h"
#include "core/loop_state.h"
#include "core/resources.h"
#include "core/selection_state.h"
#include "frontend/menu_set.h"
#include "frontend/victory_quotes.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/render/image.h"
#include "screens_kit.h"
#include "standin_colors.h"
#include "support/pixel_colors.h"
#include "support/step_while.h"

namespace {

class VersusResult : public ScreensKit {
 protected:
  void SetUp() override {
    ScreensKit::SetUp();
    ResetBattleObjects();
    g_QuoteIndex = g_ResultStatsPage = g_SceneExitTimer = 0;
    g_ScreenCapture = CreateBlankImage(640, 480);
    g_PlayerCount = 2;
    g_Players[0].characterId = 0;
    g_Players[1].characterId = 2;
    g_MatchWinner = 1;
  }
  // Frames up to and including clock `last`, pressing nothing.
  void RunTo(int32_t last) {
    ASSERT_TRUE(testsupport::StepWhile([&] { return g_SceneClock <= last; }, [&] { Frame(); },
                                       last + 1000, "the scene clock stands still"));
  }
};

TEST_F(VersusResult, OnlyTheHumanWinnerTurnsThePagesAndOnlyAfterTheirGates) {
  Enter(SCENE_VERSUS_RESULT, 120);
  Frame({{0, IN_B1}});  // t 120: too early
  EXPECT_EQ(g_ResultStatsPage, 0);
  Frame({{1, IN_B1}});  // t 121: another human
  EXPECT_EQ(g_ResultStatsPage, 0);
  Frame({{0, IN_B1}});  // t 122
  EXPECT_EQ(g_ResultStatsPage, 1);
  EXPECT_EQ(g_SceneClock, 201);
  RunTo(229);
  Frame({{0, IN_B1}});  // t 230: too early
  EXPECT_EQ(g_SceneExitTimer, 0);
  Frame({{1, IN_B1}});
  EXPECT_EQ(g_SceneExitTimer, 0);
  Frame({{0, IN_B1}});  // t 232
  EXPECT_EQ(g_SceneExitTimer, 39);
  Frame();
  Frame({{0, IN_B1}});  // a press during the countdown changes nothing
  EXPECT_EQ(g_SceneExitTimer, 37);
  EXPECT_EQ(g_ResultStatsPage, 1);
}

TEST_F(VersusResult, ACpuWinnersPagesAreTurnedByAnyHumanInPlay) {
  struct Case {
    int32_t winner;
    int32_t cpu[4];
    int32_t presser;
    bool turns;
  };
  const Case cases[] = {
      {2, {0, 1, 0, 0}, 1, false},
      {2, {0, 1, 0, 0}, 0, true},
      {2, {0, 1, 0, 0}, 2, true},
      {2, {0, 1, 0, 0}, 3, false},  // slot 3 is not in play
      {1, {1, 1, 0, 0}, 2, true},
      {3, {1, 0, 1, 0}, 1, true},
      {3, {0, 0, 0, 0}, 0, false},
      // A winner that names no slot (a stale record): any human in play.
      {0, {0, 1, 0, 0}, 0, true},
      {7, {1, 0, 0, 0}, 2, true},
      {-3, {0, 0, 0, 0}, 1, true},
  };
  g_PlayerCount = 3;
  for (const Case& c : cases) {
    g_ResultStatsPage = 0;
    g_MatchWinner = c.winner;
    for (int32_t slot = 0; slot < 4; ++slot) g_CpuControlled[slot] = c.cpu[slot];
    Enter(SCENE_VERSUS_RESULT, 150);
    Frame({{c.presser, IN_B1}});
    EXPECT_EQ(g_ResultStatsPage == 1, c.turns) << "winner " << c.winner << " presser " << c.presser;
  }
}

TEST_F(VersusResult, TheCountdownCapturesAtOneAndLeavesForCharacterSelectAtZero) {
  struct Case {
    int32_t teamMode;
    int32_t next;
  };
  for (const Case c : {Case{0, SCENE_CHARACTER_SELECT}, Case{1, SCENE_TEAM_CHARACTER_SELECT}}) {
    LoadGlyphSheets(999);
    g_TeamMode = c.teamMode;
    g_ResultStatsPage = 1;
    g_SceneExitTimer = 3;
    for (int32_t slot = 0; slot < 4; ++slot) {
      g_CpuControlled[slot] = 1;
      g_CostumeSlot[slot] = 2;
      g_Score[slot] = g_MatchesWon[slot] = g_DamageDealt[slot] = g_ShotsFired[slot] = 10;
      g_ShotsHit[slot] = g_KnockOuts[slot] = g_BlocksBroken[slot] = g_ItemsCollected[slot] = 10;
      g_SpecialItemLevel[slot] = 10;
    }
    g_CostumeTaken[3][1] = 1;
    Enter(SCENE_VERSUS_RESULT, 260);
    Frame();
    EXPECT_FALSE(captured);
    Frame();
    EXPECT_TRUE(captured);
    EXPECT_EQ(g_SceneId, SCENE_VERSUS_RESULT);
    Frame();
    EXPECT_EQ(g_SceneId, c.next);
    EXPECT_EQ(g_SceneClock, 1);
    EXPECT_EQ(g_ResultStatsPage, 0);
    EXPECT_EQ(g_SceneExitTimer, 0);
    EXPECT_EQ(g_CostumeTaken[3][1], 0);
    for (const int32_t sheet : g_GlyphSheetsB) EXPECT_EQ(kit::FindImage(sheet), nullptr);
    for (int32_t slot = 0; slot < 4; ++slot) {
      const int32_t cleared = slot < g_PlayerCount ? 0 : 10;
      EXPECT_EQ(g_CpuControlled[slot], 0);
      EXPECT_EQ(g_CostumeSlot[slot], 0);
      EXPECT_EQ(g_Score[slot], 10);
      EXPECT_EQ(g_MatchesWon[slot], 10);
      for (const int32_t* stat : {g_DamageDealt, g_ShotsFired, g_ShotsHit, g_KnockOuts,
                                  g_BlocksBroken, g_ItemsCollected, g_SpecialItemLevel}) {
        EXPECT_EQ(stat[slot], cleared) << "slot " << slot;
      }
    }
  }
}

TEST_F(VersusResult, RatesAreTruncatedPercentagesAndZeroWithoutADivisor) {
  struct Case {
    int32_t hit, fired, broken, breakable, rounds;
    int32_t hitRate, blockRate;
  };
  const Case cases[] = {
      {3, 4, 3, 10, 2, 75, 15}, {0, 0, 1, 0, 3, 0, 0},       {5, 0, 2, 5, 0, 0, 0},
      {1, 3, 2, 3, 1, 33, 66},  {7, 7, 40, 20, 2, 100, 100}, {29, 100, 0, 12, 1, 29, 0},
  };
  for (const Case& c : cases) {
    g_ShotsHit[1] = c.hit;
    g_ShotsFired[1] = c.fired;
    g_BlocksBroken[1] = c.broken;
    g_BreakableBlockCount = static_cast<int16_t>(c.breakable);
    g_RoundNumber = c.rounds;
    EXPECT_EQ(HitRate(1), c.hitRate) << c.hit << "/" << c.fired;
    EXPECT_EQ(BlockRate(1), c.blockRate) << c.broken << "/" << c.breakable << "x" << c.rounds;
  }
}

uint32_t DigitColour(int32_t digit) {
  return standin::CellColor("Resource\\font00.dat", digit);
}

TEST_F(VersusResult, StatNumbersRunLeftFromTheLastDigitUntinted) {
  LoadDigitStrips();
  ClearDrawTarget();
  SetBlendMode(BLEND_NONE, 255);
  SetDrawTint(0, 0, 0);
  DrawStatNumber(208, 300, 1234);
  EXPECT_EQ(ScreenAt(208, 300), DigitColour(4));
  EXPECT_EQ(ScreenAt(196, 300), DigitColour(3));
  EXPECT_EQ(ScreenAt(184, 300), DigitColour(2));
  EXPECT_EQ(ScreenAt(172, 300), DigitColour(1));
  EXPECT_FALSE(AnyLit(150, 300, 172, 316));
  DrawStatNumber(100, 200, 0);
  DrawStatNumber(400, 200, -5);
  for (const int x : {100, 400}) {
    EXPECT_EQ(ScreenAt(x, 200), DigitColour(0)) << x;
    EXPECT_FALSE(AnyLit(x - 30, 200, x, 216)) << x;
  }
  DrawStatNumber(500, 100, 999999999);
  EXPECT_EQ(ScreenAt(500 - 96, 100), DigitColour(9));
  EXPECT_FALSE(AnyLit(500 - 120, 100, 500 - 96, 116));
  ResetDigitStrips();
}

// The number whose last digit's top-left corner is at (x, y), read leftwards
// digit by digit; -1 when no digit stands there.
int32_t ShownNumberAt(int x, int y) {
  int32_t value = -1;
  for (int32_t place = 1;; x -= 12, place *= 10) {
    int32_t digit = 0;
    while (digit < 10 && ScreenAt(x, y) != DigitColour(digit)) ++digit;
    if (digit == 10) return value;
    value = (value < 0 ? 0 : value) + digit * place;
  }
}

// Each row of the statistics page: its label picture beside its own value,
// read from the finished page in the first column.
TEST_F(VersusResult, EachStatisticsLabelStandsBesideItsOwnValue) {
  LoadMenuSet();
  LoadDigitStrips();
  struct Row {
    const char* name;
    int32_t labelCell;
    int32_t valueY;
    int32_t value;
  };
  const Row rows[] = {
      {"score", 0, 135, 71},      {"hit rate", 2, 185, 25}, {"knock-outs", 3, 235, 3},
      {"block rate", 4, 285, 40}, {"damage", 5, 335, 678},  {"matches won", 1, 385, 9},
  };
  g_Score[0] = 71;
  g_ShotsHit[0] = 1;
  g_ShotsFired[0] = 4;
  g_KnockOuts[0] = 3;
  g_BlocksBroken[0] = 2;
  g_BreakableBlockCount = 5;
  g_RoundNumber = 1;
  g_DamageDealt[0] = 678;
  g_MatchesWon[0] = 9;
  g_ResultStatsPage = 1;
  Enter(SCENE_VERSUS_RESULT, 225);
  Frame();
  const standin::Point probe = standin::ProbePoint(96, 25);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ScreenAt(10 + probe.x, row.valueY - 5 + probe.y),
              standin::CellColor("Resource\\font02.dat", row.labelCell));
    EXPECT_EQ(ShownNumberAt(208, row.valueY), row.value);
  }
  ResetDigitStrips();
}

// At clock 100 the quote is drawn and the winner's portrait sheet loaded;
// from 110 the portrait of that quote stands at (210, 164).
TEST_F(VersusResult, TheWinnersPortraitOfTheChosenQuoteIsShown) {
  LoadMenuSet();
  LoadGlyphSheets(999);
  struct Case {
    int32_t winner;
    int16_t character;
  };
  for (const Case c : {Case{1, 0}, Case{2, 3}, Case{2, 4}}) {
    g_MatchWinner = c.winner;
    g_Players[c.winner - 1].characterId = c.character;
    Enter(SCENE_VERSUS_RESULT, 99);
    Frame();
    Frame();
    ASSERT_GE(g_QuoteIndex, 0);
    ASSERT_LT(g_QuoteIndex, QUOTES_PER_CHARACTER);
    const int32_t cell = QuotePortraitTable[c.character][g_QuoteIndex];
    EXPECT_NE(kit::FindImage(g_PlayerArt[c.winner - 1][PLAYER_ART_PORTRAITS + cell]), nullptr);
    RunTo(110);
    const char* codes[] = {"ka", "te", "wo", "ni", "da"};
    EXPECT_EQ(ScreenAt(210, 164),
              standin::CellColor(std::string("Resource\\b_") + codes[c.character] + ".dat", cell))
        << "character " << c.character << " quote " << g_QuoteIndex;
  }
}

// Characters without a portrait, quote or column picture, and winners that
// name no slot, still run the whole screen; a column without a picture
// shows none.
TEST_F(VersusResult, MissingPicturesAndUnknownWinnersDrawNothingInTheirPlace) {
  LoadMenuSet();
  LoadDigitStrips();
  LoadGlyphSheets(999);
  const uint32_t columnPicture = standin::CellColor("Resource\\c_bg.dat", 2);
  struct Case {
    int32_t winner;
    int16_t character;  // of slot 0
  };
  for (const Case c : {Case{1, 9}, Case{1, 7}, Case{1, -1}, Case{1, 300}, Case{0, 0}, Case{5, 0}}) {
    g_MatchWinner = c.winner;
    g_Players[0].characterId = c.character;
    g_Players[1].characterId = 2;
    g_ResultStatsPage = 0;
    Enter(SCENE_VERSUS_RESULT, 95);
    RunTo(121);
    Frame({{0, IN_B1}});
    ASSERT_EQ(g_ResultStatsPage, 1) << c.winner << " " << c.character;
    RunTo(225);
    EXPECT_EQ(ScreenAt(300, 150), columnPicture);
    for (int32_t cell = 0; cell < 6 && c.character != cell; ++cell) {
      EXPECT_NE(ScreenAt(172, 150), standin::CellColor("Resource\\c_bg.dat", cell));
    }
  }
  g_Players[1].characterId = 7;
  Frame();
  EXPECT_NE(ScreenAt(300, 150), columnPicture);
  ResetDigitStrips();
}

// Every quote the random pick can choose has text for characters 0-5;
// the rows of the other characters are empty.
TEST(VictoryQuotes, CharactersZeroToFiveHaveSixQuotesAndTheRestNone) {
  for (int32_t c = 0; c < QUOTE_CHARACTERS; ++c) {
    for (int32_t q = 0; q < QUOTES_PER_CHARACTER; ++q) {
      for (int32_t line = 0; line < QUOTE_LINES; ++line) {
        const bool mustHaveText = c < 6 && line == 0;
        const bool hasText = VictoryQuoteTable[c][q][line].text[0] != 0;
        if (mustHaveText || c >= 6) {
          EXPECT_EQ(hasText, mustHaveText) << c << " " << q << " " << line;
        }
      }
    }
  }
}

// The frame's marked corner (its cell number, top-left in the picture) as it
// spins in: where a turn of (t - 80) x 16 steps puts it (negative turns
// counter-clockwise, so the frame turns clockwise back to upright), and not
// where the opposite turn would.
TEST_F(VersusResult, TheFrameTurnsClockwiseBackToUpright) {
  LoadMenuSet();
  const uint32_t kak = standin::CellColor("Resource\\kak.dat", 0);
  const double step = 2.0 * 3.14159265358979 / 256.0;
  for (const int32_t t : {68, 72, 76}) {
    SCOPED_TRACE(testing::Message() << "clock " << t);
    auto frameAt = [&](bool withFrame) {
      const int32_t kept = g_GraphicSlots[MENU_KAK][0];
      if (!withFrame) g_GraphicSlots[MENU_KAK][0] = 0;
      ClearDrawTarget();
      Enter(SCENE_VERSUS_RESULT, t);
      Frame();
      g_GraphicSlots[MENU_KAK][0] = kept;
      return kit::headless::BackBufferPixels();
    };
    const kit::PictureBuffer under = frameAt(false);
    const kit::PictureBuffer drawn = frameAt(true);
    const int alpha = static_cast<int>(static_cast<float>(t - 60) * 0.05f * 255.0f);
    const double scale = 1.0 + 0.09 * (80 - t);
    // Pixels of the number, neither the plain frame nor what lies under it,
    // around where a turn puts the number's middle (3, 4) of the 187 x 174
    // picture.
    auto numberPixelsAt = [&](double turn) {
      const double dx = (3 - 93.5) * scale;
      const double dy = (4 - 87) * scale;
      const int cx = static_cast<int>(2 * t + 290 + dx * std::cos(turn) - dy * std::sin(turn));
      const int cy = static_cast<int>(192 + dx * std::sin(turn) + dy * std::cos(turn));
      int count = 0;
      for (int y = cy - 2; y <= cy + 2; ++y) {
        for (int x = cx - 2; x <= cx + 2; ++x) {
          const size_t i = static_cast<size_t>(y) * 640 + x;
          const uint32_t below = under[i] & 0xFFFFFF;
          const uint32_t seen = drawn[i] & 0xFFFFFF;
          count +=
              seen != below && seen != testsupport::Blend(below, BLEND_ALPHA, alpha, kak) ? 1 : 0;
        }
      }
      return count;
    };
    const double turn = (t - 80) * 16 * step;
    EXPECT_GT(numberPixelsAt(turn), 0);
    if (t != 72) {
      EXPECT_EQ(numberPixelsAt(-turn), 0);
    }
  }
}

}  // namespace
