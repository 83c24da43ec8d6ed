/*
 * Tests for loading and saving the three settings files: options as eleven 32-bit little-endian
 * values, keys as one value per button for each of four slots, and display flags. Each test starts
 * in the fixture's fresh folder with the option defaults set, drives ReadDataFile, WriteDataFile
 * or ReadSettingsFiles, then compares the globals, the bytes on disk and the log. The calls take
 * backslash paths such as "Data\\config.sav", while the helpers reach the same files through
 * forward-slash paths. The cases cover truncated, oversized, damaged and missing files, leftover
 * temporary files, and saves that fail partway.
 */
#include "core/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/input.h"
#include "platform/files.h"
#include "platform/kit.h"
#include "platform/log.h"
#include "support/ended_process.h"
#include "support/game_fixture.h"

namespace {

// Each test starts from default options on top of GameFixture, whose dir_ is the folder the
// settings files live in.
class SettingsTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // This runs after the base SetUp so every test begins at kDefaultOptions, which most
    // expectations compare against.
    SetGameConfigDefaults();
  }

  // The eleven option fields in the order their values stand in the file, so this vector lines up
  // value for value with the file bytes.
  static std::vector<int32_t> Options() {
    const GameConfig& c = g_GameConfig;
    return {c.difficulty, c.winsOption,       c.timeOption, c.effectsLevel, c.brawlLevel,
            c.ringHidden, c.obstacleStrength, c.bgmVolume,  c.seVolume,     c.spare0,
            c.spare1};
  }

  // Flattens the key table slot by slot, so entry slot * GAME_BUTTONS + button is that slot's
  // button; with five buttons per slot, g_KeyConfig[1][2] is entry 7.
  static std::vector<int32_t> Keys() {
    std::vector<int32_t> keys;
    for (const auto& slot : g_KeyConfig) keys.insert(keys.end(), slot, slot + GAME_BUTTONS);
    return keys;
  }

  static const std::vector<int32_t> kDefaultOptions;
};

// The values SetGameConfigDefaults leaves, listed in Options() order.
const std::vector<int32_t> SettingsTest::kDefaultOptions = {1, 1, 1, 0, 0, 0, 1, 20, 19, 0, 0};

// -1 and 0x01020304 show the sign and the low-byte-first order. The second write must give the
// same bytes, and the options read back with DATA_FILE_OPTIONS.
TEST_F(SettingsTest, OptionsWriteAsFortyFourLittleEndianBytesAndReadBack) {
  g_GameConfig = {3, 2, 0, 1, 1, 1, 2, 0, 7, -1, 0x01020304};
  WriteDataFile("Data\\config.sav", DATA_FILE_DISPLAY_OR_OPTIONS);
  const std::vector<uint8_t> saved = ReadFile("Data/config.sav");
  EXPECT_EQ(saved, LittleEndianValues({3, 2, 0, 1, 1, 1, 2, 0, 7, -1, 0x01020304}));
  WriteDataFile("Data\\config.sav", DATA_FILE_DISPLAY_OR_OPTIONS);
  EXPECT_EQ(ReadFile("Data/config.sav"), saved);

  SetGameConfigDefaults();
  ReadDataFile("Data\\config.sav", DATA_FILE_OPTIONS);
  EXPECT_EQ(Options(), (std::vector<int32_t>{3, 2, 0, 1, 1, 1, 2, 0, 7, -1, 0x01020304}));
}

TEST_F(SettingsTest, KeysWriteAsEightyBytesAndReadBack) {
  // Shifting 0x10 by i % 8 gives values from 0x10 up to 0x800 that repeat every eight entries; for
  // example, i = 7 gives 0x800.
  for (int i = 0; i < 20; ++i) g_KeyConfig[i / 5][i % 5] = 0x10 << (i % 8);
  const std::vector<int32_t> written = Keys();
  WriteDataFile("Data\\key.inf", DATA_FILE_KEYS);
  EXPECT_EQ(ReadFile("Data/key.inf"), LittleEndianValues(written));
  // This puts the keys back to their defaults, so only the file can bring the written values back.
  ResetInputState();
  ReadDataFile("Data\\key.inf", DATA_FILE_KEYS);
  EXPECT_EQ(Keys(), written);
}

