/*
 * Swaps the whole working set of pictures and sounds. LoadGameResources builds tables and seeds
 * the random generator, then frees every picture handle table and all sounds. It next lists the
 * picture loads: the menu set, or for battle the sheets the characters in play need, each player's
 * sprites and art, and the arena's pictures. LoadPictures gives all those paths to
 * DecodePicturesAhead before loading each one into its handle table. Sound effects are reloaded
 * for either set. A sheet's slot in g_GraphicSlots is its row number in the table, so reordering
 * rows moves the slots their users read.
 */
#include "core/resources.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/angles.h"
#include "core/attack_tables.h"
#include "core/battle_objects.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "core/story_state.h"
#include "platform/kit.h"

int32_t g_GraphicSlots[GRAPHIC_SLOTS][GRAPHIC_SLOT_CELLS];
int32_t g_ArenaLayers[ARENA_LAYERS];
int32_t g_ArenaSprites[ARENA_SPRITE_SLOTS][GRAPHIC_SLOT_CELLS];
int32_t g_SpriteCells[4][SPRITE_CELLS];
int32_t g_SpriteCellsB[4][SPRITE_CELLS];
int32_t g_PlayerArt[4][PLAYER_ART_HANDLES];
int32_t g_SoundEffects[SOUND_EFFECT_COUNT];

