// One frame of a playing dialogue: waiting for players to appear, advancing
// on slot 0's buttons, the end of the scene, and the page drawn with the
// speaking side's glyph set.
#include "story/dialogue_step.h"

#include <gtest/gtest.h>

#include <string>

#include "battle/dialogue_script.h"
#include "battle/story_fixture.h"
#include "core/battle_objects.h"
#include "core/glyph_text.h"
#include "core/input.h"
#include "core/loop_state.h"
#include "core/selection_state.h"
#include "core/shift_jis.h"
#include "core/story_state.h"

namespace {

constexpr auto A = ToShiftJis("あ");
constexpr auto I = ToShiftJis("い");

class DialogueStep : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    g_PlayerCount = 2;
    g_StoryPhase = 119;
  }

  // A step with slot 0's button 1 and 3 counters as given.
  int32_t Step(int32_t button1 = 0, int32_t button3 = 0, int32_t stage = 1) {
    HoldOnly({});
    g_HeldButton[0][0] = button1;
    g_HeldButton[2][0] = button3;
    return StepDialogue(stage);
  }

  // Loads a script of pages "0\", "1\", ... and parses the first.
  static void Pages(int n) {
    std::string script;
    for (int i = 0; i < n; ++i) script += std::string("0") + static_cast<char>('a' + i) + "\\";
    UseScript(script + "_");
    ParseDialoguePage(1);
  }

  static int32_t PageShown() { return g_DialoguePage[0][0] & 0xFF; }
};

TEST_F(DialogueStep, ButtonOneAdvancesOncePerPressAndButtonThreeEveryFrame) {
  Pages(6);
  ASSERT_EQ(PageShown(), 'a');
  EXPECT_EQ(Step(1), 0);
  EXPECT_EQ(PageShown(), 'b');
  EXPECT_EQ(g_HeldButton[0][0], 99) << "the press is not marked as taken";
  Step(2);
  EXPECT_EQ(PageShown(), 'c');
  Step(3);
  EXPECT_EQ(PageShown(), 'c');
  Step(0, 1);
  Step(0, 40);
  EXPECT_EQ(PageShown(), 'e');
  Step();
  EXPECT_EQ(PageShown(), 'e');
}

TEST_F(DialogueStep, AnAppearingPlayerHoldsTheDialogueUntilItIsIn) {
  struct Case {
    int32_t counters[2];
    bool press;
    bool advances;
    int32_t countersAfter[2];
  };
  const Case cases[] = {
      {{1, 0}, true, false, {1, 0}},    {{0, 28}, true, false, {0, 28}},
      {{29, 0}, false, true, {29, 0}},  {{40, -1}, false, true, {40, 0}},
      {{0, 30}, false, false, {0, 30}}, {{0, 30}, true, true, {0, 30}},
      {{-1, 5}, false, true, {0, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.counters[0] << ", " << c.counters[1] << " press " << c.press);
    Pages(2);
    g_AppearCounter[0] = c.counters[0];
    g_AppearCounter[1] = c.counters[1];
    Step(c.press ? 1 : 0);
    EXPECT_EQ(PageShown(), c.advances ? 'b' : 'a');
    EXPECT_EQ(g_AppearCounter[0], c.countersAfter[0]);
    EXPECT_EQ(g_AppearCounter[1], c.countersAfter[1]);
  }
  // Only the players in play are waited for.
  Pages(2);
  g_AppearCounter[0] = 0;
  g_AppearCounter[1] = 0;
  g_AppearCounter[2] = 5;
  Step(1);
  EXPECT_EQ(PageShown(), 'b');
}

TEST_F(DialogueStep, TheSceneEndsAtItsEndMark) {
  const std::string a = A.c_str();
  // The end mark on the line of the last page: the next press ends it.
  UseScript(a + "\\_");
  ParseDialoguePage(1);
  EXPECT_EQ(Step(1), 1);
  // With a line break before it, one more (empty) page comes first.
  UseScript(a + "\\\r\n_");
  ParseDialoguePage(1);
  EXPECT_EQ(Step(1), 0);
  EXPECT_EQ(g_DialoguePage[0][0], 0);
  EXPECT_EQ(Step(1), 1);
  // A script without an end mark ends where its text does.
  UseScript(a + "\\" + a);
  ParseDialoguePage(1);
  EXPECT_EQ(Step(1), 0);
  EXPECT_EQ(Step(1), 1);
  // So does one whose last speaker is cut short by a byte 0 in the file:
  // the pages after that byte never show.
  UseScript(a + "\\>1P" + std::string(1, '\0') + a + "\\" + a + "\\_");
  ParseDialoguePage(1);
  EXPECT_EQ(Step(1), 0);
  EXPECT_EQ(g_DialoguePage[0][0], 0);
  EXPECT_EQ(Step(1), 1);
}

TEST_F(DialogueStep, TheLastPictureOfAnAftermathIsCapturedForTheTally) {
  struct Case {
    int32_t phase;
    int32_t stage;
    uint8_t capture;
  };
  for (const Case& c :
       {Case{121, 2, 1}, Case{200, 16, 1}, Case{121, 3, 0}, Case{121, 0, 0}, Case{120, 2, 0}}) {
    UseScript("_", c.stage);
    g_StoryPhase = c.phase;
    g_CaptureRequest = 0;
    EXPECT_EQ(Step(1, 0, c.stage), 1);
    EXPECT_EQ(g_CaptureRequest, c.capture) << c.phase << " " << c.stage;
  }
}

TEST_F(DialogueStep, TheSpeakerChangeIsMarkedForOneAdvance) {
  UseScript(">1P0\\>2A0\\>2A1\\>1P0\\_");
  ParseDialoguePage(1);
  const uint8_t changed[] = {1, 0, 1};
  for (const uint8_t expected : changed) {
    Step(1);
    EXPECT_EQ(g_SpeakerChanged, expected);
  }
  // A frame without an advance leaves the mark alone.
  Step();
  EXPECT_EQ(g_SpeakerChanged, 1);
}

class DialoguePageDrawing : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    UseStandinData();
    LoadGlyphSheets(0);
  }
};

// The stand-in glyph sheets mark each glyph window's top-left pixel with
// the colour of its cell.
uint32_t GlyphMark(char set, int32_t code) {
  const int32_t index = code - GLYPH_CODE_BASE;
  const std::string path =
      std::string("Resource\\Fnt\\fnt_") + set + std::to_string(index / GLYPHS_PER_SHEET) + ".dat";
  return CellColor(path, index % GLYPHS_PER_SHEET);
}

TEST_F(DialoguePageDrawing, EachSideSpeaksWithItsOwnGlyphSet) {
  const std::string a = A.c_str(), i = I.c_str();
  constexpr int32_t codeA = 0x82A0, codeI = 0x82A2, codeKanji = 0x9C9F;
  // "AB" has no glyph but takes its column.
  UseScript(a + "AB" + i + "~" + "\x9C\x9F" + "\\_");
  ParseDialoguePage(1);
  for (const int32_t side : {0, 1}) {
    SCOPED_TRACE(side);
    const char set = side == 0 ? 'a' : 'b';
    g_SpeakerSide = side;
    DrawDialoguePage();
    EXPECT_EQ(Pixel(30, 340), GlyphMark(set, codeA));
    EXPECT_EQ(Pixel(78, 340), GlyphMark(set, codeI));
    EXPECT_EQ(Pixel(30, 364), GlyphMark(set, codeKanji)) << "a glyph of the fourth sheet";
  }
  EXPECT_NE(GlyphMark('a', codeA), GlyphMark('b', codeA));
}

}  // namespace