TEST_F(SettingsTest, OptionsFileOfAnyLengthSetsItsCompleteValues) {
  const std::vector<int32_t> file = {0, 2, 2, 1, 1, 1, 0, 5, 6, 77, 88, 99};
  const std::vector<uint8_t> bytes = LittleEndianValues(file);
  struct Case {
    size_t size;
    int valuesSet;
  };
  // Only whole 4-byte values are taken and the other fields keep their defaults. For example, 22
  // bytes set five values and ignore the last two bytes, and 48 bytes set eleven because the
  // twelfth value, 99, has no field.
  const Case cases[] = {{0, 0}, {3, 0}, {4, 1}, {20, 5}, {22, 5}, {43, 10}, {44, 11}, {48, 11}};
  for (const Case& c : cases) {
    SetGameConfigDefaults();
    WriteFile("Data/config.sav", {bytes.begin(), bytes.begin() + c.size});
    ReadDataFile("Data\\config.sav", DATA_FILE_OPTIONS);
    std::vector<int32_t> expected = kDefaultOptions;
    for (int i = 0; i < c.valuesSet; ++i) expected[i] = file[i];
    EXPECT_EQ(Options(), expected) << c.size << " bytes";
  }
}

// Nothing exists in the fresh folder, so all three reads find no file; the display flags must sum
// to zero and the last key keeps its default 0x100.
TEST_F(SettingsTest, MissingFilesKeepEveryDefault) {
  ReadDataFile("Data\\cnf.dat", DATA_FILE_DISPLAY_OR_OPTIONS);
  ReadDataFile("Data\\config.sav", DATA_FILE_OPTIONS);
  ReadDataFile("Data\\key.inf", DATA_FILE_KEYS);
  EXPECT_EQ(Options(), kDefaultOptions);
  EXPECT_EQ(g_DisplayConfig.windowed + g_DisplayConfig.use16BitColour + g_DisplayConfig.noVsync +
                g_DisplayConfig.halfRatePresent,
            0);
  EXPECT_EQ(g_KeyConfig[3][4], 0x100);
}

// A first start has no settings yet: that is said once, as information,
// naming the files; a file that is there but cannot be read is an error.
TEST_F(SettingsTest, StartUpNamesMissingFilesInOneLineAndUnreadableOnesAsErrors) {
  // Reads AppLog.txt, deletes it and closes the log, so each later ReadSettingsFiles is checked
  // against a log holding only its own lines.
  const auto log = [this] {
    const std::vector<uint8_t> bytes = ReadFile("AppLog.txt");
    std::filesystem::remove(dir_ / "AppLog.txt");
    kit::CloseLog();
    return std::string(bytes.begin(), bytes.end());
  };
  ReadSettingsFiles();
  // With none of the three files present, one information line lists them all, in forward-slash
  // form.
  EXPECT_EQ(log(),
            "Settings not found, the defaults are used: Data/cnf.dat, Data/config.sav, "
            "Data/key.inf\n");

  // config.sav now holds a single value, which sets difficulty to 2. Writing a file under
  // Data/key.inf turns key.inf into a folder that exists but cannot be read as a file.
  WriteFile("Data/config.sav", LittleEndianValues({2}));
  WriteFile("Data/key.inf/not-a-file", {1});
  ReadSettingsFiles();
  const std::string second = log();
  EXPECT_EQ(g_GameConfig.difficulty, 2);
  EXPECT_NE(second.find("Settings not found, the defaults are used: Data/cnf.dat\n"),
            std::string::npos)
      << second;
  // The unreadable file is reported as an error with the backslash path it was asked for;
  // config.sav, which was read, appears nowhere in the log.
  EXPECT_NE(second.find("cannot read file \"Data\\key.inf\""), std::string::npos) << second;
  EXPECT_EQ(second.find("config.sav"), std::string::npos) << second;
}

// Saves killed midway leave temporary files beside the settings; the next
// start removes them once their process has ended.
TEST_F(SettingsTest, StartUpRemovesTheTempFilesOfSavesKilledMidway) {
  const std::string ended = std::to_string(testsupport::EndedProcessId());
  const std::string running = std::to_string(getpid());
  WriteFile("Data/config.sav.tmp-" + ended + "-1", {1});
  WriteFile("Data/key.inf.tmp-" + ended + "-7", {1});
  WriteFile("Data/cnf.dat.tmp-" + ended + "-2", {1});
  WriteFile("Data/config.sav.tmp-" + running + "-3", {1});
  ReadSettingsFiles();
  EXPECT_FALSE(FileExists("Data/config.sav.tmp-" + ended + "-1"));
  EXPECT_FALSE(FileExists("Data/key.inf.tmp-" + ended + "-7"));
  EXPECT_FALSE(FileExists("Data/cnf.dat.tmp-" + ended + "-2"));
  EXPECT_TRUE(FileExists("Data/config.sav.tmp-" + running + "-3"));
  // The leftover temporary files are never taken as settings.
  EXPECT_EQ(Options(), kDefaultOptions);
}

