// The dialogue script reader over any bytes, as a damaged or hostile script
// file may bring them: the scene is stepped page by page to its end, and
// the cursor, the page, the speaker, the portraits and the appearance
// counters stay in their tables; every script comes to an end within one
// page per byte.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "battle/dialogue_script.h"
#include "core/battle_objects.h"
#include "core/glyph_text.h"
#include "core/input.h"
#include "core/selection_state.h"
#include "core/story_state.h"
#include "story/dialogue_step.h"

namespace {

bool PortraitsInTables() {
  for (int side = 0; side < 2; ++side) {
    const int32_t type = g_PortraitType[side];
    const int32_t expression = g_PortraitExpression[side];
    if (type != PORTRAIT_HIDDEN && (type < 0 || type >= STORY_PORTRAIT_SHEETS)) return false;
    if (expression < 0 || expression >= STORY_PORTRAIT_CELLS) return false;
  }
  return g_SpeakerSide == 0 || g_SpeakerSide == 1;
}

bool CountersInRange() {
  for (const int32_t counter : g_AppearCounter) {
    if (counter < -1 || counter > 30) return false;
  }
  return true;
}

// Players who are appearing are let in at once, so every frame advances.
void LetAppearingPlayersIn() {
  for (int32_t& counter : g_AppearCounter) {
    if (counter >= 1 && counter < 29) counter = 29;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Each input is the first script read: a longer earlier input's bytes
  // would follow a shorter one and run its scene on past its own end.
  std::memset(g_ScriptText, 0, sizeof g_ScriptText);
  std::memset(g_AppearCounter, 0, sizeof g_AppearCounter);
  std::memset(g_DialoguePage, 0, sizeof g_DialoguePage);
  g_SpeakerSide = 0;
  g_PortraitExpression[0] = g_PortraitExpression[1] = 0;
  g_PlayerCount = size > 0 ? 2 + data[0] % 3 : 2;
  g_StoryPhase = 119;
  std::FILE* file = size > 0 ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : nullptr;
  LoadDialogueScriptFromStream(file, 1);
  if (file != nullptr) std::fclose(file);
  ParseDialoguePage(1);
  const size_t frames = size + 2;
  for (size_t frame = 0;; ++frame) {
    if (frame > frames) std::abort();
    if (g_ScriptCursor < 0 || g_ScriptCursor > SCRIPT_BUFFER_BYTES) std::abort();
    if (g_ScriptText[SCRIPT_BUFFER_BYTES] != 0) std::abort();
    if (!PortraitsInTables() || !CountersInRange()) std::abort();
    for (const auto& column : g_DialoguePage) {
      for (const int32_t code : column) {
        if (code < 0 || code > 0xFFFF) std::abort();
      }
    }
    LetAppearingPlayersIn();
    g_HeldButton[GAME_BUTTON_STYLE_SPIRIT - 1][0] = 1;
    if (StepDialogue(1) == 1) break;
  }
  return 0;
}
