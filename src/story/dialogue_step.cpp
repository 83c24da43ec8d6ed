#include "story/dialogue_step.h"

#include "battle/dialogue_script.h"
#include "battle/round_rules.h"
#include "core/battle_objects.h"
#include "core/glyph_text.h"
#include "core/input.h"
#include "core/loop_state.h"
#include "core/selection_state.h"
#include "core/story_state.h"
#include "platform/kit.h"

namespace {

// The appearance counters at which the dialogue waits, and moves on.
constexpr int32_t APPEAR_WAIT_LAST = 28;
constexpr int32_t APPEAR_DONE = 29;
// A button-1 counter no press reaches: the press has been acted on.
constexpr int32_t PRESS_TAKEN = 99;

constexpr int32_t PAGE_LEFT = 30;
constexpr int32_t PAGE_TOP = 340;

// The scan of the appearance counters: -1 none, 0 wait, 1 advance.
int32_t AppearanceDecision() {
  for (int32_t i = 0; i < PlayersInPlay(); ++i) {
    int32_t& counter = g_AppearCounter[i];
    if (counter >= 1 && counter <= APPEAR_WAIT_LAST) return 0;
    if (counter == APPEAR_DONE) return 1;
    if (counter == APPEAR_LEFT) {
      counter = 0;
      return 1;
    }
  }
  return -1;
}

bool AdvanceAsked() {
  const int32_t decision = AppearanceDecision();
  if (decision >= 0) return decision == 1;
  const int32_t confirm = g_HeldButton[GAME_BUTTON_ATTACK_A - 1][0];
  return g_HeldButton[GAME_BUTTON_STYLE_SPIRIT - 1][0] > 0 || confirm == 1 || confirm == 2;
}

// The scene ends at its end mark; a script without one ends where its
// text does, so no script can hold the story forever.
bool AtSceneEnd() {
  const uint8_t b = ScriptByteAt(g_ScriptCursor);
  return b == DIALOGUE_SCENE_END || b == 0;
}

}  // namespace

int32_t StepDialogue(int32_t stage) {
  int32_t result = 0;
  if (AdvanceAsked()) {
    const int32_t sideBefore = g_SpeakerSide;
    g_HeldButton[GAME_BUTTON_ATTACK_A - 1][0] = PRESS_TAKEN;
    if (AtSceneEnd()) {
      result = 1;
      // The last picture of an aftermath scene is kept for the tally.
      const bool aftermath = stage % 2 == 0 && stage != 0;
      if (g_StoryPhase > STORY_PHASE_DIALOGUE_OVER && aftermath) g_CaptureRequest = 1;
    } else {
      ParseDialoguePage(stage);
    }
    g_SpeakerChanged = g_SpeakerSide != sideBefore ? 1 : 0;
  }
  if (ScriptByteAt(g_ScriptCursor) != 0) DrawDialoguePage();
  return result;
}

void DrawDialoguePage() {
  const int32_t* sheets = g_SpeakerSide == 1 ? g_GlyphSheetsB : g_GlyphSheetsA;
  for (int32_t line = 0; line < DIALOGUE_LINES; ++line) {
    for (int32_t column = 0; column < DIALOGUE_COLUMNS; ++column) {
      const int32_t code = g_DialoguePage[column][line];
      if (code == 0) break;
      int32_t sheet = 0, sourceX = 0, sourceY = 0;
      if (!FindGlyph(code, &sheet, &sourceX, &sourceY)) continue;
      DrawImagePart(PAGE_LEFT + GLYPH_SIZE * column, PAGE_TOP + GLYPH_SIZE * line, sourceX, sourceY,
                    GLYPH_SIZE, GLYPH_SIZE, sheets[sheet], 1, 0);
    }
  }
}