namespace {

// Matches the rows of kCharacters and the bit positions used in characterMask.
constexpr int32_t CHARACTER_COUNT = 11;
// Step 20 gives 20 x 500 = 10000, the top of the kit's range.
constexpr int32_t SE_VOLUME_PER_STEP = 500;
// Covers bits 0-15, so any character id 0-10 in play selects the row.
constexpr uint32_t ALL_CHARACTERS = 0xFFFF;

// A sheet cut into cells cells on a columns x rows grid, each cellWidth x cellHeight pixels.
struct SheetRow {
  const char* name;
  int32_t cells;
  int32_t columns;
  int32_t rows;
  int32_t cellWidth;
  int32_t cellHeight;
  // Bit n stands for character n: 0x401 is characters 0 and 10, and 0xE0 is characters 5, 6 and 7.
  // The menu set's rows leave it 0 because AddMenuSet ignores it.
  uint32_t characterMask;  // battle set: the characters that need the sheet
};

// Slot k of the menu set is row k.
constexpr SheetRow kMenuSet[] = {
    {"g_o2", 1, 1, 1, 424, 252, 0},    {"g_o", 1, 1, 1, 326, 55, 0},
    {"bst", 6, 3, 2, 320, 240, 0},     {"push", 1, 1, 1, 102, 13, 0},
    {"c_logo", 1, 1, 1, 203, 47, 0},   {"c_logo2", 1, 1, 1, 170, 10, 0},
    {"mapt", 10, 1, 10, 273, 47, 0},   {"name", 12, 1, 12, 256, 44, 0},
    {"font01", 14, 1, 14, 231, 53, 0}, {"font02", 6, 1, 6, 96, 25, 0},
    {"font03", 9, 1, 9, 256, 12, 0},   {"font04", 10, 1, 10, 126, 20, 0},
    {"font05", 1, 1, 1, 958, 12, 0},   {"font06", 6, 6, 1, 146, 222, 0},
    {"line", 1, 1, 1, 446, 2, 0},      {"bgt00", 1, 1, 1, 640, 480, 0},
    {"bgt01", 1, 1, 1, 640, 480, 0},   {"bgt02", 1, 1, 1, 640, 480, 0},
    {"bgt03", 1, 1, 1, 640, 480, 0},   {"logo00", 1, 1, 1, 540, 95, 0},
    {"green", 1, 1, 1, 334, 30, 0},    {"kak", 1, 1, 1, 187, 174, 0},
    {"c_bg", 6, 6, 1, 108, 384, 0},    {"p_num", 5, 1, 5, 52, 11, 0},
    {"numt", 3, 1, 3, 54, 50, 0},      {"wait", 1, 1, 1, 160, 64, 0},
    {"font07", 1, 1, 1, 138, 13, 0},   {"font08", 2, 1, 2, 51, 50, 0},
    {"font11", 2, 1, 2, 115, 12, 0},   {"font12", 1, 1, 1, 172, 20, 0},
    {"star", 2, 2, 1, 25, 25, 0},
};

// Slot k of the battle set is row k, loaded only when a player in play has
// a character of its mask. Characters 6 and 7 draw their shots from
// character 5's shot sheets, and character 10 from character 0's: those
// rows are loaded for them too, or their shots would not show without the
// partner in play. The effects drawn from those shot sheets (such as the
// flight's trail and the spell card's glows) then show too, which cannot be
// helped; the partner's effect sheets (ef20, ef22) stay the partner's, so
// without it the effects drawn from them are unseen, as for any character
// not in play.
constexpr SheetRow kBattleSet[] = {
    {"name", 12, 1, 12, 256, 44, ALL_CHARACTERS},
    {"tree", 2, 2, 1, 128, 208, ALL_CHARACTERS},
    {"p_num", 5, 1, 5, 52, 11, ALL_CHARACTERS},
    {"symbol", 10, 5, 2, 24, 24, ALL_CHARACTERS},
    {"names", 6, 1, 6, 128, 12, ALL_CHARACTERS},
    {"ready01", 3, 1, 3, 192, 21, ALL_CHARACTERS},
    {"ready02", 18, 9, 2, 75, 71, ALL_CHARACTERS},
    {"ready03", 1, 1, 1, 224, 128, ALL_CHARACTERS},
    {"shot01", 8, 8, 1, 16, 16, 0x2},
    {"shot02", 16, 8, 2, 32, 32, 0x2},
    {"shot02b", 16, 8, 2, 48, 48, 0x2},
    {"shot04", 1, 1, 1, 96, 48, 0x4},
    {"shot05", 1, 1, 1, 128, 64, 0x4},
    {"shot06", 2, 1, 2, 180, 72, 0x4},
    {"shot07", 1, 1, 1, 16, 16, 0x14},
    {"shot08", 1, 1, 1, 96, 96, 0x4},
    {"shot09", 1, 1, 1, 128, 128, 0x6},
    {"shot10", 3, 3, 1, 128, 128, 0x2},
    {"shot11", 4, 2, 2, 64, 64, ALL_CHARACTERS},
    {"shot12", 1, 1, 1, 128, 128, 0x2},
    {"shot13", 1, 1, 1, 160, 160, 0x10},
    {"shot14", 1, 1, 1, 128, 128, 0x10},
    {"shot15", 2, 2, 1, 32, 32, ALL_CHARACTERS},
    {"shot16", 1, 1, 1, 160, 160, 0x2},
    {"shot17", 1, 1, 1, 64, 64, 0x401},
    {"shot18", 1, 1, 1, 48, 32, ALL_CHARACTERS},
    {"shot19", 1, 1, 1, 160, 160, 0x10},
    {"shot20", 2, 2, 1, 32, 32, 0x10},
    {"shot21", 1, 1, 1, 128, 128, 0x401},
    {"shot22", 1, 1, 1, 80, 80, 0x401},
    {"shot23", 2, 2, 1, 32, 32, 0x10},
    {"shot24", 1, 1, 1, 64, 64, 0xE0},
    {"shot25", 1, 1, 1, 128, 128, 0xE0},
    {"shot26", 14, 7, 2, 32, 32, 0x401},
    {"shot27", 1, 1, 1, 160, 96, 0x100},
    {"shot28", 1, 1, 1, 64, 64, 0x100},
    {"shot29", 1, 1, 1, 24, 24, 0x100},
    {"shot30", 2, 1, 2, 400, 64, 0x400},
    {"font10", 7, 7, 1, 82, 80, 0x1},
    {"font13", 1, 1, 1, 194, 12, 0x20},
    {"fram", 2, 2, 1, 320, 480, ALL_CHARACTERS},
    {"gauge2", 2, 1, 2, 246, 13, ALL_CHARACTERS},
    {"gauge1", 1, 1, 1, 13, 140, ALL_CHARACTERS},
    {"shadow", 4, 1, 4, 60, 60, ALL_CHARACTERS},
    {"hit", 25, 5, 5, 160, 160, ALL_CHARACTERS},
    {"item", 36, 6, 6, 16, 16, ALL_CHARACTERS},
    {"card", 16, 4, 4, 32, 32, ALL_CHARACTERS},
    {"ef01", 1, 1, 1, 128, 64, ALL_CHARACTERS},
    {"ef02", 1, 1, 1, 128, 128, ALL_CHARACTERS},
    {"ef03", 1, 1, 1, 160, 160, ALL_CHARACTERS},
    {"ef04", 1, 1, 1, 48, 96, 0x4},
    {"ef05", 1, 1, 1, 256, 256, ALL_CHARACTERS},
    {"ef06", 1, 1, 1, 256, 256, ALL_CHARACTERS},
    {"ef07", 1, 1, 1, 256, 256, ALL_CHARACTERS},
    {"ef08", 2, 1, 2, 360, 360, ALL_CHARACTERS},
    {"ef09", 16, 4, 4, 160, 160, ALL_CHARACTERS},
    {"ef10", 12, 6, 2, 96, 96, ALL_CHARACTERS},
    {"ef11", 1, 1, 1, 128, 128, ALL_CHARACTERS},
    {"ef12", 1, 1, 1, 640, 480, ALL_CHARACTERS},
    {"ef14", 1, 1, 1, 256, 128, ALL_CHARACTERS},
    {"ef15", 1, 1, 1, 64, 64, 0x10},
    {"ef16", 1, 1, 1, 512, 128, 0x10},
    {"ef17", 1, 1, 1, 160, 160, 0x10},
    {"ef18", 1, 1, 1, 640, 480, ALL_CHARACTERS},
    {"ef19", 1, 1, 1, 160, 160, 0x4},
    {"ef20", 1, 1, 1, 160, 160, 0x1},
    {"ef21", 20, 5, 4, 64, 64, 0x1},
    {"ef22", 1, 1, 1, 128, 128, 0x20},
    {"ef23", 10, 5, 2, 128, 128, 0x8},
    {"ef24", 4, 4, 1, 32, 64, 0x20},
    {"ef25", 1, 1, 1, 128, 128, 0x100},
    {"ef26", 3, 3, 1, 24, 24, 0x100},
    {"ef27", 16, 4, 4, 160, 160, 0x100},
    {"font01s", 1, 1, 1, 37, 12, ALL_CHARACTERS},
    {"font02s", 1, 1, 1, 168, 29, ALL_CHARACTERS},
    {"shot41", 6, 1, 6, 400, 160, 0x4},
    {"shot42", 1, 1, 1, 72, 144, 0x4},
    {"shot43", 2, 1, 2, 80, 80, 0x2},
    {"shot44", 16, 4, 4, 32, 32, 0x8},
    {"shot45", 1, 1, 1, 128, 128, 0x100},
    {"shot46", 1, 1, 1, 96, 24, 0x100},
    {"cont01", 1, 1, 1, 570, 480, ALL_CHARACTERS},
    {"cont02", 1, 1, 4, 278, 18, ALL_CHARACTERS},
    {"cont03", 2, 1, 2, 78, 34, ALL_CHARACTERS},
};

// NONE loads no second sprite sheet. PER_COSTUME loads a "b" sheet matching the costume. SHARED
// loads the single 16-cell c_za00b sheet whatever the costume.
enum SecondSheet : int32_t { SECOND_NONE, SECOND_PER_COSTUME, SECOND_SHARED };

// code forms the file names, and cells, columns and rows describe the sprite sheet of 64 x 64
// cells.
struct CharacterSheets {
  const char* code;
  int32_t cells;
  int32_t columns;
  int32_t rows;
  SecondSheet second;
};

// Indexed by character id. For id 3 ("ni") in costume 1 this gives Resource\c_ni01.dat and
// Resource\c_ni01b.dat.
constexpr CharacterSheets kCharacters[CHARACTER_COUNT] = {
    {"ka", 400, 10, 40, SECOND_NONE},   {"te", 320, 10, 32, SECOND_NONE},
    {"wo", 320, 10, 32, SECOND_NONE},   {"ni", 330, 10, 33, SECOND_PER_COSTUME},
    {"da", 320, 10, 32, SECOND_NONE},   {"po", 360, 10, 36, SECOND_PER_COSTUME},
    {"gi", 320, 10, 32, SECOND_NONE},   {"fe", 270, 10, 27, SECOND_NONE},
    {"za", 270, 10, 27, SECOND_SHARED}, {"bu", 3, 3, 1, SECOND_NONE},
    {"hi", 400, 10, 40, SECOND_NONE},
};
// A character with this id gets sprites but no portraits, faces or name plate.
constexpr int32_t CHARACTER_WITHOUT_ART = 9;
// The largest sheet, 400 cells, fills SPRITE_CELLS exactly.
constexpr int32_t SPRITE_CELL_SIDE = 64;

// Same shape as SheetRow but with no character mask, since an arena's pictures load whenever that
// arena is chosen.
struct ArenaSheet {
  const char* name;
  int32_t cells;
  int32_t columns;
  int32_t rows;
  int32_t cellWidth;
  int32_t cellHeight;
};

// The three layers load as whole pictures into g_ArenaLayers in this order. Sprite entry k loads
// into g_ArenaSprites slot k, and entries left out are zero-filled with a null name.
struct ArenaPictures {
  const char* layers[ARENA_LAYERS];
  ArenaSheet sprites[4];  // unused slots have no name
};

// Indexed by g_ArenaId; arenas 0 and 1 use the same pictures.
constexpr ArenaPictures kArenas[ARENA_COUNT] = {
    {{"bg00", "bg00b", "bg00a"},
     {{"en00", 30, 6, 5, 64, 64},
      {"shot61", 1, 1, 1, 128, 128},
      {"shot62", 4, 2, 2, 192, 192},
      {"ef13", 1, 1, 1, 128, 128}}},
    {{"bg00", "bg00b", "bg00a"},
     {{"en00", 30, 6, 5, 64, 64},
      {"shot61", 1, 1, 1, 128, 128},
      {"shot62", 4, 2, 2, 192, 192},
      {"ef13", 1, 1, 1, 128, 128}}},
    {{"bg01", "bg01b", "bg01a"}, {{"shot63", 2, 2, 1, 16, 48}}},
    {{"bg02", "bg02b", "bg02a"}, {{"shot63", 2, 2, 1, 16, 48}}},
    {{"bg03", "bg03a", "bg03b"}, {{"en01", 9, 3, 3, 64, 64}, {"shadow2", 1, 1, 1, 32, 32}}},
    {{"bg04", "bg04a", "bg04b"}, {}},
    {{"bg05", "bg05a", "bg05b"}, {}},
    {{"bg06", "bg06a", "bg06b"}, {}},
};

// Same order as SoundEffectId, so entry id names the file Resource\SE\<name>.wav for that id.
constexpr const char* kSoundEffectNames[SOUND_EFFECT_COUNT] = {
    "block",  "bomb",    "enter",   "dash",     "cancel",  "hit",         "hit_knife", "item",
    "nidle",  "select",  "shot",    "spell",    "wall",    "shot_m",      "shot_c",    "hit_b",
    "down",   "shot_b",  "c_spell", "dorodoro", "jump",    "tesh",        "syun1",     "syun2",
    "syun3",  "syun4",   "telepo",  "zan",      "out",     "spell_break", "e1",        "e2",
    "e3",     "e4",      "e5",      "shot_d",   "shot_m2", "shot_r",      "shot_r2",   "dash2",
    "shot_n", "shot_n2", "bat",
};

// Guards both the kCharacters index and the bit shift in CharactersInPlay.
bool IsCharacterId(int32_t id) {
  return id >= 0 && id < CHARACTER_COUNT;
}

// A picture of a set: a sheet cut into cells, or without cells a whole
// picture, whose handle goes to handles[0]. A set's pictures are listed
// first and loaded together, so that they are decoded side by side.
struct PictureLoad {
  // Owned here because LoadPictures hands out c_str() pointers into these strings, which stay
  // valid only while the list is not changed.
  std::string path;
  int32_t cells;
  int32_t columns;
  int32_t rows;
  int32_t cellWidth;
  int32_t cellHeight;
  // A sheet's cells are written from handles[0] onward; a whole picture writes handles[0] alone.
  int32_t* handles;
};
using PictureLoads = std::vector<PictureLoad>;

std::string ResourcePath(const char* name) {
  // "tree" gives Resource\tree.dat.
  return std::string("Resource\\") + name + ".dat";
}

void AddSheet(PictureLoads* loads, std::string path, int32_t cells, int32_t columns, int32_t rows,
              int32_t width, int32_t height, int32_t* handles) {
  loads->push_back({std::move(path), cells, columns, rows, width, height, handles});
}

void AddRow(PictureLoads* loads, const SheetRow& row, int32_t* handles) {
  AddSheet(loads, ResourcePath(row.name), row.cells, row.columns, row.rows, row.cellWidth,
           row.cellHeight, handles);
}

// paths points into the strings of loads, which is not changed until the end.
void LoadPictures(const PictureLoads& loads) {
  std::vector<const char*> paths;
  for (const PictureLoad& load : loads) paths.push_back(load.path.c_str());
  DecodePicturesAhead(paths.data(), static_cast<int>(paths.size()));
  for (const PictureLoad& load : loads) {
    // Zero cells marks a whole picture, as used for the arena layers.
    if (load.cells == 0)
      *load.handles = LoadImageFile(load.path.c_str());
    else
      LoadImageSheet(load.path.c_str(), load.cells, load.columns, load.rows, load.cellWidth,
                     load.cellHeight, load.handles);
  }
  DropPicturesDecodedAhead();
}

// Deletes every handle of a table and marks it empty, so that no entry can
// name a picture loaded later.
void FreeHandles(int32_t* handles, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    DeleteImage(handles[i], 0);
    // -1 marks the entry empty, so it cannot name a picture loaded later.
    handles[i] = -1;
  }
}

