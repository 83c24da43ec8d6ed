// The settings files as a damaged disk or a hand edit could leave them: each
// value of Data\config.sav, Data\cnf.dat and Data\key.inf in turn at
// INT32_MIN, -1, 0, the largest value in its range and INT32_MAX, the rest
// as the game writes them, through start-up, a battle and the options
// screen of the real program. Built with the sanitizers, an overflow or a
// float conversion out of range anywhere on the way stops the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "battle/battle_driver.h"
#include "core/glyph_text.h"
#include "core/music.h"
#include "core/resources.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "frontend/options.h"
#include "in_process_battle.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "shell/main_loop.h"
#include "support/standin_data.h"

namespace {

namespace fs = std::filesystem;

// One value of one settings file.
struct StoredValue {
  const char* file;  // under Data
  int index;         // of the file's 32-bit values (of each slot's, for the keys)
  int32_t value;
};

void PrintTo(const StoredValue& v, std::ostream* out) {
  *out << v.file << " value " << v.index << " = " << v.value;
}

struct SettingsFile {
  const char* name;
  std::vector<int32_t> defaults;
  std::vector<int32_t> largestInRange;
  // The key configuration holds the same five buttons for each slot; a
  // value is tried in every slot's entry at once.
  size_t valuesPerSlot = 0;
};

// Key masks in range are the pad buttons the button settings can give,
// up to button 8.
constexpr int32_t kLargestKeyMask = 0x800;

const SettingsFile kFiles[] = {
    {"config.sav",
     {1, 1, 1, 0, 0, 0, 1, 20, 19, 0, 0},
     {3, 2, 2, 1, 1, 1, 2, 20, 20, INT32_MAX, INT32_MAX}},
    {"cnf.dat", {1, 0, 1, 0}, {1, 1, 1, 1}},
    {"key.inf",
     {16, 32, 64, 128, 256, 16, 32, 64, 128, 256, 16, 32, 64, 128, 256, 16, 32, 64, 128, 256},
     std::vector<int32_t>(20, kLargestKeyMask),
     5},
};

const SettingsFile& FileNamed(const std::string& name) {
  for (const SettingsFile& file : kFiles) {
    if (name == file.name) return file;
  }
  return kFiles[0];
}

std::vector<StoredValue> AllExtremes() {
  std::vector<StoredValue> values;
  for (const SettingsFile& file : kFiles) {
    const size_t options = file.valuesPerSlot != 0 ? file.valuesPerSlot : file.defaults.size();
    for (size_t i = 0; i < options; ++i) {
      std::vector<int32_t> tried;
      for (const int32_t v : {INT32_MIN, -1, 0, file.largestInRange[i], INT32_MAX}) {
        if (std::find(tried.begin(), tried.end(), v) != tried.end()) continue;
        tried.push_back(v);
        values.push_back({file.name, static_cast<int>(i), v});
      }
    }
  }
  return values;
}

std::string ValueName(const testing::TestParamInfo<StoredValue>& info) {
  std::string name = info.param.file;
  name = name.substr(0, name.find('.')) + "_" + std::to_string(info.param.index) + "_";
  const int32_t v = info.param.value;
  name += v < 0 ? "minus" + std::to_string(-(static_cast<int64_t>(v))) : std::to_string(v);
  return name;
}

class ExtremeSettings : public InProcessBattle, public testing::WithParamInterface<StoredValue> {
 protected:
  void PrepareData(const std::string& gameDir) override {
    testsupport::LinkStandinFilesWithQuickMusic(gameDir);
    fs::create_directories(fs::path(gameDir) / "Data");
    for (const SettingsFile& file : kFiles) {
      std::vector<int32_t> values = file.defaults;
      if (GetParam().file == std::string(file.name)) {
        const size_t stride = file.valuesPerSlot != 0 ? file.valuesPerSlot : values.size();
        for (size_t i = GetParam().index; i < values.size(); i += stride) {
          values[i] = GetParam().value;
        }
      }
      std::ofstream out(fs::path(gameDir) / "Data" / file.name, std::ios::binary);
      for (const int32_t v : values) {
        const uint32_t bits = static_cast<uint32_t>(v);
        const char bytes[4] = {static_cast<char>(bits), static_cast<char>(bits >> 8),
                               static_cast<char>(bits >> 16), static_cast<char>(bits >> 24)};
        out.write(bytes, 4);
      }
    }
  }

