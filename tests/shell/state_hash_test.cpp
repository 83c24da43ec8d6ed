/*
 * Tests the game-state hash at four levels: the hasher's byte-level FNV-1a arithmetic, that each
 * listed global both moves the hash and restores it when set back, that padding bytes inside
 * records never count, and that every `extern g_` global declared in the game's headers appears in
 * the state field list. The last test reads the source tree at run time through
 * KORVANTH_SOURCE_DIR, so it needs those files to be present where the tests run.
 */
#include "shell/state_hash.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "battle/arena_map.h"
#include "battle/attack_spawner.h"
#include "battle/effects.h"
#include "battle/items.h"
#include "core/angles.h"
#include "core/attack_tables.h"
#include "core/battle_objects.h"
#include "core/glyph_text.h"
#include "core/input.h"
#include "core/music.h"
#include "core/resources.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "core/story_state.h"
#include "frontend/attract_demo.h"
#include "shell/main_loop.h"

namespace {

// If the file cannot be opened, nothing is inserted and the result is an empty string. The last
// test would then report every global as unlisted.
std::string ReadSource(const std::string& relative) {
  std::ifstream in(std::string(KORVANTH_SOURCE_DIR) + "/" + relative);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(StateHashTest, HasherIsFnv1aOverLittleEndianBytes) {
  StateHasher empty;
  // With nothing fed in, Value is the FNV-1a offset basis. The next check is one byte 'a' xored
  // into that basis and multiplied by the FNV prime.
  EXPECT_EQ(empty.Value(), 0xcbf29ce484222325ull);
  StateHasher a;
  a.Leaf("a", static_cast<uint8_t>('a'));
  EXPECT_EQ(a.Value(), 0xaf63dc4c8601ec8cull);
  // 0x64636261 as four bytes is the text "abcd".
  StateHasher word;
  // The name passed to Leaf does not enter the hash. Only the value's four bytes, lowest first,
  // are hashed, which is why they match HashStateBytes over "abcd".
  word.Leaf("word", static_cast<int32_t>(0x64636261));
  const uint8_t bytes[] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(word.Value(), HashStateBytes(bytes, sizeof bytes));
  StateHasher number;
  number.Leaf("number", 1.0f);
  // 1.0f is 0x3F800000 in IEEE single precision; stored lowest byte first, it gives these bytes.
  // Floats are therefore hashed by their bit pattern.
  const uint8_t one[] = {0x00, 0x00, 0x80, 0x3F};
  EXPECT_EQ(number.Value(), HashStateBytes(one, sizeof one));
}

TEST(StateHashTest, EveryFieldChangesTheHash) {
  // Most entries nudge the last element of an array or table. A hasher that stops an array early
  // or skips a field fails here.
  const std::function<void(int)> changes[] = {
      [](int d) { g_SceneClock += d; },
      [](int d) { g_FrameStartUs += d; },
      [](int d) { g_HeldButton[4][3] += d; },
      [](int d) { g_KeyConfig[3][4] += d; },
      [](int d) { g_GameConfig.spare1 += d; },
      [](int d) { g_GraphicSlots[GRAPHIC_SLOTS - 1][GRAPHIC_SLOT_CELLS - 1] += d; },
      [](int d) { g_ArenaSprites[ARENA_SPRITE_SLOTS - 1][GRAPHIC_SLOT_CELLS - 1] += d; },
      [](int d) { g_SpriteCellsB[3][SPRITE_CELLS - 1] += d; },
      [](int d) { g_PlayerArt[3][PLAYER_ART_HANDLES - 1] += d; },
      [](int d) { g_SoundEffects[SOUND_EFFECT_COUNT - 1] += d; },
      [](int d) { g_LoadingPicture += d; },
      [](int d) { g_GlyphSheetsB[GLYPH_SHEETS - 1] += d; },
      [](int d) { g_AttackTables[ATTACK_TABLE_SLOTS - 1].attacks[9].hitRadius += d; },
      [](int d) { g_AttackTables[0].attacks[0].moveLock += d; },
      [](int d) { g_AtanTable[512] += d; },
      [](int d) { g_DisplayConfig.halfRatePresent += d; },
      [](int d) { g_CostumeTaken[3][3] += d; },
      [](int d) { g_HandicapPanelRow[3] += d; },
      [](int d) { g_Players[0].characterId += d; },
      [](int d) { g_Players[3].slot += d; },
      [](int d) { g_Shots[SHOT_CAPACITY - 1].z += d; },
      [](int d) { g_ShotHitInfo[SHOT_CAPACITY - 1].drawOnTop += d; },
      [](int d) { g_ShotHitFlags[SHOT_CAPACITY - 1][PLAYER_SLOTS - 1] += d; },
      [](int d) { g_ArenaHazards[ARENA_HAZARD_CAPACITY - 1].trailZ[TRAIL_LENGTH - 1] += d; },
      [](int d) { g_Familiars[2].holdFlag += d; },
      [](int d) { g_KoParticleVy[3][KO_PARTICLES - 1] += d; },
      [](int d) { g_ItemsCollected[4] += d; },
      [](int d) { g_ContinueCursor += d; },
      [](int d) { g_RoundResultGiven += d; },
      [](int d) { g_Items[ITEM_CAPACITY - 1].targetSlot += d; },
      [](int d) { g_ItemState[ITEM_CAPACITY - 1] += d; },
      [](int d) { g_Effects[EFFECT_CAPACITY - 1].foreground += d; },
      [](int d) { g_EffectInUse[EFFECT_CAPACITY - 1] += d; },
      [](int d) { g_MapCells[MAP_GRID_ROWS * MAP_COLUMNS - 1] += d; },
      [](int d) { g_BlockDamage[MAP_BLOCK_ENTRIES - 1] += d; },
      [](int d) { g_BlockBreakTimer[MAP_BLOCK_ENTRIES - 1] += d; },
      [](int d) { g_StoryStage += d; },
      [](int d) { g_AttractTimer += d; },
  };
  const uint64_t before = HashGameState();
  int index = 0;
  for (const auto& change : changes) {
    change(1);
    EXPECT_NE(HashGameState(), before) << "change " << index;
    change(-1);
    // The hash depends only on the current values, with no history, so undoing the change must
    // give back the earlier hash exactly.
    EXPECT_EQ(HashGameState(), before) << "change " << index;
    ++index;
  }
}

// Every field to 0, leaving whatever bytes lie between the fields.
void ZeroFields(BattleObject& o) {
  // Every named field must be listed here. Any field left out keeps its 0xA5 bytes, and the hash
  // comparison in ExpectPaddingIgnored would then fail for that field, not for padding.
  o.characterId = o.hitCooldown = o.recovery = o.drawClass = o.slot = 0;
  o.x = o.y = o.z = o.vx = o.vy = o.vz = o.speed = o.gauge = o.knockdownMeter = 0.0f;
  for (int i = 0; i < TRAIL_LENGTH; ++i) o.trailX[i] = o.trailY[i] = o.trailZ[i] = 0.0f;
  o.holdFlag = o.noMoveFlag = 0;
  o.timer = o.timer2 = o.hp = o.state = o.heading = o.knockAngle = o.attackNumber = 0;
}

void ZeroFields(AttackSpec& a) {
  a.duration = a.releaseFrame = a.recovery = a.useLimit = a.damage = a.knockback = 0;
  a.gaugeCost = a.hitRadius = 0;
  a.moveLock = a.drawOnTop = 0;
  a.hitType = 0;
}

// The game state with the record all-zero bytes, and with its fields zero
// over other bytes: one hash.
template <typename Record>
void ExpectPaddingIgnored(Record& record) {
  // The record is a live global, so it is restored at the end. Later checks in the same process
  // then see the state they expect.
  const Record kept = record;
  std::memset(static_cast<void*>(&record), 0x00, sizeof record);
  const uint64_t zeroBytes = HashGameState();
  // Filling with 0xA5 and then zeroing only the fields leaves nonzero bytes in the padding alone.
  // The memcmp proves such bytes exist, and equal hashes prove the hasher reads fields rather than
  // raw memory.
  std::memset(static_cast<void*>(&record), 0xA5, sizeof record);
  ZeroFields(record);
  Record zero;
  std::memset(static_cast<void*>(&zero), 0x00, sizeof zero);
  // The padding bytes are what this compares.
  // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
  EXPECT_NE(std::memcmp(&record, &zero, sizeof record), 0) << "the record has no padding to test";
  EXPECT_EQ(HashGameState(), zeroBytes);
  record = kept;
}

TEST(StateHashTest, PaddingBytesNeverEnter) {
  ExpectPaddingIgnored(g_Players[2]);
  ExpectPaddingIgnored(g_AttackTables[1].attacks[3]);
}

// Every header of the game's own code, wherever it sits in its folder.
std::vector<std::filesystem::path> GameHeaders() {
  std::vector<std::filesystem::path> headers;
  // Only these folders under src are scanned; headers elsewhere are not checked.
  for (const char* folder : {"core", "shell", "battle", "frontend", "story", "battle_scene"}) {
    const std::filesystem::path root = std::filesystem::path(KORVANTH_SOURCE_DIR) / "src" / folder;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (entry.is_regular_file() && entry.path().extension() == ".h")
        headers.push_back(entry.path());
    }
  }
  return headers;
}

TEST(StateHashTest, EveryGlobalOfTheGameStateIsHashed) {
  const std::string list = ReadSource("src/shell/state_fields.cpp");
  const std::vector<std::filesystem::path> headers = GameHeaders();
  // This lower bound stops a wrong source path or empty scan from passing silently with nothing
  // checked.
  ASSERT_GT(headers.size(), 60u);
  int globals = 0;
  for (const std::filesystem::path& header : headers) {
    std::ifstream text(header);
    for (std::string line; std::getline(text, line);) {
      const size_t at = line.find(" g_");
      // Only lines beginning with "extern " that contain " g_" count. For example, "extern int32_t
      // g_Score[2];" yields the name g_Score, ending at the first '[' or ';'.
      if (line.rfind("extern ", 0) != 0 || at == std::string::npos) continue;
      const size_t end = line.find_first_of("[;", at);
      const std::string name = line.substr(at + 1, end - at - 1);
      // Whole, or as a list's filled entries after their count.
      const bool listed = list.find("GLOBAL(" + name + ");") != std::string::npos ||
                          list.find("LIST(" + name + ", ") != std::string::npos ||
                          list.find(", " + name + ");") != std::string::npos;
      EXPECT_TRUE(listed) << name << " of " << header << " is not in the game state's list";
      ++globals;
    }
  }
  // The same guard for declarations: a scan that matched too few extern lines fails here.
  EXPECT_GT(globals, 140);
}

}  // namespace