// Run before any set loads, so slots the new set leaves unfilled read -1 rather than the old set's
// handles.
void FreeAllPictures() {
  for (auto& slot : g_GraphicSlots) FreeHandles(slot, GRAPHIC_SLOT_CELLS);
  FreeHandles(g_ArenaLayers, ARENA_LAYERS);
  for (int32_t i = 0; i < PLAYER_SLOTS; ++i) {
    FreeHandles(g_SpriteCells[i], SPRITE_CELLS);
    FreeHandles(g_SpriteCellsB[i], SPRITE_CELLS);
    FreeHandles(g_PlayerArt[i], PLAYER_ART_HANDLES);
  }
  for (auto& slot : g_ArenaSprites) FreeHandles(slot, GRAPHIC_SLOT_CELLS);
}

void SetStoryArena() {
  // Outside story mode, or for a stage outside 0-10, g_ArenaId stays as chosen.
  if (g_StoryMode == 0 || g_StoryStage < 0 || g_StoryStage > 10) return;
  // Stage 0 goes to arena 2, stages 1-6 to arena 0, 7-8 to arena 3, and 9-10 to arena 4; stage 7,
  // for example, plays in arena 3.
  if (g_StoryStage == 0)
    g_ArenaId = 2;
  else if (g_StoryStage <= 6)
    g_ArenaId = 0;
  else if (g_StoryStage <= 8)
    g_ArenaId = 3;
  else
    g_ArenaId = 4;
}

