#include "core/resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "catalogue.h"
#include "core/attack_tables.h"
#include "core/battle_objects.h"
#include "core/music.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "core/story_state.h"
#include "standin_colors.h"
#include "support/standin_kit.h"

namespace {

// One graphic slot's expected sheet. The mask has bit id set for each character id whose presence
// makes the battle set load the row.
struct Row {
  const char* name;
  int cells;
  int cellWidth;
  int cellHeight;
  uint32_t mask;  // battle set only
};

// Bits 0 to 15 are set, so every tested character id (0 to 10) loads these rows.
constexpr uint32_t ALL = 0xFFFF;

// Array index equals graphic slot index: these 31 rows are slots 0 to 30, and inserting a row
// shifts every later slot.
constexpr Row kMenuRows[] = {
    {"g_o2", 1, 424, 252, 0},  {"g_o", 1, 326, 55, 0},     {"bst", 6, 320, 240, 0},
    {"push", 1, 102, 13, 0},   {"c_logo", 1, 203, 47, 0},  {"c_logo2", 1, 170, 10, 0},
    {"mapt", 10, 273, 47, 0},  {"name", 12, 256, 44, 0},   {"font01", 14, 231, 53, 0},
    {"font02", 6, 96, 25, 0},  {"font03", 9, 256, 12, 0},  {"font04", 10, 126, 20, 0},
    {"font05", 1, 958, 12, 0}, {"font06", 6, 146, 222, 0}, {"line", 1, 446, 2, 0},
    {"bgt00", 1, 640, 480, 0}, {"bgt01", 1, 640, 480, 0},  {"bgt02", 1, 640, 480, 0},
    {"bgt03", 1, 640, 480, 0}, {"logo00", 1, 540, 95, 0},  {"green", 1, 334, 30, 0},
    {"kak", 1, 187, 174, 0},   {"c_bg", 6, 108, 384, 0},   {"p_num", 5, 52, 11, 0},
    {"numt", 3, 54, 50, 0},    {"wait", 1, 160, 64, 0},    {"font07", 1, 138, 13, 0},
    {"font08", 2, 51, 50, 0},  {"font11", 2, 115, 12, 0},  {"font12", 1, 172, 20, 0},
    {"star", 2, 25, 25, 0},
};

// These 84 rows are slots 0 to 83 of the battle set. The masks combine character bits, so 0x401
// means characters 0 and 10, and 0x14 means characters 2 and 4.
constexpr Row kBattleRows[] = {
    {"name", 12, 256, 44, ALL},    {"tree", 2, 128, 208, ALL},     {"p_num", 5, 52, 11, ALL},
    {"symbol", 10, 24, 24, ALL},   {"names", 6, 128, 12, ALL},     {"ready01", 3, 192, 21, ALL},
    {"ready02", 18, 75, 71, ALL},  {"ready03", 1, 224, 128, ALL},  {"shot01", 8, 16, 16, 0x2},
    {"shot02", 16, 32, 32, 0x2},   {"shot02b", 16, 48, 48, 0x2},   {"shot04", 1, 96, 48, 0x4},
    {"shot05", 1, 128, 64, 0x4},   {"shot06", 2, 180, 72, 0x4},    {"shot07", 1, 16, 16, 0x14},
    {"shot08", 1, 96, 96, 0x4},    {"shot09", 1, 128, 128, 0x6},   {"shot10", 3, 128, 128, 0x2},
    {"shot11", 4, 64, 64, ALL},    {"shot12", 1, 128, 128, 0x2},   {"shot13", 1, 160, 160, 0x10},
    {"shot14", 1, 128, 128, 0x10}, {"shot15", 2, 32, 32, ALL},     {"shot16", 1, 160, 160, 0x2},
    {"shot17", 1, 64, 64, 0x401},  {"shot18", 1, 48, 32, ALL},     {"shot19", 1, 160, 160, 0x10},
    {"shot20", 2, 32, 32, 0x10},   {"shot21", 1, 128, 128, 0x401}, {"shot22", 1, 80, 80, 0x401},
    {"shot23", 2, 32, 32, 0x10},   {"shot24", 1, 64, 64, 0xE0},    {"shot25", 1, 128, 128, 0xE0},
    {"shot26", 14, 32, 32, 0x401}, {"shot27", 1, 160, 96, 0x100},  {"shot28", 1, 64, 64, 0x100},
    {"shot29", 1, 24, 24, 0x100},  {"shot30", 2, 400, 64, 0x400},  {"font10", 7, 82, 80, 0x1},
    {"font13", 1, 194, 12, 0x20},  {"fram", 2, 320, 480, ALL},     {"gauge2", 2, 246, 13, ALL},
    {"gauge1", 1, 13, 140, ALL},   {"shadow", 4, 60, 60, ALL},     {"hit", 25, 160, 160, ALL},
    {"item", 36, 16, 16, ALL},     {"card", 16, 32, 32, ALL},      {"ef01", 1, 128, 64, ALL},
    {"ef02", 1, 128, 128, ALL},    {"ef03", 1, 160, 160, ALL},     {"ef04", 1, 48, 96, 0x4},
    {"ef05", 1, 256, 256, ALL},    {"ef06", 1, 256, 256, ALL},     {"ef07", 1, 256, 256, ALL},
    {"ef08", 2, 360, 360, ALL},    {"ef09", 16, 160, 160, ALL},    {"ef10", 12, 96, 96, ALL},
    {"ef11", 1, 128, 128, ALL},    {"ef12", 1, 640, 480, ALL},     {"ef14", 1, 256, 128, ALL},
    {"ef15", 1, 64, 64, 0x10},     {"ef16", 1, 512, 128, 0x10},    {"ef17", 1, 160, 160, 0x10},
    {"ef18", 1, 640, 480, ALL},    {"ef19", 1, 160, 160, 0x4},     {"ef20", 1, 160, 160, 0x1},
    {"ef21", 20, 64, 64, 0x1},     {"ef22", 1, 128, 128, 0x20},    {"ef23", 10, 128, 128, 0x8},
    {"ef24", 4, 32, 64, 0x20},     {"ef25", 1, 128, 128, 0x100},   {"ef26", 3, 24, 24, 0x100},
    {"ef27", 16, 160, 160, 0x100}, {"font01s", 1, 37, 12, ALL},    {"font02s", 1, 168, 29, ALL},
    {"shot41", 6, 400, 160, 0x4},  {"shot42", 1, 72, 144, 0x4},    {"shot43", 2, 80, 80, 0x2},
    {"shot44", 16, 32, 32, 0x8},   {"shot45", 1, 128, 128, 0x100}, {"shot46", 1, 96, 24, 0x100},
    {"cont01", 1, 570, 480, ALL},  {"cont02", 1, 278, 18, ALL},    {"cont03", 2, 78, 34, ALL},
};

std::string SheetPath(const std::string& name) {
  return "Resource\\" + name + ".dat";
}

// Checks one loaded sheet: `cells` handles, each cell the size of the cut
// and (for marked pictures) showing its own cell colour; the rest invalid.
void ExpectSheet(const int32_t* handles, int capacity, const std::string& path, int cells,
                 int width, int height) {
  // Entries past `cells`, up to capacity, must be -1; otherwise a handle left from an earlier load
  // would still be reachable.
  for (int c = 0; c < capacity; ++c) {
    if (c >= cells) {
      EXPECT_EQ(handles[c], -1) << path << " cell " << c;
      continue;
    }
    const kit::Image* image = kit::FindImage(handles[c]);
    ASSERT_NE(image, nullptr) << path << " cell " << c;
    EXPECT_EQ(image->width, width) << path;
    EXPECT_EQ(image->height, height) << path;
    // Where the stand-in marks the cell: the grid it paints may be narrower
    // than the cut (the title logo).
    const standin::Entry* painted = standin::PictureEntry(path);
    ASSERT_NE(painted, nullptr) << path;
    const standin::Point probe =
        standin::ProbePoint(painted->grid.cellWidth, painted->grid.cellHeight);
    // Paths containing "bg", namely the bgt and c_bg sheets, get only their size checked.
    if (path.find("bg") == std::string::npos) {
      EXPECT_EQ(ImagePixel(handles[c], probe.x, probe.y), standin::CellColor(path, c))
          << path << " cell " << c;
    }
  }
}

// ASSERT stops at the first entry that is not -1, naming the table and index.
void ExpectEmpty(const int32_t* handles, int count, const char* what) {
  for (int c = 0; c < count; ++c) ASSERT_EQ(handles[c], -1) << what << " entry " << c;
}

// Sets the player count from the list length, puts the ids into g_Players with costume 0, and
// turns story mode off. Callers change costumes afterwards.
void SetLineUp(std::initializer_list<int> characters, int arena = 0) {
  g_PlayerCount = static_cast<int32_t>(characters.size());
  int i = 0;
  for (int id : characters) {
    g_Players[i].characterId = static_cast<int16_t>(id);
    g_CostumeSlot[i] = 0;
    ++i;
  }
  g_ArenaId = arena;
  g_StoryMode = 0;
}

class ResourceLoader : public StandinKit {
 protected:
  void SetUp() override {
    StandinKit::SetUp();
    // Every loader test uses sound step 19 unless it sets its own step.
    g_GameConfig.seVolume = 19;
  }
};

TEST_F(ResourceLoader, MenuSetFillsSlots0To30AndNothingElse) {
  LoadGameResources(RESOURCE_SET_MENU);
  int slot = 0;
  for (const Row& row : kMenuRows) {
    ExpectSheet(g_GraphicSlots[slot], GRAPHIC_SLOT_CELLS, SheetPath(row.name), row.cells,
                row.cellWidth, row.cellHeight);
    ++slot;
  }
  // The slots past the 31 menu rows, the arena layers, all four sprite tables and the player art
  // stay -1.
  for (; slot < GRAPHIC_SLOTS; ++slot) ExpectEmpty(g_GraphicSlots[slot], 64, "graphic slot");
  ExpectEmpty(g_ArenaLayers, ARENA_LAYERS, "arena layers");
  for (int i = 0; i < 4; ++i) {
    ExpectEmpty(g_SpriteCells[i], SPRITE_CELLS, "sprite cells");
    ExpectEmpty(g_PlayerArt[i], PLAYER_ART_HANDLES, "player art");
  }
}

// The offered characters 0, 2 and 3 together, then every character alone:
// a row loads exactly when its mask names a character in play.
TEST_F(ResourceLoader, BattleSetLoadsTheRowsOfTheCharactersInPlay) {
  // The first line-up is the offered set; each single id then tests that id's mask bits alone.
  const std::initializer_list<int> lineUps[] = {{0, 2, 3}, {0}, {1}, {2}, {3}, {4},
                                                {5},       {6}, {7}, {8}, {9}, {10}};
  for (const auto& lineUp : lineUps) {
    SetLineUp(lineUp);
    uint32_t inPlay = 0;
    // One bit per id, so {0, 2, 3} gives 13. With that line-up shot17 (0x401) loads through bit 0,
    // while shot01 (0x2) stays empty.
    for (int id : lineUp) inPlay |= 1u << id;
    LoadGameResources(RESOURCE_SET_BATTLE);
    int slot = 0;
    for (const Row& row : kBattleRows) {
      SCOPED_TRACE(::testing::Message() << "characters mask " << inPlay << ", row " << slot);
      if (row.mask & inPlay)
        ExpectSheet(g_GraphicSlots[slot], GRAPHIC_SLOT_CELLS, SheetPath(row.name), row.cells,
                    row.cellWidth, row.cellHeight);
      else
        ExpectEmpty(g_GraphicSlots[slot], GRAPHIC_SLOT_CELLS, row.name);
      ++slot;
    }
    for (; slot < GRAPHIC_SLOTS; ++slot) ExpectEmpty(g_GraphicSlots[slot], 64, "graphic slot");
  }
}

// Checks slot 1, whose sheet names follow the character code and costume. Zeroing costume 3 of za
// pairs with the second sheet c_za00b, which has 16 cells.
TEST_F(ResourceLoader, PerPlayerPictures) {
  const struct {
    int id;
    int costume;
    const char* sheet;
    int cells;
    const char* second;  // null: none
    int secondCells;
    const char* code;
  } cases[] = {
      {0, 2, "c_ka02", 400, nullptr, 0, "ka"},     {2, 1, "c_wo01", 320, nullptr, 0, "wo"},
      {3, 3, "c_ni03", 330, "c_ni03b", 330, "ni"}, {5, 0, "c_po00", 360, "c_po00b", 360, "po"},
      {8, 3, "c_za03", 270, "c_za00b", 16, "za"},  {9, 1, "c_bu01", 3, nullptr, 0, "bu"},
      {10, 0, "c_hi00", 400, nullptr, 0, "hi"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sheet);
    SetLineUp({1, c.id});
    g_CostumeSlot[1] = c.costume;
    LoadGameResources(RESOURCE_SET_BATTLE);
    ExpectSheet(g_SpriteCells[1], SPRITE_CELLS, SheetPath(c.sheet), c.cells, 64, 64);
    if (c.second != nullptr)
      ExpectSheet(g_SpriteCellsB[1], SPRITE_CELLS, SheetPath(c.second), c.secondCells, 64, 64);
    else
      ExpectEmpty(g_SpriteCellsB[1], SPRITE_CELLS, "second sheet");
    if (c.id == 9) {
      ExpectEmpty(g_PlayerArt[1], PLAYER_ART_HANDLES, "art of character 9");
      continue;
    }
    const std::string id = std::to_string(c.id);
    // Art is read at table offsets with its own capacities: 24 faces of 64 x 48, 4 name plates of
    // 256 x 16, and 10 portraits of 360 x 480, with the rest of each range -1.
    ExpectSheet(&g_PlayerArt[1][PLAYER_ART_FACES], 64, SheetPath("face_0" + id), 24, 64, 48);
    ExpectSheet(&g_PlayerArt[1][PLAYER_ART_NAME_PLATE], 64, SheetPath("fonts0" + id), 4, 256, 16);
    ExpectSheet(&g_PlayerArt[1][PLAYER_ART_PORTRAITS], 374, SheetPath(std::string("b_") + c.code),
                10, 360, 480);
  }
  // Slots past the player count stay empty.
  ExpectEmpty(g_SpriteCells[2], SPRITE_CELLS, "slot 2");
  ExpectEmpty(g_PlayerArt[3], PLAYER_ART_HANDLES, "slot 3");
}

// Arenas 0 and 1 share the bg00 files, and arenas 4 to 7 list their a layer before the b layer.
// Arena 8 and -1 load no layers.
TEST_F(ResourceLoader, ArenaLayersAndSprites) {
  const struct {
    int arena;
    const char* layers[3];
    int sprites;
  } cases[] = {
      {0, {"bg00", "bg00b", "bg00a"}, 4},
      {1, {"bg00", "bg00b", "bg00a"}, 4},
      {2, {"bg01", "bg01b", "bg01a"}, 1},
      {3, {"bg02", "bg02b", "bg02a"}, 1},
      {4, {"bg03", "bg03a", "bg03b"}, 2},
      {5, {"bg04", "bg04a", "bg04b"}, 0},
      {6, {"bg05", "bg05a", "bg05b"}, 0},
      {7, {"bg06", "bg06a", "bg06b"}, 0},
      {8, {}, 0},
      {-1, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arena);
    SetLineUp({0, 2}, c.arena);
    LoadGameResources(RESOURCE_SET_BATTLE);
    for (int layer = 0; layer < 3; ++layer) {
      if (c.layers[0] == nullptr) {
        EXPECT_EQ(g_ArenaLayers[layer], -1);
        continue;
      }
      ASSERT_TRUE(IsLoaded(g_ArenaLayers[layer])) << layer;
      // The block layers are marked in 32-px cells; cell 21 is (32, 32).
      if (layer > 0) {
        EXPECT_EQ(ImagePixel(g_ArenaLayers[layer], 32 + 30, 32 + 30),
                  standin::CellColor(SheetPath(c.layers[layer]), 21));
      }
    }
    for (int slot = 0; slot < ARENA_SPRITE_SLOTS; ++slot)
      EXPECT_EQ(IsLoaded(g_ArenaSprites[slot][0]), slot < c.sprites) << slot;
  }
  // Arena 4 in detail: sprite slot 0 holds en01 with 9 cells, and slot 1 holds shadow2 with a
  // single cell.
  SetLineUp({0, 2}, 4);
  LoadGameResources(RESOURCE_SET_BATTLE);
  ExpectSheet(g_ArenaSprites[0], 64, SheetPath("en01"), 9, 64, 64);
  ExpectSheet(g_ArenaSprites[1], 64, SheetPath("shadow2"), 1, 32, 32);
}

// Ids 11 and -2, costume 4 for slot 0 and costume -1 for slot 3 are all out of range. No slot gets
// sprite cells, though slot 0 still gets its art.
TEST_F(ResourceLoader, SelectionValuesOutOfRangeLoadNothingForThem) {
  SetLineUp({0, 11, -2, 2});
  g_CostumeSlot[0] = 4;
  g_CostumeSlot[3] = -1;
  LoadGameResources(RESOURCE_SET_BATTLE);
  for (int i = 0; i < 4; ++i) ExpectEmpty(g_SpriteCells[i], SPRITE_CELLS, "sprite cells");
  // Art does not depend on the costume; unknown characters get none.
  EXPECT_TRUE(IsLoaded(g_PlayerArt[0][PLAYER_ART_FACES]));
  ExpectEmpty(g_PlayerArt[1], PLAYER_ART_HANDLES, "character 11");
  ExpectEmpty(g_PlayerArt[2], PLAYER_ART_HANDLES, "character -2");
  // The common rows still load.
  EXPECT_TRUE(IsLoaded(g_GraphicSlots[0][0]));

  // A player count above the four slots still loads the common rows.
  g_PlayerCount = 7;
  LoadGameResources(RESOURCE_SET_BATTLE);
  EXPECT_TRUE(IsLoaded(g_GraphicSlots[0][0]));
}

// Every load frees what the last one loaded and leaves no table entry
// naming a freed picture, so later pictures can never be reached through
// them; pictures the loader does not own survive it.
TEST_F(ResourceLoader, FreedEntriesAreResetAndForeignPicturesSurvive) {
  SetLineUp({0, 2, 3});
  LoadGameResources(RESOURCE_SET_BATTLE);
  // Slot 44 is "hit", whose mask is ALL, so it loads for any line-up.
  const int32_t battleSheet = g_GraphicSlots[44][0];
  const int32_t sprite = g_SpriteCells[0][0];
  ASSERT_TRUE(IsLoaded(battleSheet));
  // The loading picture belongs to the music code, not the loader, and must survive the load that
  // follows.
  const int32_t loading = LoadLoadingPicture();
  ASSERT_TRUE(IsLoaded(loading));

  LoadGameResources(RESOURCE_SET_MENU);
  EXPECT_FALSE(IsLoaded(battleSheet));
  EXPECT_FALSE(IsLoaded(sprite));
  // Slots 31 to 83 exist only in the battle set, so the menu load must reset them.
  for (int slot = 31; slot <= 83; ++slot) ExpectEmpty(g_GraphicSlots[slot], 64, "battle slot");
  for (int i = 0; i < 4; ++i) ExpectEmpty(g_SpriteCells[i], SPRITE_CELLS, "sprites");
  EXPECT_TRUE(IsLoaded(loading));

  LoadGameResources(RESOURCE_SET_BATTLE);
  const int32_t fresh = g_GraphicSlots[44][0];
  // FreeLoadingPicture frees only its own picture and leaves the loader's slot 44 loaded.
  FreeLoadingPicture();
  EXPECT_TRUE(IsLoaded(fresh));
  EXPECT_EQ(g_LoadingPicture, -1);
}

TEST_F(ResourceLoader, AnotherModeLoadsNoPicturesButTheSounds) {
  LoadGameResources(RESOURCE_SET_MENU);
  // Mode 2 empties every graphic slot the menu filled but still loads the sound effects.
  LoadGameResources(2);
  for (int slot = 0; slot < GRAPHIC_SLOTS; ++slot) ExpectEmpty(g_GraphicSlots[slot], 64, "slot");
  EXPECT_GT(g_SoundEffects[SE_BLOCK], 0);
}

TEST_F(ResourceLoader, LoadsTheFortyOneSoundsAndRebuildsTheAttackTables) {
  SetLineUp({3});
  g_AttackTables[0] = CharacterAttackTable{};
  LoadGameResources(RESOURCE_SET_MENU);
  for (int id = 0; id < SOUND_EFFECT_COUNT; ++id) {
    // SE_SHOT_R and SE_SHOT_R2 are never loaded and stay -1; every other id gets a handle above 0.
    if (id == SE_SHOT_R || id == SE_SHOT_R2)
      EXPECT_EQ(g_SoundEffects[id], -1) << id;
    else
      EXPECT_GT(g_SoundEffects[id], 0) << id;
  }
  // Table 0 is cleared first, so a match proves the load rebuilt it for character 3.
  EXPECT_EQ(g_AttackTables[0].attacks[0].duration, ConstantAttackTable(3).attacks[0].duration);
  EXPECT_EQ(g_AttackTables[HAZARD_ATTACK_SLOT].attacks[2].duration, 46);
}

// The largest absolute sample, or 0 when there are no samples.
float PeakOf(const std::vector<float>& samples) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  return peak;
}

