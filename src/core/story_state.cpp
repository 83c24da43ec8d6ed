/*
 * Holds the story mode's globals: the run, portrait handles, script text and cursor, dialogue
 * page, speaker and portrait state, and the tally and end-picture fade counters. ResetStoryState
 * puts each of them back to 0.
 */
#include "core/story_state.h"

int32_t g_StoryMode;
int32_t g_StoryStage;
int32_t g_StoryPortraits[STORY_PORTRAIT_HANDLES];

uint8_t g_ScriptText[SCRIPT_BUFFER_BYTES + 1];
int32_t g_ScriptCursor;
int32_t g_DialoguePage[DIALOGUE_COLUMNS][DIALOGUE_LINES];
int32_t g_SpeakerSide;
int16_t g_PortraitType[2];
int16_t g_PortraitExpression[2];
uint8_t g_SpeakerChanged;

int32_t g_TallyTarget;
int32_t g_TallyMusicFade;
int32_t g_EndMusicFade;

void ResetStoryState() {
  g_StoryMode = 0;
  g_StoryStage = 0;
  for (int32_t& handle : g_StoryPortraits) handle = 0;
  // Every byte is cleared, the last one included, so the script buffer still ends with a 0.
  for (uint8_t& byte : g_ScriptText) byte = 0;
  g_ScriptCursor = 0;
  for (auto& column : g_DialoguePage) {
    for (int32_t& code : column) code = 0;
  }
  g_SpeakerSide = 0;
  g_PortraitType[0] = g_PortraitType[1] = 0;
  g_PortraitExpression[0] = g_PortraitExpression[1] = 0;
  g_SpeakerChanged = 0;
  g_TallyTarget = 0;
  g_TallyMusicFade = 0;
  g_EndMusicFade = 0;
}