void AddMenuSet(PictureLoads* loads) {
  int32_t slot = 0;
  // The 31 rows fill slots 0-30 in order.
  for (const SheetRow& row : kMenuSet) AddRow(loads, row, g_GraphicSlots[slot++]);
}

uint32_t CharactersInPlay() {
  uint32_t mask = 0;
  // Players with ids 0 and 5 give 0x21. Ids outside 0-10 are skipped, which also keeps the shift
  // below 32.
  for (int32_t i = 0; i < PlayersInPlay(); ++i)
    if (IsCharacterId(g_Players[i].characterId)) mask |= 1u << g_Players[i].characterId;
  return mask;
}

void AddBattleSheets(PictureLoads* loads) {
  const uint32_t inPlay = CharactersInPlay();
  int32_t slot = 0;
  for (const SheetRow& row : kBattleSet) {
    if ((row.characterMask & inPlay) != 0) AddRow(loads, row, g_GraphicSlots[slot]);
    // The slot advances for skipped rows too, so each row keeps its own slot. With only character
    // 1 in play, shot01 fills slot 8 while shot04's slot 11 stays -1.
    ++slot;
  }
}

void AddPlayerPictures(PictureLoads* loads, int32_t i) {
  const int32_t id = g_Players[i].characterId;
  // An id or costume outside the tables loads nothing for it.
  if (!IsCharacterId(id)) return;
  const CharacterSheets& sheets = kCharacters[id];
  const int32_t costume = g_CostumeSlot[i];
  char path[64];
  // A costume out of range skips the sprites only; the art below still loads.
  if (costume >= 0 && costume < COSTUMES) {
    // "ka" in costume 2 gives Resource\c_ka02.dat.
    std::snprintf(path, sizeof path, "Resource\\c_%s0%d.dat", sheets.code, costume);
    AddSheet(loads, path, sheets.cells, sheets.columns, sheets.rows, SPRITE_CELL_SIDE,
             SPRITE_CELL_SIDE, g_SpriteCells[i]);
    if (sheets.second == SECOND_PER_COSTUME) {
      std::snprintf(path, sizeof path, "Resource\\c_%s0%db.dat", sheets.code, costume);
      AddSheet(loads, path, sheets.cells, sheets.columns, sheets.rows, SPRITE_CELL_SIDE,
               SPRITE_CELL_SIDE, g_SpriteCellsB[i]);
    } else if (sheets.second == SECOND_SHARED) {
      AddSheet(loads, "Resource\\c_za00b.dat", 16, 4, 4, SPRITE_CELL_SIDE, SPRITE_CELL_SIDE,
               g_SpriteCellsB[i]);
    }
  }
  // Character 9 stops here, with sprites only.
  if (id == CHARACTER_WITHOUT_ART) return;
  std::snprintf(path, sizeof path, "Resource\\b_%s.dat", sheets.code);
  // The three groups use handles from 128 (10 portraits), from 0 (24 faces) and from 64 (4 name
  // plates) within the player's 512 handles.
  AddSheet(loads, path, 10, 5, 2, 360, 480, &g_PlayerArt[i][PLAYER_ART_PORTRAITS]);
  // Id 3 gives Resource\face_03.dat.
  std::snprintf(path, sizeof path, "Resource\\face_0%d.dat", id);
  AddSheet(loads, path, 24, 12, 2, 64, 48, &g_PlayerArt[i][PLAYER_ART_FACES]);
  std::snprintf(path, sizeof path, "Resource\\fonts0%d.dat", id);
  AddSheet(loads, path, 4, 1, 4, 256, 16, &g_PlayerArt[i][PLAYER_ART_NAME_PLATE]);
}

