#include "battle/dialogue_script.h"

#include <cstring>

#include "battle/arena_map.h"
#include "core/angles.h"
#include "core/battle_objects.h"
#include "core/loop_state.h"
#include "core/resources.h"
#include "core/selection_state.h"
#include "core/story_state.h"
#include "platform/kit.h"

namespace {

constexpr uint8_t ITEM_PAGE_END = '\\';
constexpr uint8_t ITEM_LINE_END = '~';
constexpr uint8_t ITEM_COMMENT = '#';
constexpr uint8_t ITEM_IMPACT = 'M';
constexpr uint8_t ITEM_SPEAKER = '>';
constexpr uint8_t ITEM_ENTER = '!';
constexpr uint8_t ITEM_LEAVE = '$';

// Every parse starts the page-advance animation, counted in player 0's
// release gap.
constexpr int32_t PAGE_ADVANCE_FRAMES = 10;

constexpr int32_t IMPACT_FLASH_FRAMES = 30;
constexpr int32_t IMPACT_BLOCKS[] = {39, 40};
constexpr int32_t IMPACT_SHAKE = 20;
constexpr int32_t IMPACT_SLOW_MOTION_FRAMES = 16;
constexpr float IMPACT_LEAP_SPEED = -3.0f;

// The next n bytes after the cursor are all text (none of them its end).
bool HasArguments(int32_t n) {
  for (int32_t i = 1; i <= n; ++i) {
    if (ScriptByteAt(g_ScriptCursor + i) == 0) return false;
  }
  return true;
}

// A command cut short by the end of the text does nothing; the cursor
// stops on the end and never steps past it.
void StopAtTextEnd() {
  while (ScriptByteAt(g_ScriptCursor) != 0) ++g_ScriptCursor;
}

struct PageBuild {
  int32_t line = 0;
  int32_t column = 0;
  bool afterImpact = false;
};

void ClearPage() {
  std::memset(g_DialoguePage, 0, sizeof g_DialoguePage);
}

void SkipComment() {
  while (ScriptByteAt(g_ScriptCursor) != 0 && ScriptByteAt(g_ScriptCursor) != '\n')
    ++g_ScriptCursor;
}

void RunImpactEvent() {
  g_FlashTimer = IMPACT_FLASH_FRAMES;
  g_FlashLength = IMPACT_FLASH_FRAMES;
  PlaySoundEffect(SE_WALL);
  PlaySoundEffect(SE_BOMB);
  for (const int32_t block : IMPACT_BLOCKS) g_BlockBreakTimer[block] = BLOCK_BREAK_FRAMES;
  g_Players[0].heading = HEADING_UP;
  g_Players[1].heading = HEADING_UP;
  BattleObject& leaper = g_Players[2];
  leaper.timer = 0;
  leaper.timer2 = 0;
  leaper.state = STATE_CHARGE;
  leaper.vz = IMPACT_LEAP_SPEED;
  g_ScreenShake = IMPACT_SHAKE;
  g_SlowMotionFrames = IMPACT_SLOW_MOTION_FRAMES;
}

int16_t PortraitTypeOf(uint8_t letter) {
  switch (letter) {
    case 'P':
      return 0;
    case 'A':
      return 1;
    case 'B':
      return 2;
    case 'C':
      return 3;
    default:
      return -1;
  }
}

void ReadSpeaker() {
  if (!HasArguments(3)) return StopAtTextEnd();
  const int32_t side = ScriptByteAt(g_ScriptCursor + 1) - '1';
  const int16_t type = PortraitTypeOf(ScriptByteAt(g_ScriptCursor + 2));
  const int32_t expression = ScriptByteAt(g_ScriptCursor + 3) - '0';
  g_ScriptCursor += 4;
  // A speaker out of range must not pick a side, sheet or cell that does
  // not exist.
  if (side < 0 || side > 1 || type < 0 || expression < 0 || expression >= STORY_PORTRAIT_CELLS) {
    return;
  }
  g_SpeakerSide = side;
  g_PortraitType[side] = type;
  g_PortraitExpression[side] = static_cast<int16_t>(expression);
}

// Ends the page; the page on screen stays the one shown before.
void ReadAppearance(uint8_t command, const int32_t (&kept)[DIALOGUE_COLUMNS][DIALOGUE_LINES]) {
  if (!HasArguments(1)) return StopAtTextEnd();
  const int32_t slot = ScriptByteAt(g_ScriptCursor + 1) - '1';
  g_ScriptCursor += 2;
  std::memcpy(g_DialoguePage, kept, sizeof g_DialoguePage);
  // A slot out of range must not write past the counters.
  if (slot < 0 || slot >= PLAYER_SLOTS) return;
  if (command == ITEM_ENTER) {
    g_AppearCounter[slot] = 1;
  } else {
    g_AppearCounter[slot] = APPEAR_LEFT;
    g_PortraitType[0] = PORTRAIT_HIDDEN;
    g_PortraitType[1] = PORTRAIT_HIDDEN;
  }
}

// Returns true when the page ends.
bool ReadCharacter(PageBuild& page) {
  const uint8_t lead = ScriptByteAt(g_ScriptCursor);
  const uint8_t trail = ScriptByteAt(g_ScriptCursor + 1);
  // A text that ends inside a character ends there.
  if (trail == 0) {
    ++g_ScriptCursor;
    return false;
  }
  g_DialoguePage[page.column][page.line] = lead * 256 + trail;
  g_ScriptCursor += 2;
  ++page.column;
  const uint8_t next = ScriptByteAt(g_ScriptCursor);
  if (page.column == DIALOGUE_COLUMNS || next == ITEM_LINE_END) {
    ++page.line;
    page.column = 0;
    if (next == ITEM_LINE_END) ++g_ScriptCursor;
  }
  if (ScriptByteAt(g_ScriptCursor) == ITEM_PAGE_END) {
    ++g_ScriptCursor;
    return true;
  }
  if (page.line == DIALOGUE_LINES) {
    // The byte after a full page goes with it (a \ or a line break in a
    // well-formed script); the end of the text stays.
    if (ScriptByteAt(g_ScriptCursor) != 0) ++g_ScriptCursor;
    return true;
  }
  return false;
}

// Reads one item at the cursor; returns true when the page ends.
bool ReadItem(PageBuild& page, const int32_t (&kept)[DIALOGUE_COLUMNS][DIALOGUE_LINES]) {
  const uint8_t b = ScriptByteAt(g_ScriptCursor);
  // Right after the impact a \, # or M is the first byte of a character.
  const bool afterImpact = page.afterImpact;
  page.afterImpact = false;
  if (!afterImpact) {
    switch (b) {
      case ITEM_PAGE_END:
        ++g_ScriptCursor;
        return true;
      case ITEM_COMMENT:
        SkipComment();
        return false;
      case ITEM_IMPACT:
        ++g_ScriptCursor;
        RunImpactEvent();
        page.afterImpact = true;
        return false;
      default:
        break;
    }
  }
  switch (b) {
    case '\r':
    case '\n':
      ++g_ScriptCursor;
      return false;
    case ITEM_SPEAKER:
      ReadSpeaker();
      return false;
    case ITEM_ENTER:
    case ITEM_LEAVE:
      ReadAppearance(b, kept);
      return true;
    case DIALOGUE_SCENE_END:
      return true;
    default:
      return ReadCharacter(page);
  }
}

}  // namespace