// The peak of what one sound effect mixes in its first tenth of a second.
float PlayedPeak(int32_t id) {
  // Draining the mix first leaves only this effect's 100 ms in the measured samples.
  kit::headless::TakeMixedAudio();
  PlaySoundEffect(id);
  WaitMilliseconds(100);
  return PeakOf(kit::headless::TakeMixedAudio());
}

TEST_F(ResourceLoader, SoundVolumeFollowsTheOption) {
  float peaks[3] = {};
  const int steps[3] = {0, 10, 20};
  for (int i = 0; i < 3; ++i) {
    g_GameConfig.seVolume = steps[i];
    // Mode 2 is reloaded for each step because the effects take the option's volume when they
    // load.
    LoadGameResources(2);
    peaks[i] = PlayedPeak(SE_SELECT);
  }
  EXPECT_EQ(peaks[0], 0.0f);
  EXPECT_GT(peaks[2], 0.05f);
  // Step 10 is 5000 on the kit's scale: 50 dB down.
  EXPECT_GT(peaks[1], 0.0f);
  // 50 dB down is an amplitude factor of 10^(-50/20), about 0.0032, well under 1% of step 20's
  // peak.
  EXPECT_LT(peaks[1], peaks[2] * 0.01f);
}

TEST(SoundVolume, StepsAndDamagedSteps) {
  const struct {
    int32_t step, volume;
  } cases[] = {{0, 0},      {1, 500}, {19, 9500},         {20, 10000},
               {21, 10000}, {-1, 0},  {INT32_MAX, 10000}, {INT32_MIN, 0}};
  // Each step is 500 on the kit's scale, clamped to the range 0 to 10000: step 19 gives 9500, and
  // anything above 20 gives 10000.
  for (const auto& c : cases) EXPECT_EQ(SoundVolumeForStep(c.step), c.volume) << c.step;
}

