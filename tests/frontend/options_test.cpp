// The options screen: its rows and their limits, the cursor, the sound of
// every press, the volumes heard at once, values from a damaged settings
// file, and the two ways out.
#include "frontend/options.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "core/glyph_text.h"
#include "core/loop_state.h"
#include "core/resources.h"
#include "core/settings.h"
#include "core/shift_jis.h"
#include "frontend/button_config.h"
#include "frontend/menu_cursor.h"
#include "platform/kit.h"
#include "platform/render/image.h"
#include "screens_kit.h"

namespace {

// The fixture starts the options scene at clock 1 with the cursor on row 0. OnRow sets the cursor
// directly rather than through input.
class Options : public ScreensKit {
 protected:
  void SetUp() override {
    ScreensKit::SetUp();
    g_OptionsCursor = 0;
    Enter(SCENE_OPTIONS, 1);
  }
  void OnRow(int32_t row) { g_OptionsCursor = row; }
};

// Maps a setting row 0..8 to its g_GameConfig field in the order the screen lists them. row must
// be below OPTIONS_SETTING_ROWS, since it indexes the array directly.
int32_t& Field(int32_t row) {
  int32_t* fields[OPTIONS_SETTING_ROWS] = {
      &g_GameConfig.difficulty,       &g_GameConfig.winsOption, &g_GameConfig.timeOption,
      &g_GameConfig.effectsLevel,     &g_GameConfig.brawlLevel, &g_GameConfig.ringHidden,
      &g_GameConfig.obstacleStrength, &g_GameConfig.bgmVolume,  &g_GameConfig.seVolume,
  };
  return *fields[row];
}

TEST_F(Options, LeftAndRightStepOrSetEachRowWithinItsRange) {
  struct Case {
    int32_t row;
    int32_t before;
    MenuInput press;
    int32_t after;
  };
  // The cases show these limits: difficulty tops out at 3, wins at 2, effects at 1, ring hidden
  // stays within 0..1, and the volumes stay within 0..20. A press at a limit leaves the value
  // where it is.
  const Case cases[] = {
      {0, 3, IN_RIGHT, 3},   {0, 0, IN_LEFT, 0},  {0, 1, IN_RIGHT, 2},   {1, 2, IN_RIGHT, 2},
      {1, 1, IN_LEFT, 0},    {2, 0, IN_LEFT, 0},  {2, 1, IN_RIGHT, 2},   {3, 0, IN_RIGHT, 1},
      {3, 1, IN_RIGHT, 1},   {4, 1, IN_LEFT, 0},  {5, 0, IN_LEFT, 0},    {5, 0, IN_RIGHT, 1},
      {6, 0, IN_LEFT, 0},    {6, 1, IN_RIGHT, 2}, {7, 20, IN_RIGHT, 20}, {7, 0, IN_LEFT, 0},
      {8, 19, IN_RIGHT, 20}, {8, 0, IN_LEFT, 0},
  };
  for (const Case& c : cases) {
    OnRow(c.row);
    Field(c.row) = c.before;
    Frame({{0, c.press}});
    EXPECT_EQ(Field(c.row), c.after) << "row " << c.row << " from " << c.before;
  }
}

// Slot 1's right and down are ignored. Slot 0 holding right (third field 2) is not a press. Only
// slot 0's fresh left steps the time option from 1 to 0, and the other rows stay as the earlier
// frames left them.
TEST_F(Options, OnlySlotZeroAndOnlyTheCursorRowChange) {
  OnRow(2);
  Frame({{1, IN_RIGHT}, {1, IN_DOWN}});
  EXPECT_EQ(g_GameConfig.timeOption, 1);
  EXPECT_EQ(g_OptionsCursor, 2);
  Frame({{0, IN_RIGHT, 2}});  // held, not pressed
  EXPECT_EQ(g_GameConfig.timeOption, 1);
  Frame({{0, IN_LEFT}});
  EXPECT_EQ(g_GameConfig.timeOption, 0);
  EXPECT_EQ(g_GameConfig.winsOption, 1);
  EXPECT_EQ(g_GameConfig.obstacleStrength, 1);
}

// The peak is 0 on a frame with no press. It is above 0 after presses that hit the difficulty's
// upper limit and the effects' lower limit, so the sound plays whether or not the value moves.
TEST_F(Options, EveryPressPlaysTheSelectSoundEvenAtALimit) {
  LoadMenuSet();
  g_GameConfig.difficulty = DIFFICULTY_LUNATIC;
  Frame();
  EXPECT_EQ(MixedPeak(), 0.0f);
  Frame({{0, IN_RIGHT}});
  EXPECT_EQ(g_GameConfig.difficulty, DIFFICULTY_LUNATIC);
  EXPECT_GT(MixedPeak(), 0.0f);
  OnRow(3);
  g_GameConfig.effectsLevel = 0;
  Frame({{0, IN_LEFT}});
  EXPECT_GT(MixedPeak(), 0.0f);
}

// Lowering the volume to 0 silences every listed effect together, not only the one being played.
// Stepping from 19 to 20 makes SE_BAT heard above 0.05 again.
TEST_F(Options, TheSoundEffectVolumeIsSetOnEveryEffectAtOnce) {
  LoadMenuSet();
  OnRow(OPTIONS_ROW_SE);
  g_GameConfig.seVolume = 1;
  Frame({{0, IN_LEFT}});
  EXPECT_EQ(g_GameConfig.seVolume, 0);
  for (const int32_t id : {SE_SELECT, SE_ENTER, SE_BAT, SE_HIT})
    EXPECT_EQ(SoundEffectPeak(id), 0.0f);
  Frame({{0, IN_LEFT}});  // at 0 it stays 0, and silent
  EXPECT_EQ(g_GameConfig.seVolume, 0);
  EXPECT_EQ(SoundEffectPeak(SE_BAT), 0.0f);
  g_GameConfig.seVolume = 19;
  Frame({{0, IN_RIGHT}});
  EXPECT_GT(SoundEffectPeak(SE_BAT), 0.05f);
}

// Stepping from 1 to 0 silences the looping music within the same frame. A right press at 20 stays
// at 20, and the music is heard again.
TEST_F(Options, TheMusicVolumeIsSetAtOnce) {
  PlayMusicFile("Resource\\SE\\select.wav", PLAY_LOOP);
  OnRow(OPTIONS_ROW_BGM);
  g_GameConfig.bgmVolume = 1;
  Frame({{0, IN_LEFT}});
  EXPECT_EQ(MixedPeak(), 0.0f);
  g_GameConfig.bgmVolume = 20;
  Frame({{0, IN_RIGHT}});
  EXPECT_EQ(g_GameConfig.bgmVolume, 20);
  EXPECT_GT(MixedPeak(), 0.05f);
  StopMusicFile();
}

// Up from row 0 wraps to the back row. B2 moves the cursor to back from any row, and on the back
// row it leaves the scene where it is.
TEST_F(Options, CursorWrapsAndCancelJumpsToBack) {
  Frame({{0, IN_UP}});
  EXPECT_EQ(g_OptionsCursor, OPTIONS_ROW_BACK);
  Frame({{0, IN_DOWN}});
  EXPECT_EQ(g_OptionsCursor, 0);
  OnRow(4);
  Frame({{0, IN_B2}});
  EXPECT_EQ(g_OptionsCursor, OPTIONS_ROW_BACK);
  Frame({{0, IN_B2}});
  EXPECT_EQ(g_OptionsCursor, OPTIONS_ROW_BACK);
  EXPECT_EQ(g_SceneId, SCENE_OPTIONS);
}

// B1 on back requests a capture, changes to the title at clock 451, resets the options cursor,
// keeps the title cursor at 3 and frees every sheet in g_GlyphSheetsB. It writes g_GameConfig byte
// for byte as 44 bytes, and the spare fields carry set values so the comparison covers them too.
TEST_F(Options, BackSavesTheOptionsAndReturnsToTheOpenTitleMenu) {
  LoadGlyphSheets(999);
  g_MenuCursor = 3;
  g_GameConfig.difficulty = 2;
  g_GameConfig.spare0 = -7;
  g_GameConfig.spare1 = 0x01020304;
  OnRow(OPTIONS_ROW_BACK);
  Frame({{0, IN_B1}});
  EXPECT_EQ(g_SceneId, SCENE_TITLE);
  EXPECT_EQ(g_SceneClock, 451);
  EXPECT_TRUE(captured);
  EXPECT_EQ(g_OptionsCursor, 0);
  EXPECT_EQ(g_MenuCursor, 3);
  for (const int32_t sheet : g_GlyphSheetsB) EXPECT_EQ(kit::FindImage(sheet), nullptr);
  const std::string saved = ReadFile("Data/config.sav");
  ASSERT_EQ(saved.size(), 44u);
  EXPECT_EQ(std::memcmp(saved.data(), &g_GameConfig, 44), 0);
}

// The button-config row switches at once. The clock only steps from 77 to 78, every column cursor
// drops from 5 to 0, the options cursor stays where it is, and no settings file is written.
TEST_F(Options, ButtonSettingsOpenAtOnceWithEveryColumnOnItsFirstRow) {
  for (int32_t& cursor : g_ButtonConfigCursor) cursor = 5;
  Enter(SCENE_OPTIONS, 77);
  OnRow(OPTIONS_ROW_BUTTON_CONFIG);
  Frame({{0, IN_B1}});
  EXPECT_EQ(g_SceneId, SCENE_BUTTON_CONFIG);
  EXPECT_EQ(g_SceneClock, 78);
  EXPECT_TRUE(captured);
  EXPECT_EQ(g_OptionsCursor, OPTIONS_ROW_BUTTON_CONFIG);
  for (const int32_t cursor : g_ButtonConfigCursor) EXPECT_EQ(cursor, 0);
  EXPECT_TRUE(ReadFile("Data/config.sav").empty());
}

// Slot 0's B2 together with slot 1's B1 on back does not leave the scene. B1 on a setting row
// leaves the difficulty at normal.
TEST_F(Options, ButtonTwoDoesNotLeaveAndButtonOneOnSettingRowsDoesNothing) {
  OnRow(OPTIONS_ROW_BACK);
  Frame({{0, IN_B2}, {1, IN_B1}});
  EXPECT_EQ(g_SceneId, SCENE_OPTIONS);
  OnRow(0);
  Frame({{0, IN_B1}});
  EXPECT_EQ(g_SceneId, SCENE_OPTIONS);
  EXPECT_EQ(g_GameConfig.difficulty, DIFFICULTY_NORMAL);
}

// Values read from a damaged settings file: shown as the nearest text,
// kept until the player presses left or right, then brought into range.
TEST_F(Options, ValuesOutOfRangeShowSafelyAndComeBackByTheClamp) {
  // Out-of-range values show the nearest text: difficulty 7 shows as the top level, a volume of -3
  // as zero, INT_MAX as 100, and ring 2 as the hidden text.
  constexpr auto kLunatic = ToShiftJis("Ｌｕｎａｔｉｃ");
  constexpr auto kZero = ToShiftJis("０");
  constexpr auto kHundred = ToShiftJis("１００");
  constexpr auto kHidden = ToShiftJis("無");
  EXPECT_STREQ(OptionValueText(0, 7), kLunatic.c_str());
  EXPECT_STREQ(OptionValueText(7, -3), kZero.c_str());
  EXPECT_STREQ(OptionValueText(8, INT_MAX), kHundred.c_str());
  EXPECT_STREQ(OptionValueText(5, 2), kHidden.c_str());

  LoadGlyphSheets(999);
  g_GameConfig.difficulty = 7;
  g_GameConfig.bgmVolume = INT_MIN;
  g_GameConfig.seVolume = INT_MAX;
  g_GameConfig.ringHidden = -5;
  // Two frames with no press leave the read values exactly as they were.
  Idle(2);
  EXPECT_EQ(g_GameConfig.difficulty, 7);
  struct Case {
    int32_t row;
    MenuInput press;
    int32_t after;
  };
  // On a press: difficulty 7 with left becomes 3, music INT_MIN with right becomes 0, effects
  // INT_MAX with left becomes 20, and ring -5 with right becomes 1.
  const Case cases[] = {
      {0, IN_LEFT, 3},
      {7, IN_RIGHT, 0},
      {8, IN_LEFT, 20},
      {5, IN_RIGHT, 1},
  };
  for (const Case& c : cases) {
    OnRow(c.row);
    Frame();
    // A frame without a press comes first, to show that only the press brings the value into
    // range.
    EXPECT_NE(Field(c.row), c.after) << "row " << c.row << " changed without a press";
    Frame({{0, c.press}});
    EXPECT_EQ(Field(c.row), c.after) << "row " << c.row;
  }
}

// With no background loaded only the texts show: the marker's place is lit
// on a setting row and dark on the last two rows.
TEST_F(Options, TheMarkerShowsOnlyOnSettingRows) {
  LoadGlyphSheets(999);
  const int markerX = 360;
  for (const int32_t row : {0, 8, OPTIONS_ROW_BUTTON_CONFIG, OPTIONS_ROW_BACK}) {
    ClearDrawTarget();
    Enter(SCENE_OPTIONS, 29);
    OnRow(row);
    Frame();
    // Rows are 32 pixels apart from y 100, so row 8's marker box spans x 360..383 and y 356..379.
    const int y = 100 + 32 * row;
    EXPECT_EQ(AnyLit(markerX, y, markerX + 24, y + 24), row < OPTIONS_SETTING_ROWS) << row;
  }
}

}  // namespace