  // A frame with this key held, then one with every key up.
  static void Press(int key) {
    kit::headless::SetKeyDown(key, true);
    RunFrame();
    kit::headless::ReleaseAllKeys();
    RunFrame();
  }
};

// The value the options screen shows and edits for a setting row.
int32_t RowValue(int32_t row) {
  const int32_t GameConfig::*fields[OPTIONS_SETTING_ROWS] = {
      &GameConfig::difficulty,       &GameConfig::winsOption, &GameConfig::timeOption,
      &GameConfig::effectsLevel,     &GameConfig::brawlLevel, &GameConfig::ringHidden,
      &GameConfig::obstacleStrength, &GameConfig::bgmVolume,  &GameConfig::seVolume,
  };
  return g_GameConfig.*fields[row];
}

TEST_P(ExtremeSettings, StartUpABattleAndTheOptionsScreenTakeIt) {
  const StoredValue stored = GetParam();
  const bool options = stored.file == std::string("config.sav");
  const bool keys = stored.file == std::string("key.inf");
  // Start-up: the opening logo, then the title with its music.
  for (int f = 0; f < 5; ++f) ASSERT_TRUE(RunFrame());
  g_SceneClock = 450;
  ASSERT_TRUE(RunFrame());
  ASSERT_EQ(g_SceneId, SCENE_TITLE);
  EXPECT_EQ(kit::headless::CurrentMusic().volume, MusicVolumeForStep(g_GameConfig.bgmVolume));
  if (options && stored.index == 7) {
    // A volume past either end plays as that end, never as silence for full.
    EXPECT_EQ(kit::headless::CurrentMusic().volume, stored.value >= 20 ? 255 : 0);
  }

  // A battle of four CPU fighters past its intro, and a round won, which
  // weighs the wins option.
  const int32_t arenas[] = {0, 2, 3, 4};
  EnterTheBattle({.arena = arenas[stored.index % 4], .characters = {0, 2, 3, 4}, .cpu = true});
  for (int f = 0; f < 420; ++f) ASSERT_TRUE(RunFrame());
  if (g_SceneId == SCENE_BATTLE) CreditRoundWin(0);
  for (int f = 0; f < 60; ++f) ASSERT_TRUE(RunFrame());

  // The options screen as the title opens it, with the keyboard back in
  // slot 0's hands: left and right on every row, then into the button
  // settings and back, and out by the last row.
  for (int32_t& cpu : g_CpuControlled) cpu = 0;
  LoadGameResources(RESOURCE_SET_MENU);
  LoadGlyphSheets(999);
  g_SceneId = SCENE_OPTIONS;
  g_SceneClock = 0;
  g_OptionsCursor = 0;
  for (int32_t row = 0; row < OPTIONS_ROWS - 2; ++row) {
    Press(KEY_LEFT);
    Press(KEY_RIGHT);
    Press(KEY_DOWN);
  }
  Press(KEY_Z);
  Press(KEY_UP);
  Press(KEY_Z);
  if (!keys) {
    // Every press was read as set: the values are back in their ranges.
    for (int32_t row = 0; row < OPTIONS_SETTING_ROWS; ++row) {
      EXPECT_GE(RowValue(row), 0) << "row " << row;
      EXPECT_LE(RowValue(row), FileNamed("config.sav").largestInRange[row]) << "row " << row;
    }
  }
  Press(KEY_DOWN);
  Press(KEY_Z);
  for (int f = 0; f < 40; ++f) ASSERT_TRUE(RunFrame());
}

INSTANTIATE_TEST_SUITE_P(EveryStoredValue, ExtremeSettings, testing::ValuesIn(AllExtremes()),
                         ValueName);

}  // namespace