TEST_F(ResourceLoader, SoundEffectsNeverLoadedOrOutOfRangeAreSilent) {
  g_GameConfig.seVolume = 20;
  LoadGameResources(2);
  // Never-loaded ids and ids outside 0 to SOUND_EFFECT_COUNT - 1 mix nothing, while a loaded
  // effect does.
  for (int32_t id : {static_cast<int32_t>(SE_SHOT_R), static_cast<int32_t>(SE_SHOT_R2), -1,
                     SOUND_EFFECT_COUNT, 100000})
    EXPECT_EQ(PlayedPeak(id), 0.0f) << id;
  EXPECT_GT(PlayedPeak(SE_BAT), 0.0f);
}

TEST_F(ResourceLoader, StoryStagesChooseTheArena) {
  const struct {
    int stage;
    int arena;
  } cases[] = {{0, 2}, {1, 0}, {6, 0}, {7, 3}, {8, 3}, {9, 4}, {10, 4}, {11, 5}, {-1, 5}};
  for (const auto& c : cases) {
    g_StoryMode = 1;
    g_StoryStage = c.stage;
    g_ArenaId = 5;
    LoadGameResources(3);
    EXPECT_EQ(g_ArenaId, c.arena) << "stage " << c.stage;
  }
  g_StoryMode = 0;
  g_StoryStage = 0;
  // With story mode off the stage is ignored, and the arena set before stays 5.
  LoadGameResources(3);
  EXPECT_EQ(g_ArenaId, 5);
}

