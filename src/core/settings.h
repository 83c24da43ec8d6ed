// The settings files: the options (Data\config.sav), the key configuration
// (Data\key.inf) and the display settings (Data\cnf.dat), each a headerless
// run of little-endian 32-bit integers.
#pragma once

#include <cstddef>
#include <cstdint>

enum Difficulty : int32_t {
  DIFFICULTY_EASY = 0,
  DIFFICULTY_NORMAL = 1,
  DIFFICULTY_HARD = 2,
  DIFFICULTY_LUNATIC = 3,
};

struct GameConfig {
  int32_t difficulty;
  int32_t winsOption;
  int32_t timeOption;
  int32_t effectsLevel;
  int32_t brawlLevel;
  int32_t ringHidden;
  int32_t obstacleStrength;
  int32_t bgmVolume;
  int32_t seVolume;
  int32_t spare0;
  int32_t spare1;
};

struct DisplayConfig {
  int32_t windowed;
  int32_t use16BitColour;
  int32_t noVsync;
  int32_t halfRatePresent;
};

// Kinds of ReadDataFile and WriteDataFile.
enum DataFileKind : int32_t {
  DATA_FILE_DISPLAY_OR_OPTIONS = 0,  // writes GameConfig, reads DisplayConfig
  DATA_FILE_KEYS = 1,
  DATA_FILE_OPTIONS = 3,  // reads GameConfig
};

extern GameConfig g_GameConfig;
extern DisplayConfig g_DisplayConfig;

// Writes the kind's record (kind 0 the options, 1 the key configuration) as
// path, replacing the old file only once the new one is complete.
void WriteDataFile(const char* path, int32_t kind);
// Reads the kind's record (kind 0 the display settings, 1 the key
// configuration, 3 the options) from path into the live copy; a missing file
// changes nothing.
void ReadDataFile(const char* path, uint32_t kind);
// Start-up's reads: Data\cnf.dat, Data\config.sav, then Data\key.inf. The
// files not there yet (all three on a first start) are named in one line
// saying that their defaults are used. Temporary files that saves killed
// midway left beside them are removed first.
void ReadSettingsFiles();
// What ReadDataFile does with the file's bytes: each complete 4-byte value
// of the record is set in order; bytes past the record are ignored.
void ApplyDataFileBytes(uint32_t kind, const uint8_t* bytes, size_t size);

// The volume options' top step: steps 0-20 stand for 0-100 %.
constexpr int32_t VOLUME_STEP_MAX = 20;
// A stored volume step as the volumes are worked out from it: a damaged
// settings file's step past either end counts as that end, so no product of
// it can overflow.
int32_t VolumeStep(int32_t stored);

// The option defaults that start-up writes before reading the files.
void SetGameConfigDefaults();
// Options and display settings back to all 0, as at program start.
void ResetSettingsState();
