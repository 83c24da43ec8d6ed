// Story stages: each stage's roster, the step to the next stage, the start
// positions of a story round and the portrait sheets.
#include "core/story_stages.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "battle/round_start.h"
#include "battle/story_fixture.h"
#include "core/battle_objects.h"
#include "core/loop_state.h"
#include "core/selection_state.h"
#include "core/story_state.h"
#include "platform/kit.h"
#include "support/standin_data.h"

namespace {

class StoryStages : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    UseStandinData();
  }
};

// The loop below gives every slot character 7, appear counter 33 and team 5 before each stage. K
// marks the entries a stage must leave at those values.
constexpr int32_t K = INT32_MIN;  // the value the roster must leave alone

struct RosterCase {
  int32_t stage;
  int32_t players;
  int32_t characters[3];
  int32_t cpu[4];
  int32_t appear[3];
  int32_t teamMode;
};

TEST_F(StoryStages, EachStageSetsItsRoster) {
  const RosterCase cases[] = {
      {0, 2, {0, 9, K}, {0, 1, 0, 0}, {60, 0, K}, 0},
      {1, 2, {K, 1, K}, {0, 1, 0, 0}, {0, 60, K}, 0},
      {2, 2, {K, 1, K}, {0, 1, 0, 0}, {K, K, K}, 0},
      {3, 3, {K, 1, 2}, {0, 1, 1, 0}, {60, 60, 0}, 0},
      {4, 3, {K, 1, 2}, {0, 1, 1, 0}, {K, K, K}, 0},
      {5, 2, {K, 4, 9}, {0, 1, 0, 0}, {0, 60, 0}, 0},
      {6, 2, {K, 4, 9}, {0, 1, 0, 0}, {K, K, K}, 0},
      {7, 2, {K, 5, K}, {0, 1, 0, 0}, {60, 0, K}, 0},
      {8, 2, {K, 5, K}, {0, 1, 0, 0}, {K, K, K}, 0},
      {9, 3, {K, 3, 5}, {0, 1, 1, 0}, {60, 1, 0}, 1},
      {12, 3, {K, 3, 5}, {0, 1, 1, 0}, {K, K, K}, 1},
      {15, 3, {K, 3, 5}, {0, 1, 1, 0}, {60, 1, 0}, 1},
      {16, 3, {K, 3, 5}, {0, 1, 1, 0}, {K, K, K}, 1},
  };
  // Team mode is set to 1 before each call, so a stage that clears it shows 0 and a team stage
  // shows 1.
  for (const RosterCase& c : cases) {
    SCOPED_TRACE(c.stage);
    for (int32_t s = 0; s < PLAYER_SLOTS; ++s) {
      g_Players[s].characterId = 7;
      g_CpuControlled[s] = 0;
      g_AppearCounter[s] = 33;
      g_Team[s] = 5;
    }
    g_TeamMode = 1;
    SetupStoryStage(c.stage);
    EXPECT_EQ(g_PlayerCount, c.players);
    for (int32_t s = 0; s < 3; ++s) {
      EXPECT_EQ(g_Players[s].characterId, c.characters[s] == K ? 7 : c.characters[s]) << s;
      EXPECT_EQ(g_AppearCounter[s], c.appear[s] == K ? 33 : c.appear[s]) << s;
    }
    for (int32_t s = 0; s < PLAYER_SLOTS; ++s) EXPECT_EQ(g_CpuControlled[s], c.cpu[s]) << s;
    EXPECT_EQ(g_Players[3].characterId, 7);
    EXPECT_EQ(g_TeamMode, c.teamMode);
    // In a team stage, slot 0 is on team 0 and slots 1 and 2 on team 1. Slot 3 keeps its 5.
    if (c.teamMode == 1) {
      EXPECT_EQ(g_Team[0], 0);
      EXPECT_EQ(g_Team[1], 1);
      EXPECT_EQ(g_Team[2], 1);
      EXPECT_EQ(g_Team[3], 5);
    } else {
      EXPECT_EQ(g_Team[0], 5);
    }
  }
}

TEST_F(StoryStages, StagesOutsideTheRunOnlyEndTheTeamMode) {
  // Out-of-range stages, including negatives and INT32_MIN, only clear the team mode. The player
  // count and characters keep their values.
  for (const int32_t stage : {17, 99, -1, INT32_MIN}) {
    g_TeamMode = 1;
    g_PlayerCount = 4;
    g_Players[1].characterId = 7;
    SetupStoryStage(stage);
    EXPECT_EQ(g_TeamMode, 0) << stage;
    EXPECT_EQ(g_PlayerCount, 4) << stage;
    EXPECT_EQ(g_Players[1].characterId, 7) << stage;
  }
}