uint8_t ScriptByteAt(int32_t i) {
  return i >= 0 && i <= SCRIPT_BUFFER_BYTES ? g_ScriptText[i] : 0;
}

void LoadDialogueScript(int32_t n) {
  char path[32];
  if (n == DIALOGUE_SCRIPT_LOST_FIRST_STAGE) {
    std::snprintf(path, sizeof path, "Resource\\Srd\\02b.srd");
  } else {
    std::snprintf(path, sizeof path, "Resource\\Srd\\%02d.srd", n);
  }
  std::FILE* file = OpenGameFile(path, "r");
  LoadDialogueScriptFromStream(file, n);
  if (file != nullptr) std::fclose(file);
}

void LoadDialogueScriptFromStream(std::FILE* file, int32_t n) {
  g_ScriptCursor = 0;
  if (file != nullptr) {
    std::fread(g_ScriptText, 1, SCRIPT_BUFFER_BYTES, file);
  } else {
    // A script that cannot be opened must not replay the previous stage's
    // dialogue: the scene finds its text ended at once.
    std::memset(g_ScriptText, 0, sizeof g_ScriptText);
  }
  // Scenes before a battle open without portraits until their first >.
  if (n % 2 != 0 || n == 0) {
    g_PortraitType[0] = PORTRAIT_HIDDEN;
    g_PortraitType[1] = PORTRAIT_HIDDEN;
  }
  g_SpeakerChanged = 1;
}

void ParseDialoguePage(int32_t) {
  int32_t kept[DIALOGUE_COLUMNS][DIALOGUE_LINES];
  std::memcpy(kept, g_DialoguePage, sizeof kept);
  ClearPage();
  PageBuild page;
  bool ended = false;
  while (!ended && ScriptByteAt(g_ScriptCursor) != 0) ended = ReadItem(page, kept);
  g_Players[0].timer2 = PAGE_ADVANCE_FRAMES;
}
