// The dialogue scene over the battle picture: bars, portraits, text box and
// page while it opens, plays and closes.
#include "story/dialogue_scene.h"

#include <gtest/gtest.h>

#include "battle/dialogue_script.h"
#include "battle/story_fixture.h"
#include "core/battle_objects.h"
#include "core/glyph_text.h"
#include "core/input.h"
#include "core/shift_jis.h"
#include "core/story_stages.h"
#include "core/story_state.h"
#include "platform/kit.h"

namespace {

constexpr uint32_t PAINT = 0x406080;
constexpr uint32_t BLACK = 0x000000;

class DialogueScene : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    UseStandinData();
    // Sheet A the player's portraits, sheet B the opponent's.
    SetupStoryStage(1);
    LoadGlyphSheets(1);
    g_StoryStage = 1;
    g_PortraitType[0] = 0;
    g_PortraitExpression[0] = 2;
    g_PortraitType[1] = 1;
    g_PortraitExpression[1] = 3;
    g_SpeakerSide = 0;
    g_SpeakerChanged = 0;
  }

  static void DrawWith(int32_t phase, int32_t fade) {
    SetBlendMode(BLEND_NONE, 255);
    DrawRectangle(0, 0, 640, 480, 0xFF000000u | PAINT, 1);
    g_StoryPhase = phase;
    g_StoryFade = fade;
    DrawStoryDialogue();
  }

  static uint32_t Left() { return CellColor("Resource\\b_ka.dat", 2); }
  static uint32_t Right() { return CellColor("Resource\\b_te.dat", 3); }
  static uint32_t Dimmed(uint32_t under, uint32_t portrait) {
    return Blend(under, BLEND_ALPHA, 224, Tinted(portrait, 160));
  }
};

TEST_F(DialogueScene, WaitingShowsOnlyTheBars) {
  DrawWith(60, 0);
  EXPECT_EQ(Pixel(320, 31), BLACK);
  EXPECT_EQ(Pixel(320, 448), BLACK);
  EXPECT_EQ(Pixel(320, 32), PAINT);
  EXPECT_EQ(Pixel(320, 447), PAINT);
  EXPECT_EQ(Pixel(100, 200), PAINT);
}

TEST_F(DialogueScene, PlayingPortraitsRestWithTheSpeakerInFront) {
  UseScript("_", 2);
  DrawWith(130, 0);
  // The speaking left side at (165, 163): its right edge (a keyed border)
  // lets the dimmed right side through, which stands at (485, 169).
  EXPECT_EQ(Pixel(100, 100), Left());
  EXPECT_EQ(Pixel(343, 100), Left());
  EXPECT_EQ(Pixel(344, 100), Dimmed(PAINT, Right()));
  EXPECT_EQ(Pixel(10, 401), Left());
  EXPECT_EQ(Pixel(10, 402), PAINT);
  EXPECT_EQ(Pixel(630, 407), Dimmed(PAINT, Right()));
  EXPECT_EQ(Pixel(630, 408), PAINT);
  EXPECT_EQ(Pixel(305, 200), Left());
  EXPECT_EQ(Pixel(600, 420), Blend(PAINT, BLEND_ALPHA, 192, BLACK)) << "the text box";
}

TEST_F(DialogueScene, AChangeOfSpeakerWalksBothPortraitsToTheirPlaces) {
  UseScript("_", 2);
  g_SpeakerSide = 1;
  g_SpeakerChanged = 1;
  g_Players[0].timer2 = 10;
  // At the start of the walk both stand at (160, 166) and (480, 166).
  DrawWith(130, 0);
  EXPECT_EQ(Pixel(10, 404), Dimmed(PAINT, Left()));
  EXPECT_EQ(Pixel(10, 405), PAINT);
  EXPECT_EQ(Pixel(630, 404), Right());
  EXPECT_EQ(Pixel(630, 405), PAINT);
  EXPECT_EQ(Pixel(301, 100), Right());
  EXPECT_EQ(Pixel(300, 100), Dimmed(PAINT, Left()));
  EXPECT_EQ(g_Players[0].timer2, 9);
  // Ten frames on, the right side speaks from (475, 163).
  g_Players[0].timer2 = 0;
  DrawWith(130, 0);
  EXPECT_EQ(Pixel(296, 100), Right());
  EXPECT_EQ(Pixel(295, 100), Dimmed(PAINT, Left()));
  EXPECT_EQ(Pixel(630, 401), Right());
  EXPECT_EQ(Pixel(630, 402), PAINT);
  EXPECT_EQ(g_Players[0].timer2, 0);
}