// A settings file above the cap is refused like a missing one, whatever it
// holds: here a 20 GB sparse file that begins with other options.
TEST_F(SettingsTest, SettingsFileAboveTheCapKeepsTheDefaults) {
  WriteFile("Data/config.sav", LittleEndianValues({3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}));
  // 20 << 30 bytes is 20 GiB, made sparse by resize_file. The size alone refuses the file, so the
  // eleven 3s are never applied.
  std::filesystem::resize_file(dir_ / "Data/config.sav", uintmax_t{20} << 30);
  ReadDataFile("Data\\config.sav", DATA_FILE_OPTIONS);
  EXPECT_EQ(Options(), kDefaultOptions);
  const std::vector<uint8_t> bytes = ReadFile("AppLog.txt");
  const std::string log(bytes.begin(), bytes.end());
  // The log line names both the path as asked and the full path searched.
  EXPECT_NE(log.find("config.sav\" (searched " + (dir_ / "Data/config.sav").string() +
                     "): larger than the 64 MB"),
            std::string::npos)
      << log;
}

// The same kind that saved options into config.sav in the first test reads the display flags here
// from cnf.dat. The four flags come from the first four values; the fifth value, 9, sets nothing
// and the options stay at their defaults.
TEST_F(SettingsTest, DisplaySettingsReadWithKindZero) {
  WriteFile("Data/cnf.dat", LittleEndianValues({1, 0, 0, 0, 9}));
  ReadDataFile("Data\\cnf.dat", DATA_FILE_DISPLAY_OR_OPTIONS);
  EXPECT_EQ(g_DisplayConfig.windowed, 1);
  EXPECT_EQ(g_DisplayConfig.use16BitColour, 0);
  EXPECT_EQ(g_DisplayConfig.noVsync, 0);
  EXPECT_EQ(g_DisplayConfig.halfRatePresent, 0);
  EXPECT_EQ(Options(), kDefaultOptions);
}

TEST_F(SettingsTest, OutOfRangeOptionsAreKeptAsRead) {
  // The read does no range check: values no menu offers, even INT32_MAX, come back unchanged.
  const std::vector<int32_t> damaged = {99, -1, 7, 2, 5, -8, 1000, -20, 2147483647, 3, 4};
  WriteFile("Data/config.sav", LittleEndianValues(damaged));
  ReadDataFile("Data\\config.sav", DATA_FILE_OPTIONS);
  EXPECT_EQ(Options(), damaged);
}

// On reading, a zero key entry is replaced by that button's default, while any nonzero entry is
// kept as it is.
TEST_F(SettingsTest, KeyEntryOfZeroTakesTheButtonDefault) {
  std::vector<int32_t> file(20, 0x400);
  file[0] = 0;       // slot 0 button 1: could never be held
  file[7] = 0;       // slot 1 button 3
  file[1] = PAD_UP;  // direction bits only: can be held, kept
  file[2] = -1;      // every bit, kept
  WriteFile("Data/key.inf", LittleEndianValues(file));
  ReadDataFile("Data\\key.inf", DATA_FILE_KEYS);
  // The defaults the zeros fall back to: 0x10 for slot 0 button 1 and 0x40 for slot 1 button 3.
  EXPECT_EQ(g_KeyConfig[0][0], 0x10);
  EXPECT_EQ(g_KeyConfig[1][2], 0x40);
  EXPECT_EQ(g_KeyConfig[0][1], PAD_UP);
  EXPECT_EQ(g_KeyConfig[0][2], -1);
  EXPECT_EQ(g_KeyConfig[3][4], 0x400);
}