void AddArenaPictures(PictureLoads* loads) {
  // An arena id outside the table loads nothing for the arena.
  if (g_ArenaId < 0 || g_ArenaId >= ARENA_COUNT) return;
  const ArenaPictures& arena = kArenas[g_ArenaId];
  for (int32_t layer = 0; layer < ARENA_LAYERS; ++layer)
    AddSheet(loads, ResourcePath(arena.layers[layer]), 0, 0, 0, 0, 0, &g_ArenaLayers[layer]);
  int32_t slot = 0;
  for (const ArenaSheet& sheet : arena.sprites) {
    if (sheet.name != nullptr)
      AddSheet(loads, ResourcePath(sheet.name), sheet.cells, sheet.columns, sheet.rows,
               sheet.cellWidth, sheet.cellHeight, g_ArenaSprites[slot]);
    // Advances for unnamed entries too, so sprite entry k stays in slot k.
    ++slot;
  }
}

void LoadSoundEffects() {
  char path[64];
  for (int32_t id = 0; id < SOUND_EFFECT_COUNT; ++id) {
    // Set first, so the two skipped ids keep -1 instead of the previous set's handle.
    g_SoundEffects[id] = -1;
    // These two effects get no file.
    if (id == SE_SHOT_R || id == SE_SHOT_R2) continue;
    std::snprintf(path, sizeof path, "Resource\\SE\\%s.wav", kSoundEffectNames[id]);
    g_SoundEffects[id] = LoadSoundFile(path);
    // Each sound gets the configured effects volume as it is loaded.
    SetSoundVolume(SoundVolumeForStep(g_GameConfig.seVolume), g_SoundEffects[id]);
  }
}

}  // namespace