// A start directory holding the stand-in data but a few files: what is
// missing stays invalid and is named in the kit's log; the rest loads.
// Every load seeds the random numbers from the seconds of the local time.
class ResourceSeed : public StandinKit, public testing::WithParamInterface<int> {
 protected:
  // Fixes the kit's local time so that its seconds equal the test parameter.
  kit::headless::Options KitOptions() override {
    kit::headless::Options options = HeadlessKit::KitOptions();
    options.date = {2004, 8, 15, 21, 7, GetParam()};
    return options;
  }
};

// Eight draws below 1000000, enough to tell two seeds apart.
std::vector<int32_t> Draws() {
  std::vector<int32_t> draws;
  for (int i = 0; i < 8; ++i) draws.push_back(RandomInt(1000000));
  return draws;
}

TEST_P(ResourceSeed, EveryLoadSeedsFromTheLocalSeconds) {
  SeedRandom(static_cast<uint32_t>(GetParam()));
  const std::vector<int32_t> seeded = Draws();
  // Seeding with seconds + 1, and drawing once more before each load, means a match can come only
  // from the load reseeding with the local seconds.
  SeedRandom(static_cast<uint32_t>(GetParam()) + 1);
  for (const int32_t mode : {RESOURCE_SET_MENU, RESOURCE_SET_BATTLE}) {
    Draws();
    LoadGameResources(mode);
    EXPECT_EQ(Draws(), seeded) << "mode " << mode;
  }
}