TEST_F(StoryStages, PortraitSheetsComeFromTheRosterAndAReloadFreesTheOldPictures) {
  SetupStoryStage(3);
  // Sheets A, B and C: the player's, then the two opponents'; D is never
  // loaded.
  const int32_t firstA = g_StoryPortraits[0];
  // Sheets hold ten portraits each: A is 0–9, B 10–19 and C 20–29. Index 30, the first of D, stays
  // 0.
  EXPECT_GT(firstA, 0);
  EXPECT_GT(g_StoryPortraits[19], 0);
  EXPECT_GT(g_StoryPortraits[29], 0);
  EXPECT_EQ(g_StoryPortraits[30], 0);
  SetupStoryStage(4);
  EXPECT_NE(g_StoryPortraits[0], firstA);
  // The test reads -1 from DeleteImage as the handle already being freed by the second
  // SetupStoryStage.
  EXPECT_EQ(DeleteImage(firstA, 0), -1) << "the first load's picture is still held";
  FreeStoryPortraits();
  for (int32_t i = 0; i < 30; ++i) EXPECT_EQ(DeleteImage(g_StoryPortraits[i], 0), -1) << i;
  // Character 9, the prologue's onlooker, has its portraits in sheet B.
  SetupStoryStage(0);
  EXPECT_GT(g_StoryPortraits[0], 0);
  EXPECT_GT(g_StoryPortraits[10], 0);
}

// Without character 9's portrait file its sheet holds no pictures.
TEST_F(StoryTest, AMissingPortraitFileLeavesItsSheetEmpty) {
  // b_bu.dat is removed only from this test's start directory. Sheet B (10–19) then holds negative
  // values while sheet A still loads.
  testsupport::LinkStandinFiles(Dir());
  std::filesystem::remove(std::filesystem::path(Dir()) / "Resource" / "b_bu.dat");
  SetupStoryStage(0);
  EXPECT_GT(g_StoryPortraits[0], 0);
  for (int32_t i = 10; i < 20; ++i) EXPECT_LT(g_StoryPortraits[i], 0) << i;
}

TEST_F(StoryStages, AdvanceStepsToTheNextStageOrTheEnding) {
  g_StoryMode = 1;
  g_StoryStage = 15;
  g_TimeLeft = 12;
  for (int32_t s = 0; s < PLAYER_SLOTS; ++s) {
    g_CostumeSlot[s] = 2;
    g_CpuControlled[s] = 1;
    g_SpecialItemLevel[s] = 3;
    g_ItemsCollected[s] = 40;
  }
  // From stage 15 the step goes to 16, resets the time left to 9900 and clears slots 1 to 3. Slot
  // 0 keeps its costume and items.
  AdvanceStoryStage();
  EXPECT_EQ(g_StoryStage, 16);
  EXPECT_EQ(g_TimeLeft, 9900);
  for (int32_t s = 1; s < PLAYER_SLOTS; ++s) {
    EXPECT_EQ(g_CostumeSlot[s], 0);
    EXPECT_EQ(g_CpuControlled[s], 0);
    EXPECT_EQ(g_SpecialItemLevel[s], 0);
    EXPECT_EQ(g_ItemsCollected[s], 0);
  }
  EXPECT_EQ(g_CostumeSlot[0], 2);
  EXPECT_EQ(g_ItemsCollected[0], 40);

  g_SceneId = SCENE_BATTLE;
  g_SceneClock = 77;
  // From stage 16 there is no next stage, so the step leaves the battle for the ending and zeroes
  // the story mode, stage and scene clock.
  AdvanceStoryStage();
  EXPECT_EQ(g_SceneId, SCENE_STORY_ENDING);
  EXPECT_EQ(g_StoryMode, 0);
  EXPECT_EQ(g_StoryStage, 0);
  EXPECT_EQ(g_SceneClock, 0);
}

struct PlaceCase {
  int32_t stage;
  float x[3];
  float y[3];
  int32_t heading[3];
};

TEST_F(StoryStages, StoryRoundsPlaceThePlayersByStage) {
  constexpr float C = -1.0f;  // the corner of the round start stays
  const PlaceCase cases[] = {
      {0, {320, 320, C}, {310, 200, C}, {64, 192, 192}},
      {1, {320, 320, C}, {330, 200, C}, {64, 192, 192}},
      {7, {320, 320, C}, {330, 200, C}, {64, 192, 192}},
      {3, {270, 370, 320}, {240, 240, 120}, {0, 128, 192}},
      {5, {320, 320, 280}, {330, 200, 200}, {64, 192, 64}},
      {13, {120, 520, 520}, {240, 200, 280}, {0, 128, 128}},
      {2, {C, C, C}, {C, C, C}, {192, 192, 192}},
      {16, {C, C, C}, {C, C, C}, {192, 192, 192}},
  };
  // These are the round start's corners for slots 0 to 2. Stages 2 and 16 leave every player
  // there, each with heading 192.
  const float cornerX[] = {96, 544, 96};
  const float cornerY[] = {96, 96, 442};
  g_StoryMode = 1;
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.stage);
    g_StoryStage = c.stage;
    // RunRoundStart places players by g_StoryStage because g_StoryMode was set to 1 above.
    RunRoundStart();
    for (int32_t s = 0; s < 3; ++s) {
      EXPECT_EQ(g_Players[s].x, c.x[s] == C ? cornerX[s] : c.x[s]) << s;
      EXPECT_EQ(g_Players[s].y, c.y[s] == C ? cornerY[s] : c.y[s]) << s;
      EXPECT_EQ(g_Players[s].heading, c.heading[s]) << s;
    }
  }
}

}  // namespace