void LoadGameResources(int32_t mode) {
  BuildAttackTables();
  // Must run before AddArenaPictures, which reads g_ArenaId.
  SetStoryArena();

  // Set before any picture loads below.
  SetColorKey(0, 255, 0);
  LocalDateTime now{};
  GetLocalDateTime(&now);
  // The seed is the current second of the local clock.
  SeedRandom(static_cast<uint32_t>(now.second));
  BuildTrigTables();
  SetPixelConversionFlag(0);

  FreeAllPictures();
  // Sounds are dropped whole here, and LoadSoundEffects reloads them all.
  DeleteAllSounds(0);

  PictureLoads loads;
  // Any other mode loads no pictures, but the sound effects still reload.
  if (mode == RESOURCE_SET_MENU) {
    AddMenuSet(&loads);
  } else if (mode == RESOURCE_SET_BATTLE) {
    AddBattleSheets(&loads);
    for (int32_t i = 0; i < PlayersInPlay(); ++i) AddPlayerPictures(&loads, i);
    AddArenaPictures(&loads);
  }
  LoadPictures(loads);
  LoadSoundEffects();
}

int32_t SoundVolumeForStep(int32_t step) {
  // Step 10 gives 5000.
  return VolumeStep(step) * SE_VOLUME_PER_STEP;
}

void PlaySoundEffect(int32_t id) {
  // An id outside the table plays nothing.
  if (id < 0 || id >= SOUND_EFFECT_COUNT) return;
  // A skipped effect plays its -1 handle.
  PlaySoundHandle(g_SoundEffects[id], 1, 1);
}
