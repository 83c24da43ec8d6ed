// The settings files: the options (Data\config.sav), the key configuration
// (Data\key.inf) and the display settings (Data\cnf.dat), each a headerless
// run of little-endian 32-bit integers.
#pragma once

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

void WriteDataFile(const char* path, int32_t kind);
void ReadDataFile(const char* path, uint32_t kind);
