/*
 * Runs the options screen: a column of labels, a value text for each setting row, a blinking
 * marker on a setting row, and two action rows. Up and down move g_OptionsCursor with wrap-around;
 * left and right change the setting under it through kSettings, a table of member pointers into
 * g_GameConfig, clamped to that row's value texts. Volume rows take effect at once. Button 1 on
 * the Back row writes the configuration file and returns to the title, and on the button row it
 * opens the button settings.
 */
#include "frontend/options.h"

#include "core/glyph_text.h"
#include "core/loop_state.h"
#include "core/music.h"
#include "core/resources.h"
#include "core/settings.h"
#include "core/shift_jis.h"
#include "frontend/button_config.h"
#include "frontend/menu_backgrounds.h"
#include "frontend/menu_input.h"
#include "frontend/menu_set.h"
#include "frontend/settings_text.h"
#include "platform/kit.h"

// The options row under the cursor, from 0 to OPTIONS_ROW_BACK; rows below OPTIONS_SETTING_ROWS
// are settings, and the rest act on button 1.
int32_t g_OptionsCursor;

namespace {

constexpr int32_t LABEL_X = 172;
constexpr int32_t VALUE_X = 400;
constexpr int32_t MARKER_X = 360;
constexpr int32_t FIRST_ROW_Y = 100;
constexpr int32_t ROW_SPACING = 32;
constexpr int32_t MARKER_CYCLE = 30;
constexpr float MARKER_STEP = 0.033333335f;
constexpr int32_t TITLE_CLOCK_WITH_MENU_OPEN = 450;
constexpr int32_t SETTINGS_HEADER_CELL = 12;
constexpr int32_t SETTINGS_TITLE_CELL = 8;
constexpr int32_t SETTINGS_TITLE_X = 100;

constexpr auto kDifficulty = ToShiftJis("難易度");
constexpr auto kWins = ToShiftJis("勝利数");
constexpr auto kTime = ToShiftJis("制限時間");
constexpr auto kEffects = ToShiftJis("演出度合");
constexpr auto kBrawl = ToShiftJis("混戦度合");
constexpr auto kRing = ToShiftJis("リング表示");
constexpr auto kObstacles = ToShiftJis("障害物強度");
constexpr auto kBgm = ToShiftJis("ＢＧＭ");
constexpr auto kSe = ToShiftJis("ＳＥ");
constexpr auto kButtons = ToShiftJis("ボタン設定");
constexpr auto kMarker = ToShiftJis("＞");

// Indexed by the same row number as kSettings and g_OptionsCursor, so the order of this list, of
// kSettings and of the row constants must go together.
constexpr const char* kLabels[OPTIONS_ROWS] = {
    kDifficulty.c_str(),
    kWins.c_str(),
    kTime.c_str(),
    kEffects.c_str(),
    kBrawl.c_str(),
    kRing.c_str(),
    kObstacles.c_str(),
    kBgm.c_str(),
    kSe.c_str(),
    kButtons.c_str(),
    kSettingsBackLabel.c_str(),
};

constexpr auto kEasy = ToShiftJis("Ｅａｓｙ");
constexpr auto kNormal = ToShiftJis("Ｎｏｒｍａｌ");
constexpr auto kHard = ToShiftJis("Ｈａｒｄ");
constexpr auto kLunatic = ToShiftJis("Ｌｕｎａｔｉｃ");
constexpr auto kSixty = ToShiftJis("６０");
constexpr auto kNinetyNine = ToShiftJis("９９");
constexpr auto kUnlimited = ToShiftJis("無限");
constexpr auto kLavish = ToShiftJis("豪華");
constexpr auto kSimple = ToShiftJis("簡易");
constexpr auto kExtreme = ToShiftJis("過激");
constexpr auto kMild = ToShiftJis("穏和");
constexpr auto kShown = ToShiftJis("有");
constexpr auto kHidden = ToShiftJis("無");
constexpr auto kSoft = ToShiftJis("軟");
constexpr auto kMedium = ToShiftJis("並");
constexpr auto kHardBlocks = ToShiftJis("硬");

constexpr const char* kDifficultyTexts[] = {kEasy.c_str(), kNormal.c_str(), kHard.c_str(),
                                            kLunatic.c_str()};
// Value 0 shows as 1, so each text reads the value plus one.
constexpr const char* kWinsTexts[] = {FullWidthDigit(1), FullWidthDigit(2), FullWidthDigit(3)};
constexpr const char* kTimeTexts[] = {kSixty.c_str(), kNinetyNine.c_str(), kUnlimited.c_str()};
constexpr const char* kEffectsTexts[] = {kLavish.c_str(), kSimple.c_str()};
constexpr const char* kBrawlTexts[] = {kExtreme.c_str(), kMild.c_str()};
constexpr const char* kRingTexts[] = {kShown.c_str(), kHidden.c_str()};
constexpr const char* kObstacleTexts[] = {kSoft.c_str(), kMedium.c_str(), kHardBlocks.c_str()};

// A volume step shows as its value x 5.
constexpr auto kV10 = ToShiftJis("１０");
constexpr auto kV15 = ToShiftJis("１５");
constexpr auto kV20 = ToShiftJis("２０");
constexpr auto kV25 = ToShiftJis("２５");
constexpr auto kV30 = ToShiftJis("３０");
constexpr auto kV35 = ToShiftJis("３５");
constexpr auto kV40 = ToShiftJis("４０");
constexpr auto kV45 = ToShiftJis("４５");
constexpr auto kV50 = ToShiftJis("５０");
constexpr auto kV55 = ToShiftJis("５５");
constexpr auto kV60 = ToShiftJis("６０");
constexpr auto kV65 = ToShiftJis("６５");
constexpr auto kV70 = ToShiftJis("７０");
constexpr auto kV75 = ToShiftJis("７５");
constexpr auto kV80 = ToShiftJis("８０");
constexpr auto kV85 = ToShiftJis("８５");
constexpr auto kV90 = ToShiftJis("９０");
constexpr auto kV95 = ToShiftJis("９５");
constexpr auto kV100 = ToShiftJis("１００");

constexpr const char* kVolumeTexts[] = {
    FullWidthDigit(0), FullWidthDigit(5), kV10.c_str(),  kV15.c_str(), kV20.c_str(), kV25.c_str(),
    kV30.c_str(),      kV35.c_str(),      kV40.c_str(),  kV45.c_str(), kV50.c_str(), kV55.c_str(),
    kV60.c_str(),      kV65.c_str(),      kV70.c_str(),  kV75.c_str(), kV80.c_str(), kV85.c_str(),
    kV90.c_str(),      kV95.c_str(),      kV100.c_str(),
};

// A setting row: its field, its value texts (one per value from 0), and
// whether left and right set 0 and 1 rather than step.
struct SettingRow {
  int32_t GameConfig::*field;
  const char* const* texts;
  int32_t count;
  bool twoWay;
};

// The count comes from the array's own size, so it cannot drift from the texts.
template <size_t N>
constexpr SettingRow Stepped(int32_t GameConfig::*field, const char* const (&texts)[N]) {
  return {field, texts, static_cast<int32_t>(N), false};
}

template <size_t N>
constexpr SettingRow TwoWay(int32_t GameConfig::*field, const char* const (&texts)[N]) {
  return {field, texts, static_cast<int32_t>(N), true};
}

constexpr SettingRow kSettings[OPTIONS_SETTING_ROWS] = {
    Stepped(&GameConfig::difficulty, kDifficultyTexts),
    Stepped(&GameConfig::winsOption, kWinsTexts),
    Stepped(&GameConfig::timeOption, kTimeTexts),
    TwoWay(&GameConfig::effectsLevel, kEffectsTexts),
    TwoWay(&GameConfig::brawlLevel, kBrawlTexts),
    TwoWay(&GameConfig::ringHidden, kRingTexts),
    Stepped(&GameConfig::obstacleStrength, kObstacleTexts),
    Stepped(&GameConfig::bgmVolume, kVolumeTexts),
    Stepped(&GameConfig::seVolume, kVolumeTexts),
};

// Keeps a value within 0..count-1: on a row of four texts, -3 gives 0 and 7 gives 3.
int32_t ClampToRow(int64_t value, const SettingRow& row) {
  if (value < 0) return 0;
  if (value >= row.count) return row.count - 1;
  return static_cast<int32_t>(value);
}

int32_t RowY(int32_t row) {
  return FIRST_ROW_Y + ROW_SPACING * row;
}

void MoveOptionsCursor() {
  // This screen reads input from its first frame, with no INPUT_GATE wait; the cursor wraps
  // between row 0 and the Back row.
  if (UpPressed(0)) {
    if (--g_OptionsCursor < 0) g_OptionsCursor = OPTIONS_ROW_BACK;
    PlaySoundEffect(SE_SELECT);
  }
  if (DownPressed(0)) {
    if (++g_OptionsCursor > OPTIONS_ROW_BACK) g_OptionsCursor = 0;
    PlaySoundEffect(SE_SELECT);
  }
  // Button 2 only moves the cursor onto Back; leaving still needs button 1 there.
  if (ButtonPressed(0, GAME_BUTTON_ATTACK_B)) {
    PlaySoundEffect(SE_CANCEL);
    g_OptionsCursor = OPTIONS_ROW_BACK;
  }
}

// Dim, and lit once more where the cursor is.
void DrawRowText(int32_t x, int32_t row, const char* text) {
  SetBlendMode(BLEND_ALPHA, SETTINGS_TEXT_ALPHA);
  DrawGlyphText(x, RowY(row), text);
  if (row != g_OptionsCursor) return;
  SetBlendMode(BLEND_ADD, 255);
  DrawGlyphText(x, RowY(row), text);
}

void DrawOptionRows() {
  SetBlendMode(BLEND_ALPHA, SETTINGS_TEXT_ALPHA);
  // Every label, the action rows included, is drawn dim, then the cursor's label is added over
  // itself to light it.
  for (int32_t row = 0; row < OPTIONS_ROWS; ++row) DrawGlyphText(LABEL_X, RowY(row), kLabels[row]);
  SetBlendMode(BLEND_ADD, 255);
  DrawGlyphText(LABEL_X, RowY(g_OptionsCursor), kLabels[g_OptionsCursor]);
  // Only setting rows have a value column; values go through OptionValueText, so an out-of-range
  // saved value still shows a text.
  for (int32_t row = 0; row < OPTIONS_SETTING_ROWS; ++row) {
    DrawRowText(VALUE_X, row, OptionValueText(row, g_GameConfig.*kSettings[row].field));
  }
}

// The marker brightens over 30 frames and starts again.
void DrawMarker() {
  // No marker on the rows past the settings. Phase 0 adds nothing and phase 29 adds 246, then the
  // next frame starts again from 0.
  if (g_OptionsCursor >= OPTIONS_SETTING_ROWS) return;
  const int32_t phase = g_SceneClock % MARKER_CYCLE;
  SetBlendMode(BLEND_ADD, static_cast<int32_t>(static_cast<float>(phase) * MARKER_STEP * 255.0f));
  DrawGlyphText(MARKER_X, RowY(g_OptionsCursor), kMarker.c_str());
}

void ApplyVolume(int32_t row) {
  if (row == OPTIONS_ROW_BGM) SetMusicVolume(MusicVolumeForStep(g_GameConfig.bgmVolume));
  if (row != OPTIONS_ROW_SE) return;
  for (const int32_t handle : g_SoundEffects) {
    SetSoundVolume(SoundVolumeForStep(g_GameConfig.seVolume), handle);
  }
}

// One press of left (-1) or right (+1): a step, or on a two-way row the
// value itself. A volume is brought into range and heard at each press.
int64_t PressSetting(int32_t row, int64_t value, int32_t direction) {
  PlaySoundEffect(SE_SELECT);
  const SettingRow& setting = kSettings[row];
  // A two-way row ignores the old value: left gives 0 and right gives 1, so pressing both gives 1.
  if (setting.twoWay) return direction > 0 ? 1 : 0;
  value += direction;
  // Volume rows write the clamped value before ApplyVolume, which reads it back from g_GameConfig;
  // other rows are written by ChangeSetting after both presses.
  if (row == OPTIONS_ROW_BGM || row == OPTIONS_ROW_SE) {
    value = ClampToRow(value, setting);
    g_GameConfig.*setting.field = static_cast<int32_t>(value);
    ApplyVolume(row);
  }
  return value;
}

void ChangeSetting(int32_t row) {
  const SettingRow& setting = kSettings[row];
  // Worked out wide: a damaged settings file's extreme value must come back
  // into range by the clamp without overflowing on the way.
  int64_t value = g_GameConfig.*setting.field;
  const bool left = LeftPressed(0);
  const bool right = RightPressed(0);
  // Left runs before right, so both at once leave the value as it was, except a volume at 0, which
  // becomes 1 because its left step is clamped to 0 before the right step adds one.
  if (left) value = PressSetting(row, value, -1);
  if (right) value = PressSetting(row, value, +1);
  // Only a press changes the value: one out of range stays until then.
  if (left || right) g_GameConfig.*setting.field = ClampToRow(value, setting);
}

void OpenButtonConfig() {
  PlaySoundEffect(SE_ENTER);
  g_SceneId = SCENE_BUTTON_CONFIG;
  for (int32_t& cursor : g_ButtonConfigCursor) cursor = 0;
  g_CaptureRequest = 1;
}

void SaveAndReturnToTitle() {
  PlaySoundEffect(SE_CANCEL);
  g_SceneId = SCENE_TITLE;
  g_SceneClock = TITLE_CLOCK_WITH_MENU_OPEN;
  g_OptionsCursor = 0;
  g_CaptureRequest = 1;
  // The configuration file is written on each exit through Back, whether or not anything changed.
  WriteDataFile("Data\\config.sav", DATA_FILE_DISPLAY_OR_OPTIONS);
  FreeGlyphSheets();
}

void RunCursorRow() {
  const int32_t row = g_OptionsCursor;
  // Setting rows react to left and right, the action rows only to button 1.
  if (row < OPTIONS_SETTING_ROWS) {
    ChangeSetting(row);
  } else if (ButtonPressed(0, GAME_BUTTON_ATTACK_A)) {
    if (row == OPTIONS_ROW_BUTTON_CONFIG) OpenButtonConfig();
    if (row == OPTIONS_ROW_BACK) SaveAndReturnToTitle();
  }
}

}  // namespace

const char* OptionValueText(int32_t row, int32_t value) {
  // The row must be a setting row, below OPTIONS_SETTING_ROWS, since it indexes kSettings
  // directly.
  const SettingRow& setting = kSettings[row];
  // A damaged settings file must not index past the table.
  return setting.texts[ClampToRow(value, setting)];
}

void DrawSettingsHeader(bool translucent) {
  DrawScreenHeader(SETTINGS_HEADER_CELL, SETTINGS_TITLE_CELL, translucent, SETTINGS_TITLE_X);
}

void RunOptionsScene() {
  DrawMenuBackground();
  DrawSettingsHeader(false);
  // The cursor moves before drawing, so the rows show this frame's cursor; settings change after
  // drawing, so a new value appears from the next frame.
  MoveOptionsCursor();
  DrawOptionRows();
  DrawMarker();
  RunCursorRow();
  DrawMenuCrossFade();
}
