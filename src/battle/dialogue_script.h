// The story's dialogue scripts: a Shift-JIS text per stage with one-byte
// commands, read into g_ScriptText and turned into pages of three lines of
// 24 characters.
//
// Items, read from wherever a character could begin:
//   two bytes   a character (first byte x 256 + second byte)
//   ~           right after a character: ends the line
//   \           ends the page
//   CR, LF      ignored: the file's line breaks do not break the page's lines
//   #...        a comment up to the line feed
//   M           the impact event
//   > s t e     side s ('1' left, '2' right) speaks, with portrait sheet t
//               ('P', 'A', 'B', 'C') cell e ('0'-'9')
//   ! d, $ d    the player of slot d ('1'-'4') enters / leaves; ends the
//               page and keeps the page shown
//   _           the end of the scene
#pragma once

#include <cstdint>
#include <cstdio>

// The scene number of the aftermath of a lost first stage ("02b").
constexpr int32_t DIALOGUE_SCRIPT_LOST_FIRST_STAGE = 99;

// Reads script n ("Resource\Srd\%02d.srd", 99 for "02b") in text mode and
// puts the cursor at its start. A missing file leaves an empty script.
void LoadDialogueScript(int32_t n);
// What LoadDialogueScript does with the open file; n picks the portraits
// the scene opens with.
void LoadDialogueScriptFromStream(std::FILE* file, int32_t n);
// Parses the next page at the cursor (the stage is not used).
void ParseDialoguePage(int32_t stage);
// One frame of a playing scene: waits for appearing players, advances on
// button 1 or 3 of slot 0, and draws the page. 1 once the scene has reached
// its end, else 0.
int32_t StepDialogue(int32_t stage);
// Draws g_DialoguePage under the current blend mode and tint.
void DrawDialoguePage();
