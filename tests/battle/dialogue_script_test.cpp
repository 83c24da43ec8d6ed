// Dialogue scripts: reading a script file, the page layout, the commands,
// and what a damaged or hostile script may and may not do.
#include "battle/dialogue_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/arena_map.h"
#include "battle/story_fixture.h"
#include "core/battle_objects.h"
#include "core/loop_state.h"
#include "core/selection_state.h"
#include "core/shift_jis.h"
#include "core/story_state.h"

namespace {

using DialogueScript = StoryTest;

// The text of a page line as Shift-JIS bytes.
std::string Line(int32_t line) {
  std::string text;
  for (int32_t column = 0; column < DIALOGUE_COLUMNS; ++column) {
    // Each page cell holds one Shift-JIS character as lead byte * 256 + trail byte. A zero cell
    // ends the line.
    const int32_t code = g_DialoguePage[column][line];
    if (code == 0) break;
    text += static_cast<char>(code >> 8);
    text += static_cast<char>(code & 0xFF);
  }
  return text;
}

// What is left of the script at the cursor.
std::string Rest() {
  // Reads from the cursor up to the first zero byte in the script buffer.
  return reinterpret_cast<const char*>(&g_ScriptText[g_ScriptCursor]);
}

std::string Repeat(const char* text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

// Two-byte characters, so the layout cases can count characters and not bytes.
constexpr auto A = ToShiftJis("あ");
constexpr auto I = ToShiftJis("い");
constexpr auto U = ToShiftJis("う");
constexpr auto E = ToShiftJis("え");

// A script, the three page lines one parse should lay out, and the text left under the cursor
// afterwards.
struct LayoutCase {
  const char* name;
  std::string script;
  std::string lines[3];
  std::string rest;
};

TEST_F(DialogueScript, PagesAreLaidOutInThreeLinesOfTwentyFourCharacters) {
  const std::string a = A.c_str(), i = I.c_str(), u = U.c_str(), e = E.c_str();
  const std::string full = Repeat(A.c_str(), 24);
  const LayoutCase cases[] = {
      {"tilde ends a line", a + "~" + i + "\\" + u + "_", {a, i, ""}, u + "_"},
      {"24 characters wrap", full + a + "\\_", {full, a, ""}, "_"},
      {"a line feed does not break the line", a + "\n" + i + "\r\n\\_", {a + i, "", ""}, "_"},
      {"a tilde after the 24th character ends that line only",
       full + "~" + i + "\\_",
       {full, i, ""},
       "_"},
      {"the third line ends the page and takes the next byte",
       a + "~" + i + "~" + u + "~\\" + e + "_",
       {a, i, u},
       e + "_"},
      {"a fourth line's text waits for the next page, less the byte taken",
       full + full + full + e + "\\",
       {full, full, full},
       e.substr(1) + "\\"},
      {"a backslash first gives an empty page", "\\" + a + "_", {"", "", ""}, a + "_"},
      {"comments are skipped", "# note\r\n" + a + "#more\n\\_", {a, "", ""}, "_"},
      {"a comment may end the text", a + "~#note", {a, "", ""}, ""},
      {"the end mark stays under the cursor", a + "_" + i, {a, "", ""}, "_" + i},
      {"a speaker command sits between characters", a + ">1P0" + i + "\\", {a + i, "", ""}, ""},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Loading does not clear the buffer, so each case starts from a forgotten buffer; otherwise a
    // longer earlier case's tail would follow its text.
    ForgetScripts();
    UseScript(c.script);
    ParseDialoguePage(1);
    for (int32_t line = 0; line < DIALOGUE_LINES; ++line) EXPECT_EQ(Line(line), c.lines[line]);
    EXPECT_EQ(Rest(), c.rest);
  }
}

TEST_F(DialogueScript, EveryParseStartsThePageAnimation) {
  UseScript("\\");
  g_Players[0].timer2 = 0;
  ParseDialoguePage(1);
  // Every parse sets player 0's timer2 to 10, even one that yields an empty page.
  EXPECT_EQ(g_Players[0].timer2, 10);
}

TEST_F(DialogueScript, SpeakerCommandPicksSideSheetAndCell) {
  // In a speaker item, the digit picks the side counted from 1, the letter the portrait sheet (B
  // gives 2, P gives 0) and the last digit the expression cell. Each item changes only its own
  // side, as the later check of side 1 shows.
  UseScript(">2B3\\>1P9\\");
  ParseDialoguePage(1);
  EXPECT_EQ(g_SpeakerSide, 1);
  EXPECT_EQ(g_PortraitType[1], 2);
  EXPECT_EQ(g_PortraitExpression[1], 3);
  ParseDialoguePage(1);
  EXPECT_EQ(g_SpeakerSide, 0);
  EXPECT_EQ(g_PortraitType[0], 0);
  EXPECT_EQ(g_PortraitExpression[0], 9);
  EXPECT_EQ(g_PortraitType[1], 2);
}

TEST_F(DialogueScript, EntrancesAndExitsKeepThePageShown) {
  const std::string a = A.c_str(), i = I.c_str();
  // In "!2", the digit names side 2 and sets its appear counter to 1. In "$1", the digit names
  // side 1 and sets its counter to -1. Each command takes a parse of its own, which leaves the
  // last page's text in place.
  UseScript(a + "\\!2$1" + i + "\\");
  g_PortraitType[0] = 0;
  g_PortraitType[1] = 1;
  ParseDialoguePage(1);
  ASSERT_EQ(Line(0), a);
  ParseDialoguePage(1);
  EXPECT_EQ(g_AppearCounter[1], 1);
  EXPECT_EQ(Line(0), a);
  EXPECT_EQ(g_PortraitType[0], 0);
  ParseDialoguePage(1);
  EXPECT_EQ(g_AppearCounter[0], -1);
  EXPECT_EQ(Line(0), a);
  EXPECT_EQ(g_PortraitType[0], PORTRAIT_HIDDEN);
  EXPECT_EQ(g_PortraitType[1], PORTRAIT_HIDDEN);
  ParseDialoguePage(1);
  EXPECT_EQ(Line(0), i);
}

TEST_F(DialogueScript, TheImpactShakesTheArenaAndBreaksTwoBlocks) {
  // With three players, slot 2 shows what the impact does to a fighter with its timer running. The
  // first two show its effect on heading, turned from 192 to 64.
  g_PlayerCount = 3;
  g_Players[0].heading = g_Players[1].heading = 192;
  g_Players[2].timer = g_Players[2].timer2 = 50;
  UseScript(std::string("M") + A.c_str() + "\\");
  ParseDialoguePage(1);
  EXPECT_EQ(Line(0), A.c_str());
  EXPECT_EQ(g_FlashTimer, 30);
  EXPECT_EQ(g_FlashLength, 30);
  EXPECT_EQ(g_BlockBreakTimer[39], BLOCK_BREAK_FRAMES);
  EXPECT_EQ(g_BlockBreakTimer[40], BLOCK_BREAK_FRAMES);
  EXPECT_EQ(g_BlockBreakTimer[41], 0);
  EXPECT_EQ(g_Players[0].heading, 64);
  EXPECT_EQ(g_Players[1].heading, 64);
  EXPECT_EQ(g_Players[2].state, STATE_CHARGE);
  EXPECT_EQ(g_Players[2].timer, 0);
  EXPECT_EQ(g_Players[2].vz, -3.0f);
  EXPECT_EQ(g_ScreenShake, 20);
  EXPECT_EQ(g_SlowMotionFrames, 16);
}

TEST_F(DialogueScript, RightAfterTheImpactABackslashBeginsACharacter) {
  UseScript("M\\x_");
  ParseDialoguePage(1);
  // Straight after an M the backslash does not end the page. It becomes the lead byte of a
  // character with the x, giving '\\' * 256 + 'x'. With a line feed in between, it ends the page
  // as usual and the x is left under the cursor.
  EXPECT_EQ(g_DialoguePage[0][0], '\\' * 256 + 'x');
  EXPECT_EQ(Rest(), "_");
  UseScript("M\n\\x_");
  ParseDialoguePage(1);
  EXPECT_EQ(g_DialoguePage[0][0], 0);
  EXPECT_EQ(Rest(), "x_");
}

// Commands whose arguments are out of range or cut off by the end of the
// text change nothing they do not own, and the cursor stays in the text.
TEST_F(DialogueScript, HostileCommandsStayInsideTheirTables) {
  // Sides 3 and 0 fall outside the two sides and X is not a sheet letter. The bytes ':' and '/'
  // lie just past the digits, and 0, 5 and 9 are out of range for entrances and exits. The rest
  // are commands, or a lone lead byte, cut off by the end of the text.
  const char* scripts[] = {">3P0\\", ">0P0\\", ">1X0\\", ">1P:\\", ">1P/\\", "!0\\",
                           "!5\\",   "$9\\",   "$\xff",  ">1P",    ">",      "!",
                           "$",      "\x82",   "M",      "M\x82"};
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    // Every guarded value is set to a marker first, so any stray write shows.
    for (int32_t& counter : g_AppearCounter) counter = 7;
    ForgetScripts();
    UseScript(script, 2);
    g_SpeakerSide = 0;
    g_PortraitType[0] = g_PortraitType[1] = 1;
    g_PortraitExpression[0] = g_PortraitExpression[1] = 4;
    // Three parses, so a cursor left past the end would go on to read beyond it.
    for (int page = 0; page < 3; ++page) ParseDialoguePage(1);
    for (const int32_t counter : g_AppearCounter) EXPECT_EQ(counter, 7);
    EXPECT_EQ(g_SpeakerSide, 0);
    EXPECT_EQ(g_PortraitType[0], 1);
    EXPECT_EQ(g_PortraitType[1], 1);
    EXPECT_EQ(g_PortraitExpression[0], 4);
    EXPECT_EQ(g_ScriptText[g_ScriptCursor], 0) << "the cursor must end on the text's end";
  }
}

// A speaker item cut short by the end of the text (here a byte 0 in the
// file) does nothing: the cursor stops on the end, and the text after it is
// never read, by this parse or the next.
TEST_F(DialogueScript, ASpeakerCutShortLeavesTheCursorOnTheTextsEnd) {
  const std::string a = A.c_str(), i = I.c_str();
  for (const std::string& cut : {a + ">", a + ">1", a + ">1P"}) {
    SCOPED_TRACE(cut);
    ForgetScripts();
    // After the cut comes a zero byte, then a speaker item that would change side 1 if it were
    // ever read.
    UseScript(cut + std::string(1, '\0') + i + ">2B3" + i + "\\_");
    g_SpeakerSide = 0;
    g_PortraitType[1] = 1;
    g_PortraitExpression[1] = 4;
    ParseDialoguePage(1);
    EXPECT_EQ(Line(0), a);
    EXPECT_EQ(g_ScriptCursor, static_cast<int32_t>(cut.size()));
    ParseDialoguePage(1);
    EXPECT_EQ(Line(0), "");
    EXPECT_EQ(g_ScriptCursor, static_cast<int32_t>(cut.size()));
    EXPECT_EQ(g_SpeakerSide, 0);
    EXPECT_EQ(g_PortraitType[1], 1);
    EXPECT_EQ(g_PortraitExpression[1], 4);
  }
}

TEST_F(DialogueScript, AFullBufferEndingInsideACharacterIsReadToItsEndOnly) {
  // Lead bytes only, more than the buffer holds, so the last character the buffer can take is cut
  // at its end.
  UseScript(std::string(SCRIPT_BUFFER_BYTES + 100, '\x82'));
  // The page cap stops a parse that never reaches the end from hanging the test.
  for (int page = 0; page < 2000 && g_ScriptText[g_ScriptCursor] != 0; ++page) {
    ParseDialoguePage(1);
    ASSERT_LE(g_ScriptCursor, SCRIPT_BUFFER_BYTES);
  }
  EXPECT_EQ(g_ScriptCursor, SCRIPT_BUFFER_BYTES);
  EXPECT_EQ(g_ScriptText[SCRIPT_BUFFER_BYTES], 0);
}

class DialogueScriptFile : public StoryTest {};

TEST_F(DialogueScriptFile, ReadInTextModeUpToTheEndOfFileMark) {
  const std::string a = A.c_str(), i = I.c_str(), u = U.c_str();
  // Text-mode reading turns each CR LF into a line feed and stops at the 0x1A mark, so the second
  // page after it is never loaded.
  WriteFile("Resource/Srd/03.srd", a + "\r\n" + i + "~" + u + "\r\n\\_\x1A" + a + "\\_");
  LoadDialogueScript(3);
  EXPECT_EQ(Rest(), a + "\n" + i + "~" + u + "\n\\_");
  ParseDialoguePage(3);
  // Line feeds do not break a line, so the first line joins a and i, and the tilde moves u to the
  // second line.
  EXPECT_EQ(Line(0), a + i);
  EXPECT_EQ(Line(1), u);
  EXPECT_EQ(Rest(), "_");
}

TEST_F(DialogueScriptFile, ScriptNumbersNameTheirFiles) {
  WriteFile("Resource/Srd/02b.srd", "b_");
  WriteFile("Resource/Srd/02.srd", "2_");
  WriteFile("Resource/Srd/12.srd", "12_");
  // Script numbers are written with two digits, so 2 reads 02.srd and 12 reads 12.srd; this
  // constant reads 02b.srd.
  LoadDialogueScript(DIALOGUE_SCRIPT_LOST_FIRST_STAGE);
  EXPECT_EQ(Rest(), "b_");
  LoadDialogueScript(2);
  EXPECT_EQ(Rest(), "2_");
  LoadDialogueScript(12);
  EXPECT_EQ(Rest(), "12_");
}

// Nothing is cleared before a read: the bytes of a longer script read
// before follow a shorter one. A script that cannot be opened leaves nothing.
TEST_F(DialogueScriptFile, AShorterScriptIsFollowedByTheTailOfTheLongerOne) {
  WriteFile("Resource/Srd/01.srd", "long text_");
  WriteFile("Resource/Srd/02.srd", "ab");
  LoadDialogueScript(1);
  ParseDialoguePage(1);
  LoadDialogueScript(2);
  EXPECT_EQ(g_ScriptCursor, 0);
  // The two bytes of script 2 overwrite the start of script 1's text, and its zero end byte is not
  // copied: "long text_" becomes "abng text_".
  EXPECT_EQ(Rest(), "abng text_");
  LoadDialogueScript(5);
  // After a script with no file, nothing is left at the cursor.
  EXPECT_EQ(Rest(), "") << "a missing script replays the last one";

  // A script without its end mark reads on through the tail to the end of
  // the buffer, and no further.
  WriteFile("Resource/Srd/07.srd", std::string(SCRIPT_BUFFER_BYTES, 'a'));
  LoadDialogueScript(7);
  // Script 2 now sits over a full buffer of a's with no end mark, so parsing goes on until the
  // cursor stops moving.
  LoadDialogueScript(2);
  for (int32_t before = -1; before != g_ScriptCursor;) {
    before = g_ScriptCursor;
    ParseDialoguePage(2);
  }
  EXPECT_EQ(g_ScriptCursor, SCRIPT_BUFFER_BYTES);
  EXPECT_EQ(g_ScriptText[SCRIPT_BUFFER_BYTES], 0);
}

TEST_F(DialogueScriptFile, OnlyTheFirst65535BytesAreUsed) {
  // The file is two bytes longer than the buffer. Only the first SCRIPT_BUFFER_BYTES are kept, and
  // a zero follows them.
  WriteFile("Resource/Srd/07.srd", std::string(SCRIPT_BUFFER_BYTES, 'a') + "bc");
  LoadDialogueScript(7);
  EXPECT_EQ(g_ScriptText[SCRIPT_BUFFER_BYTES - 1], 'a');
  EXPECT_EQ(g_ScriptText[SCRIPT_BUFFER_BYTES], 0);
}

TEST_F(DialogueScriptFile, ScenesBeforeABattleOpenWithoutPortraits) {
  for (const int32_t n : {0, 1, 3, 15, 99, 2, 16}) {
    g_PortraitType[0] = 1;
    g_PortraitType[1] = 2;
    g_SpeakerChanged = 0;
    LoadDialogueScript(n);
    // Script 0 and every odd number hide both portraits, while even numbers from 2 keep them.
    // Every load marks the speaker as changed.
    const bool before = n == 0 || n % 2 == 1;
    EXPECT_EQ(g_PortraitType[0], before ? PORTRAIT_HIDDEN : 1) << n;
    EXPECT_EQ(g_PortraitType[1], before ? PORTRAIT_HIDDEN : 2) << n;
    EXPECT_EQ(g_SpeakerChanged, 1) << n;
  }
}

}  // namespace
