// The battle frame in its fixed order: the round clock (battle/round_rules.h)
// or the story sequence, the object update, the drawn frame, the round's
// countdowns after it, the attract demo's clock, and the ways out of the
// battle.
#include "battle_scene/battle_scene.h"

#include "battle/battle_driver.h"
#include "battle/dialogue_script.h"
#include "battle/round_rules.h"
#include "battle/round_start.h"
#include "battle_scene/drawn_frame.h"
#include "core/attack_tables.h"
#include "core/battle_objects.h"
#include "core/glyph_text.h"
#include "core/loop_state.h"
#include "core/music.h"
#include "core/resources.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "core/story_stages.h"
#include "core/story_state.h"
#include "frontend/attract_demo.h"
#include "platform/kit.h"

namespace {

// One frame before the end: the loading image is drawn here, and a pad press jumps the timer here,
// so the demo ends on the following frame.
constexpr int32_t ATTRACT_STAMP_FRAME = ATTRACT_DEMO_END - 1;

// --- Match exit -------------------------------------------------------------------

void LeaveForVersusResult() {
  ClearBattleExitTimers();
  LoadGameResources(RESOURCE_SET_MENU);
  LoadGlyphSheets(GLYPH_SHEETS_B_ONLY);
  StopMusicFile();
  PlayMusicFile("Resource\\Bgm\\02.bgm", PLAY_ONCE);
  SetMusicVolume(MusicVolumeForStep(g_GameConfig.bgmVolume));
  g_SceneId = SCENE_VERSUS_RESULT;
  DrawImage(0, 0, g_ScreenCapture, 1);
}

// --- Story sequence ---------------------------------------------------------------

void LeaveForStoryTally() {
  ClearBattleExitTimers();
  LoadGameResources(RESOURCE_SET_MENU);
  g_SceneId = SCENE_STORY_TALLY;
  ResetBattleClocks(1);
  DrawImage(0, 0, g_ScreenCapture, 1);
  FreeGlyphSheets();
}

void EndPrologue() {
  // A pending capture request makes IsDrawnFrame draw this frame even on a skipped half-rate
  // frame.
  g_CaptureRequest = 1;
  FreeStoryPortraits();
  AdvanceStoryStage();
  SetupStoryStage(g_StoryStage);
  LoadGameResources(RESOURCE_SET_BATTLE);
  ResetBattleClocks(1);
  g_CutInTimer = 0;  // a cut-in ends with its freeze
  LoadDialogueScript(g_StoryStage);
  StopMusicFile();
  PlayArenaBgm(g_ArenaId, 0);
}

// Returns false when the frame ends here.
bool RunStorySequence() {
  // Refreshed to 4 on every story frame, so the protection never runs out while the sequence
  // lasts.
  for (int32_t s = 0; s < PlayersInPlay(); ++s) g_InvulnTimer[s] = 4;
  // Only counters that have started, above zero, advance; a zero counter stays unstarted.
  for (int32_t& counter : g_AppearCounter) {
    if (counter > 0) ++counter;
  }
  // A running fade holds the phase still; the phase steps on only on frames without one.
  if (g_StoryFade == 0) ++g_StoryPhase;
  if (g_StoryPhase == STORY_PHASE_ROUND_START) RunRoundStart();
  if (g_StoryPhase == STORY_PHASE_DIALOGUE) {
    g_StoryFade = STORY_FADE_FRAMES;
    g_StoryPhase = STORY_PHASE_DIALOGUE_RUNNING;
    ParseDialoguePage(g_StoryStage);
  }
  // On a fade's last frame after the dialogue, the prologue (stage 0) moves to the next stage,
  // while other stages reset the phase to 0, which ends the story path in UpdateBattleFrame.
  if (g_StoryPhase > STORY_PHASE_DIALOGUE_OVER && g_StoryFade == 1) {
    if (g_StoryStage == 0) {
      EndPrologue();
      return false;
    }
    FreeStoryPortraits();
    g_StoryPhase = 0;
  }
  if (g_StoryFade > 0) {
    // On a fade's first frame after the dialogue, even stages other than 0 leave for the tally;
    // for example stage 2 leaves here, while stage 3 goes on fading.
    if (g_StoryFade == STORY_FADE_FRAMES && g_StoryPhase > STORY_PHASE_DIALOGUE_OVER &&
        g_StoryStage % 2 == 0 && g_StoryStage != 0) {
      LeaveForStoryTally();
      return false;
    }
    --g_StoryFade;
  }
  return true;
}

// --- Drawing and the attract demo -------------------------------------------------

bool IsDrawnFrame() {
  // With half-rate presentation on, only even frames of the wrapped counter draw, plus any frame
  // with a capture request.
  return g_DisplayConfig.halfRatePresent == 0 || (WrappedFrameCounter() & 1) == 0 ||
         g_CaptureRequest == 1;
}

void EndAttractDemo() {
  ClearBattleExitTimers();
  g_SceneId = SCENE_OPENING_LOGO;
  g_RoundClock = 0;
  g_RoundEndTimer = 0;
  g_SceneClock = 0;
  g_AttractTimer = 0;
  for (int32_t& cpu : g_CpuControlled) cpu = 0;
  LoadGameResources(RESOURCE_SET_MENU);
  StopMusicFile();
  g_CaptureRequest = 1;
}

void RunAttractDemoClock() {
  // Below ATTRACT_DEMO_START the demo clock is idle and never counts.
  if (g_AttractTimer < ATTRACT_DEMO_START) return;
  ++g_AttractTimer;
  if (ReadPadState(PAD_SOURCE_KEYBOARD_AND_PAD1) != 0) g_AttractTimer = ATTRACT_STAMP_FRAME;
  if (g_AttractTimer == ATTRACT_STAMP_FRAME) {
    DrawImageFileAt(502, 454, "Resource\\loading.dat", 1);
  }
  if (g_AttractTimer >= ATTRACT_DEMO_END) EndAttractDemo();
}

}  // namespace

void UpdateBattleFrame() {
  // A story frame that returns false skips the object update, the drawing and every countdown
  // below.
  if (g_StoryPhase > 0) {
    if (!RunStorySequence()) return;
  } else if (RunRoundClock() == RoundClockOutcome::kMatchOver) {
    LeaveForVersusResult();
    return;
  }
  // During a freeze or the continue screen the objects hold still, while the countdowns below
  // still run.
  if (g_FreezeTimer == 0 && g_ContinueScreen == 0) UpdateBattleObjects();
  if (IsDrawnFrame()) DrawBattleFrame();
  // These countdowns run on every frame, drawn or not, after any drawing.
  RunCutInCountdown();
  RunRoundEndCountdown();
  RunAttractDemoClock();
}