TEST_F(SettingsTest, ShortKeyFileKeepsTheRest) {
  // Four whole values plus one stray byte make 17 bytes; entries 0 to 3 are taken and entry 4
  // onward keeps its default.
  std::vector<uint8_t> bytes = LittleEndianValues({0x800, 0x400, 0x200, 0x100});
  bytes.push_back(0x55);  // a value the file ends inside
  WriteFile("Data/key.inf", bytes);
  ReadDataFile("Data\\key.inf", DATA_FILE_KEYS);
  EXPECT_EQ(Keys()[3], 0x100);
  EXPECT_EQ(Keys()[4], 0x100);
  EXPECT_EQ(Keys()[0], 0x800);
  EXPECT_EQ(Keys()[19], 0x100);
}

// Write kinds 2, 3, 4 and -1 save nothing: an existing file keeps its bytes and no new file is
// created.
TEST_F(SettingsTest, KindsWithNothingToWriteLeaveTheFileAlone) {
  const std::vector<uint8_t> old = LittleEndianValues(kDefaultOptions);
  WriteFile("Data/config.sav", old);
  for (const int32_t kind : {2, 3, 4, -1}) {
    WriteDataFile("Data\\config.sav", kind);
    EXPECT_EQ(ReadFile("Data/config.sav"), old) << "kind " << kind;
    WriteDataFile("Data\\other.sav", kind);
    EXPECT_FALSE(FileExists("Data/other.sav")) << "kind " << kind;
  }
}

// The fresh folder has no Data directory; the save makes it and writes the default options.
TEST_F(SettingsTest, SavingCreatesTheDataFolder) {
  ASSERT_FALSE(FileExists("Data"));
  WriteDataFile("Data\\config.sav", DATA_FILE_DISPLAY_OR_OPTIONS);
  EXPECT_EQ(ReadFile("Data/config.sav"), LittleEndianValues(kDefaultOptions));
}

// In both cases the save fails without touching what is already there: the folder's file and the
// plain "Data" file keep their bytes.
TEST_F(SettingsTest, FailedSaveDestroysNothing) {
  // The target is a folder with a file in it, so the new file cannot take
  // its place.
  WriteFile("Data/key.inf/keep", {1, 2, 3});
  WriteDataFile("Data\\key.inf", DATA_FILE_KEYS);
  EXPECT_EQ(ReadFile("Data/key.inf/keep"), (std::vector<uint8_t>{1, 2, 3}));
  // A file where the Data folder should be.
  std::filesystem::remove_all(dir_ / "Data");
  WriteFile("Data", {9});
  WriteDataFile("Data\\config.sav", DATA_FILE_DISPLAY_OR_OPTIONS);
  EXPECT_EQ(ReadFile("Data"), (std::vector<uint8_t>{9}));
}

// The five steps are failed one at a time, and each time the old file must still be there. The
// final save, with nothing failing, shows the loop left no lasting harm and the defaults are then
// written.
TEST_F(SettingsTest, SaveFailingAtAnyStepKeepsTheOldFile) {
  const std::vector<uint8_t> old = LittleEndianValues({0, 0, 0, 1, 1, 1, 2, 3, 4, 0, 0});
  // The kit's steps of a safe write up to its rename: write, flush, sync, close,
  // rename.
  for (int step = 1; step <= 5; ++step) {
    WriteFile("Data/config.sav", old);
    kit::FailSafeWriteStep(step);
    WriteDataFile("Data\\config.sav", DATA_FILE_DISPLAY_OR_OPTIONS);
    // Clearing the failure before checking means only the one save under test is failed.
    kit::FailSafeWriteStep(0);
    EXPECT_EQ(ReadFile("Data/config.sav"), old) << "step " << step;
  }
  WriteDataFile("Data\\config.sav", DATA_FILE_DISPLAY_OR_OPTIONS);
  EXPECT_EQ(ReadFile("Data/config.sav"), LittleEndianValues(kDefaultOptions));
}

// Read kinds 2, 4 and 0xFFFFFFFF change no options, display flag or key.
TEST_F(SettingsTest, UnknownReadKindsChangeNothing) {
  WriteFile("Data/config.sav", LittleEndianValues({3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}));
  for (const uint32_t kind : {2u, 4u, 0xFFFFFFFFu}) {
    ReadDataFile("Data\\config.sav", kind);
    EXPECT_EQ(Options(), kDefaultOptions) << kind;
    EXPECT_EQ(g_DisplayConfig.windowed, 0) << kind;
    EXPECT_EQ(g_KeyConfig[0][0], 0x10) << kind;
  }
}

}  // namespace
