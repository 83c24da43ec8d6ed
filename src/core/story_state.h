// The story mode's state: the run, the portraits, the dialogue script and
// its page, and the counters of the tally and the end pictures. The story
// sequence counters that the battle shares (g_StoryPhase, g_StoryFade,
// g_AppearCounter, g_ContinueScreen, g_ContinueCursor) live with the battle
// objects.
#pragma once

#include <cstdint>

constexpr int STORY_PORTRAIT_SHEETS = 4;
constexpr int STORY_PORTRAIT_CELLS = 10;
constexpr int STORY_PORTRAIT_HANDLES = STORY_PORTRAIT_SHEETS * STORY_PORTRAIT_CELLS;

// A script uses at most this many bytes; the byte after them is always 0.
constexpr int SCRIPT_BUFFER_BYTES = 65535;
constexpr int DIALOGUE_COLUMNS = 24;
constexpr int DIALOGUE_LINES = 3;
constexpr int16_t PORTRAIT_HIDDEN = 99;

// Above 0 while a story run is under way.
extern int32_t g_StoryMode;
// The stage 0-16: odd stages are battles, even ones their aftermath.
extern int32_t g_StoryStage;
// Portrait sheets A-D, ten cells each (A = 0-9, B = 10-19, ...).
extern int32_t g_StoryPortraits[STORY_PORTRAIT_HANDLES];

// The loaded script, always ending with a 0.
extern uint8_t g_ScriptText[SCRIPT_BUFFER_BYTES + 1];
// Index of the next byte of g_ScriptText to parse.
extern int32_t g_ScriptCursor;
// The page shown: character codes at [column][line]; 0 ends a line.
extern int32_t g_DialoguePage[DIALOGUE_COLUMNS][DIALOGUE_LINES];
// 0 left, 1 right: the side that speaks.
extern int32_t g_SpeakerSide;
// Per side: portrait sheet 0-3, or PORTRAIT_HIDDEN.
extern int16_t g_PortraitType[2];
// Per side: the cell 0-9 of the sheet.
extern int16_t g_PortraitExpression[2];
// 1 when the last advance changed the speaking side (also after a load).
extern uint8_t g_SpeakerChanged;

// The score the tally counts up to, and the frames of its music fade.
extern int32_t g_TallyTarget;
extern int32_t g_TallyMusicFade;
// The frames of the end pictures' music fade.
extern int32_t g_EndMusicFade;

// Everything above back to zero, as at program start.
void ResetStoryState();