TEST_F(DialogueScene, ThePageIsDrawnAtFullBrightnessOverTheBox) {
  UseScript(ToShiftJis("あい\\_").c_str(), 2);
  ParseDialoguePage(1);
  // The speaking side without a portrait: the dimmed side is drawn last.
  g_SpeakerSide = 0;
  g_PortraitType[0] = PORTRAIT_HIDDEN;
  DrawWith(130, 0);
  EXPECT_EQ(Pixel(30, 340), CellColor("Resource\\Fnt\\fnt_a0.dat", 0x82A0 - 0x8140));
}

TEST_F(DialogueScene, OpeningSlidesThePortraitsInAndFadesTheBoxIn) {
  DrawWith(119, 32);
  EXPECT_EQ(Pixel(320, 31), BLACK);
  EXPECT_EQ(Pixel(100, 200), PAINT);
  EXPECT_EQ(Pixel(600, 420), PAINT);
  DrawWith(119, 16);
  EXPECT_EQ(Pixel(600, 420), Blend(PAINT, BLEND_ALPHA, 80, BLACK));
  EXPECT_EQ(Pixel(100, 200), PAINT) << "still beyond the edge";
  // Two frames before the end the sides stand 8 px out, at 152 and 488.
  DrawWith(119, 2);
  EXPECT_EQ(Pixel(0, 100), Left());
  EXPECT_EQ(Pixel(330, 100), Left());
  EXPECT_EQ(Pixel(331, 100), Dimmed(PAINT, Right()));
}

TEST_F(DialogueScene, ClosingRetractsTheBarsOrFadesThePrologueToBlack) {
  g_StoryStage = 3;
  DrawWith(200, 16);
  EXPECT_EQ(Pixel(320, 15), BLACK);
  EXPECT_EQ(Pixel(320, 16), PAINT);
  EXPECT_EQ(Pixel(320, 464), BLACK);
  EXPECT_EQ(Pixel(320, 463), PAINT);
  EXPECT_EQ(Pixel(600, 420), Blend(PAINT, BLEND_ALPHA, 80, BLACK));
  // A frame into the closing the portraits have moved out by 2 px.
  DrawWith(200, 31);
  EXPECT_EQ(Pixel(341, 100), Left());
  EXPECT_EQ(Pixel(342, 100), Dimmed(PAINT, Right()));
  EXPECT_EQ(Pixel(308, 100), Left());

  g_StoryStage = 0;
  DrawWith(200, 8);
  EXPECT_EQ(Pixel(320, 31), BLACK);
  EXPECT_EQ(Pixel(320, 200), Blend(PAINT, BLEND_ALPHA, 191, BLACK));
}

TEST_F(DialogueScene, TheEndMarkStartsTheClosing) {
  UseScript("_", 3);
  g_StoryStage = 3;
  g_HeldButton[0][0] = 1;
  DrawWith(150, 0);
  EXPECT_EQ(g_StoryFade, 32);
  UseScript("_", 3);
  g_HeldButton[0][0] = 0;
  g_StoryFade = 0;
  DrawWith(150, 0);
  EXPECT_EQ(g_StoryFade, 0);
}

TEST_F(DialogueScene, HiddenPortraitsAreNotDrawn) {
  g_PortraitType[0] = PORTRAIT_HIDDEN;
  g_PortraitType[1] = PORTRAIT_HIDDEN;
  UseScript("_", 2);
  DrawWith(130, 0);
  EXPECT_EQ(Pixel(100, 100), PAINT);
  EXPECT_EQ(Pixel(560, 100), PAINT);
}

}  // namespace
