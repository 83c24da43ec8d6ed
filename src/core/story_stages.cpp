#include "core/story_stages.h"

#include <climits>
#include <cstdio>

#include "core/battle_objects.h"
#include "core/loop_state.h"
#include "core/music.h"
#include "core/resources.h"
#include "core/selection_state.h"
#include "core/story_state.h"
#include "platform/kit.h"

namespace {

constexpr int32_t KEEP = INT32_MIN;  // the roster leaves this value as it is
constexpr int32_t ROSTER_SLOTS = 3;

struct StageRoster {
  int32_t players;
  const char* sheets[ROSTER_SLOTS];  // portrait sheets A, B, C; null leaves one
  int32_t characters[ROSTER_SLOTS];
  int32_t cpu[ROSTER_SLOTS];  // 1 makes the slot a CPU slot
  int32_t appear[ROSTER_SLOTS];
  bool teams;  // player 0 against players 1 and 2
};

// Stages 0-10; the later stages repeat 9 and 10. Each even stage repeats
// the roster of the battle before it but leaves the appearance counters, so
// its dialogue starts from the presence at the battle's end.
constexpr StageRoster kRosters[] = {
    {2, {"ka", "bu", nullptr}, {0, 9, KEEP}, {0, 1, 0}, {60, 0, KEEP}, false},
    {2, {"ka", "te", nullptr}, {KEEP, 1, KEEP}, {0, 1, 0}, {0, 60, KEEP}, false},
    {2, {"ka", "te", nullptr}, {KEEP, 1, KEEP}, {0, 1, 0}, {KEEP, KEEP, KEEP}, false},
    {3, {"ka", "te", "wo"}, {KEEP, 1, 2}, {0, 1, 1}, {60, 60, 0}, false},
    {3, {"ka", "te", "wo"}, {KEEP, 1, 2}, {0, 1, 1}, {KEEP, KEEP, KEEP}, false},
    // Player 2 only speaks: it has a character and a portrait but no place.
    {2, {"ka", "da", "bu"}, {KEEP, 4, 9}, {0, 1, 0}, {0, 60, 0}, false},
    {2, {"ka", "da", "bu"}, {KEEP, 4, 9}, {0, 1, 0}, {KEEP, KEEP, KEEP}, false},
    {2, {"ka", "po", nullptr}, {KEEP, 5, KEEP}, {0, 1, 0}, {60, 0, KEEP}, false},
    {2, {"ka", "po", nullptr}, {KEEP, 5, KEEP}, {0, 1, 0}, {KEEP, KEEP, KEEP}, false},
    {3, {"ka", "ni", "po"}, {KEEP, 3, 5}, {0, 1, 1}, {60, 1, 0}, true},
    {3, {"ka", "ni", "po"}, {KEEP, 3, 5}, {0, 1, 1}, {KEEP, KEEP, KEEP}, true},
};
constexpr int32_t ROSTERS = sizeof kRosters / sizeof kRosters[0];

const StageRoster& RosterOf(int32_t stage) {
  const int32_t row = stage < ROSTERS ? stage : ROSTERS - 2 + (stage + 1) % 2;
  return kRosters[row];
}

struct StartPlace {
  float x;
  float y;
  int32_t heading;  // KEEP leaves the heading of the round start
};

struct StagePlaces {
  int32_t players;
  StartPlace places[ROSTER_SLOTS];
};

// The stages whose round start places the players; every other stage keeps
// the corners.
const StagePlaces* PlacesOf(int32_t stage) {
  static constexpr StagePlaces kPrologue = {2, {{320, 310, 64}, {320, 200, 192}, {}}};
  static constexpr StagePlaces kFacingOff = {2, {{320, 330, 64}, {320, 200, 192}, {}}};
  static constexpr StagePlaces kThreeWay = {3, {{270, 240, 0}, {370, 240, 128}, {320, 120, KEEP}}};
  static constexpr StagePlaces kWithOnlooker = {3,
                                                {{320, 330, 64}, {320, 200, 192}, {280, 200, 64}}};
  static constexpr StagePlaces kTeams = {3, {{120, 240, 0}, {520, 200, 128}, {520, 280, 128}}};
  switch (stage) {
    case 0:
      return &kPrologue;
    case 1:
    case 7:
      return &kFacingOff;
    case 3:
      return &kThreeWay;
    case 5:
      return &kWithOnlooker;
    case 9:
    case 11:
    case 13:
    case 15:
      return &kTeams;
    default:
      return nullptr;
  }
}

// A sheet loaded again must not leave its earlier pictures behind.
void LoadPortraitSheet(int32_t sheet, const char* code) {
  int32_t* handles = &g_StoryPortraits[sheet * STORY_PORTRAIT_CELLS];
  for (int32_t i = 0; i < STORY_PORTRAIT_CELLS; ++i) DeleteImage(handles[i], 0);
  char path[32];
  std::snprintf(path, sizeof path, "Resource\\b_%s.dat", code);
  LoadImageSheet(path, STORY_PORTRAIT_CELLS, 5, 2, 360, 480, handles);
}

void ApplyRoster(const StageRoster& roster) {
  g_PlayerCount = roster.players;
  for (int32_t s = 0; s < ROSTER_SLOTS; ++s) {
    if (roster.sheets[s] != nullptr) LoadPortraitSheet(s, roster.sheets[s]);
    if (roster.characters[s] != KEEP) {
      g_Players[s].characterId = static_cast<int16_t>(roster.characters[s]);
    }
    if (roster.cpu[s] == 1) g_CpuControlled[s] = 1;
    if (roster.appear[s] != KEEP) g_AppearCounter[s] = roster.appear[s];
  }
  if (roster.teams) {
    g_TeamMode = 1;
    g_Team[0] = 0;
    g_Team[1] = 1;
    g_Team[2] = 1;
  }
}

}  // namespace

void SetupStoryStage(int32_t stage) {
  g_TeamMode = 0;
  // Stages outside the run have no roster.
  if (stage < 0 || stage > STORY_LAST_STAGE) return;
  ApplyRoster(RosterOf(stage));
}

void AdvanceStoryStage() {
  g_TimeLeft = STORY_TIME;
  if (g_StoryStage >= STORY_LAST_STAGE) {
    g_SceneId = SCENE_STORY_ENDING;
    g_StoryMode = 0;
    g_StoryStage = 0;
    g_SceneClock = 0;
    return;
  }
  for (int32_t s = 1; s < PLAYER_SLOTS; ++s) {
    g_CostumeSlot[s] = 0;
    g_CpuControlled[s] = 0;
    g_SpecialItemLevel[s] = 0;
    g_ItemsCollected[s] = 0;
  }
  ++g_StoryStage;
}

void FreeStoryPortraits() {
  for (const int32_t handle : g_StoryPortraits) DeleteImage(handle, 0);
}

void SetStoryStartPositions(int32_t stage) {
  const StagePlaces* places = PlacesOf(stage);
  if (places == nullptr) return;
  for (int32_t s = 0; s < places->players; ++s) {
    const StartPlace& place = places->places[s];
    g_Players[s].x = place.x;
    g_Players[s].y = place.y;
    if (place.heading != KEEP) g_Players[s].heading = place.heading;
  }
}