INSTANTIATE_TEST_SUITE_P(Seconds, ResourceSeed, testing::Values(0, 1, 30, 59));

class ResourceLoaderMissingFiles : public StandinKit {
 protected:
  void SetUp() override {
    linkWholeTree = false;
    StandinKit::SetUp();
    // In this directory push.dat, which is slot 3, and bomb.wav end up missing, and the test below
    // checks exactly that.
    LinkResource({"Resource/push.dat", "Resource/SE/bomb.wav"});
  }
};

TEST_F(ResourceLoaderMissingFiles, MissingFilesLeaveInvalidHandlesAndALogLine) {
  LoadGameResources(RESOURCE_SET_MENU);
  EXPECT_EQ(g_GraphicSlots[3][0], -1);
  // Slot 2 is bst with 6 cells, so index 5 is its last cell; the sheets on either side of the
  // missing file still load.
  EXPECT_TRUE(IsLoaded(g_GraphicSlots[2][5]));
  EXPECT_TRUE(IsLoaded(g_GraphicSlots[4][0]));
  EXPECT_EQ(g_SoundEffects[SE_BOMB], -1);
  EXPECT_GT(g_SoundEffects[SE_ENTER], 0);
  const std::string log = ReadLog();
  EXPECT_NE(log.find("push.dat"), std::string::npos) << log;
  EXPECT_NE(log.find("bomb.wav"), std::string::npos) << log;
}

}  // namespace
