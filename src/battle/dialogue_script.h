// The story's dialogue scripts: a Shift-JIS text per stage with one-byte
// commands, read into g_ScriptText and turned into pages of three lines of
// 24 characters. It lives with the simulation: a story round's end reads
// the next script, and the impact event breaks blocks of the arena.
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

// The mark that ends a scene.
constexpr uint8_t DIALOGUE_SCENE_END = '_';
// A player's appearance counter once the player has left the scene.
constexpr int32_t APPEAR_LEFT = -1;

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
// The script's byte at i; 0 everywhere outside the buffer.
uint8_t ScriptByteAt(int32_t i);
