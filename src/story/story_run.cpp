/*
 * Starts a story run and readies each of its stages. BeginStoryRun zeroes the run's match state
 * and every slot's statistics and puts the battle scene up on the story clock. It then hands the
 * stage to PrepareStoryStage, which sets the stage up, loads the battle resources, glyph sheets
 * and dialogue script, and swaps the running music for the arena's track.
 */
#include "story/story_run.h"

#include "battle/dialogue_script.h"
#include "core/battle_objects.h"
#include "core/glyph_text.h"
#include "core/loop_state.h"
#include "core/music.h"
#include "core/resources.h"
#include "core/selection_state.h"
#include "core/story_stages.h"
#include "core/story_state.h"
#include "platform/kit.h"

void PrepareStoryStage(int32_t stage) {
  SetupStoryStage(stage);
  LoadGameResources(RESOURCE_SET_BATTLE);
  LoadGlyphSheets(stage);
  LoadDialogueScript(stage);
  StopMusicFile();
  // Runs after SetupStoryStage, so the track follows whatever g_ArenaId the stage setup has left.
  PlayArenaBgm(g_ArenaId, 0);
}

void BeginStoryRun(int32_t stage) {
  g_StoryMode = 1;
  g_StoryStage = stage;
  g_ContinueScreen = 0;
  g_ContinueCursor = 0;
  g_SceneId = SCENE_BATTLE;
  ResetBattleClocks(1);
  g_TimeLeft = STORY_TIME;
  g_MatchWinner = 0;
  g_RoundNumber = 0;
  for (int32_t s = 0; s < PLAYER_SLOTS; ++s) {
    g_RoundWins[s] = 0;
    g_AppearCounter[s] = 0;
    g_CpuControlled[s] = 0;
    g_Score[s] = 0;
    g_MatchesWon[s] = 0;
    g_DamageDealt[s] = 0;
    g_ShotsFired[s] = 0;
    g_ShotsHit[s] = 0;
    g_KnockOuts[s] = 0;
    g_BlocksBroken[s] = 0;
    g_ItemsCollected[s] = 0;
    g_SpecialItemLevel[s] = 0;
  }
  PrepareStoryStage(stage);
}
