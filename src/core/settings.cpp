#include "core/settings.h"

#include <algorithm>
#include <cstdio>

#include "core/input.h"
#include "platform/kit.h"

GameConfig g_GameConfig;
DisplayConfig g_DisplayConfig;

namespace {

constexpr size_t kValueBytes = 4;
constexpr int kMaxRecordValues = INPUT_SLOTS * GAME_BUTTONS;

struct SettingsFile {
  const char* path;
  uint32_t kind;
};

// Start-up reads them in this order.
constexpr SettingsFile kStartUpFiles[] = {
    {"Data\\cnf.dat", DATA_FILE_DISPLAY_OR_OPTIONS},
    {"Data\\config.sav", DATA_FILE_OPTIONS},
    {"Data\\key.inf", DATA_FILE_KEYS},
};

// A record as the files hold it: its live values, in file order.
struct Record {
  int32_t* values[kMaxRecordValues];
  int count;
};

Record DisplayRecord() {
  DisplayConfig& d = g_DisplayConfig;
  return {{&d.windowed, &d.use16BitColour, &d.noVsync, &d.halfRatePresent}, 4};
}

Record OptionsRecord() {
  GameConfig& c = g_GameConfig;
  return {{&c.difficulty, &c.winsOption, &c.timeOption, &c.effectsLevel, &c.brawlLevel,
           &c.ringHidden, &c.obstacleStrength, &c.bgmVolume, &c.seVolume, &c.spare0, &c.spare1},
          11};
}

Record KeyRecord() {
  Record record{{}, kMaxRecordValues};
  for (int i = 0; i < kMaxRecordValues; ++i) {
    record.values[i] = &g_KeyConfig[i / GAME_BUTTONS][i % GAME_BUTTONS];
  }
  return record;
}

bool RecordToRead(uint32_t kind, Record* record) {
  switch (kind) {
    case DATA_FILE_DISPLAY_OR_OPTIONS:
      *record = DisplayRecord();
      return true;
    case DATA_FILE_KEYS:
      *record = KeyRecord();
      return true;
    case DATA_FILE_OPTIONS:
      *record = OptionsRecord();
      return true;
    default:
      return false;
  }
}

bool RecordToWrite(int32_t kind, Record* record) {
  switch (kind) {
    case DATA_FILE_DISPLAY_OR_OPTIONS:
      *record = OptionsRecord();
      return true;
    case DATA_FILE_KEYS:
      *record = KeyRecord();
      return true;
    default:
      return false;
  }
}

int32_t DecodeValue(const uint8_t* bytes) {
  return static_cast<int32_t>(
      static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
      static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

void EncodeValue(int32_t value, uint8_t* bytes) {
  const uint32_t bits = static_cast<uint32_t>(value);
  for (size_t i = 0; i < kValueBytes; ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
}

// A key entry of 0 can never be held: slot 0 would lose "decide" for good and
// never reach the screen that repairs it, so such an entry takes the button's
// default. Every other mask is kept as the file has it.
void RepairUnholdableKeys() {
  for (int slot = 0; slot < INPUT_SLOTS; ++slot) {
    for (int b = 0; b < GAME_BUTTONS; ++b) {
      if (g_KeyConfig[slot][b] == 0) g_KeyConfig[slot][b] = KEY_CONFIG_DEFAULTS[b];
    }
  }
}

}  // namespace

int32_t VolumeStep(int32_t stored) {
  return std::clamp(stored, 0, VOLUME_STEP_MAX);
}

void SetGameConfigDefaults() {
  g_GameConfig.difficulty = DIFFICULTY_NORMAL;
  g_GameConfig.winsOption = 1;
  g_GameConfig.timeOption = 1;
  g_GameConfig.effectsLevel = 0;
  g_GameConfig.brawlLevel = 0;
  g_GameConfig.ringHidden = 0;
  g_GameConfig.obstacleStrength = 1;
  g_GameConfig.bgmVolume = 20;
  g_GameConfig.seVolume = 19;
}

void ResetSettingsState() {
  g_GameConfig = GameConfig{};
  g_DisplayConfig = DisplayConfig{};
}

void ApplyDataFileBytes(uint32_t kind, const uint8_t* bytes, size_t size) {
  Record record;
  if (!RecordToRead(kind, &record)) return;
  // Values are kept as read, out-of-range ones included: every reader guards
  // its own look-up, and the options screen shows such a value until the
  // player changes it. A value the file ends inside keeps its default.
  for (int i = 0; i < record.count && (i + 1) * kValueBytes <= size; ++i) {
    *record.values[i] = DecodeValue(bytes + i * kValueBytes);
  }
  if (kind == DATA_FILE_KEYS) RepairUnholdableKeys();
}

namespace {

// False when the file is not there. A missing settings file is no error
// (a first start has none), so it is not logged as one; a file that is there
// and cannot be read is, by the kit.
bool ReadRecordFile(const char* path, uint32_t kind) {
  Record record;
  if (!RecordToRead(kind, &record)) return true;
  if (GameFileMissing(path)) return false;
  FILE* file = OpenGameFile(path, "rb");
  if (file == nullptr) return true;
  uint8_t bytes[kMaxRecordValues * kValueBytes];
  const size_t size = std::fread(bytes, 1, record.count * kValueBytes, file);
  std::fclose(file);
  ApplyDataFileBytes(kind, bytes, size);
  return true;
}

}  // namespace

void ReadDataFile(const char* path, uint32_t kind) {
  ReadRecordFile(path, kind);
}

// The line is for the player, who finds the files as Data/config.sav.
void ReadSettingsFiles() {
  char missing[64];  // all three names fit
  int length = 0;
  for (const SettingsFile& file : kStartUpFiles) {
    RemoveUnfinishedSaves(file.path);
    if (ReadRecordFile(file.path, file.kind)) continue;
    const int start = length + (length > 0 ? 2 : 0);
    length += std::snprintf(missing + length, sizeof missing - static_cast<size_t>(length), "%s%s",
                            length > 0 ? ", " : "", file.path);
    std::replace(missing + start, missing + length, '\\', '/');
  }
  if (length > 0) KitLog("Settings not found, the defaults are used: %s", missing);
}

void WriteDataFile(const char* path, int32_t kind) {
  // A kind with nothing to write must not even open the file: truncating it
  // would destroy the settings it holds.
  Record record;
  if (!RecordToWrite(kind, &record)) return;
  uint8_t bytes[kMaxRecordValues * kValueBytes];
  for (int i = 0; i < record.count; ++i) EncodeValue(*record.values[i], bytes + i * kValueBytes);
  // The kit writes a temporary file and renames it over the old one, so a
  // failed save keeps the previous settings; it logs the failure itself.
  WriteGameFileSafely(path, bytes, record.count * kValueBytes);
}
