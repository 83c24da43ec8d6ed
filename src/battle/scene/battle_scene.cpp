// The battle frame in its fixed order: the round clock or the story
// sequence, the object update, the drawn frame, the countdowns after it and
// the ways out of the battle.
#include "battle/scene/battle_scene.h"

#include "battle/battle_driver.h"
#include "battle/round_start.h"
#include "battle/scene/drawn_frame.h"
#include "core/attack_tables.h"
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
#include "story/dialogue_script.h"

namespace {

constexpr int32_t ROUND_TIME_SHORT = 6000;
constexpr int32_t ROUND_TIME_LONG = 9900;
constexpr int32_t ROUND_TIME_RESET_END = 300;  // the time shows full through the intro
constexpr int32_t STORY_PHASE_ROUND_START = 2;
constexpr int32_t STORY_PHASE_DIALOGUE = 118;
constexpr int32_t STORY_PHASE_DIALOGUE_RUNNING = 119;
constexpr int32_t STORY_PHASE_DIALOGUE_OVER = 120;
constexpr int32_t STORY_FADE_FRAMES = 32;
constexpr int32_t STORY_SECOND_STAGE_SCRIPT = 99;
constexpr int32_t CHARGE_REST_MARK = 8000;
constexpr int32_t CUT_IN_DAMAGE_ATTACK = 6;
constexpr int32_t ATTRACT_STAMP_FRAME = ATTRACT_DEMO_END - 1;

// Cut-in frames that thump, and the frame of the blow itself.
constexpr int32_t CUT_IN_THUMPS[] = {255, 231, 207, 183, 159, 135, 111};
constexpr int32_t CUT_IN_BLOW = 104;

// --- Round clock ------------------------------------------------------------------

void LeaveForVersusResult() {
  ClearBattleExitTimers();
  LoadGameResources(RESOURCE_SET_MENU);
  LoadGlyphSheets(999);
  StopMusicFile();
  PlayMusicFile("Resource\\Bgm\\02.bgm", PLAY_ONCE);
  SetMusicVolume(MusicVolumeForStep(g_GameConfig.bgmVolume));
  g_SceneId = SCENE_VERSUS_RESULT;
  DrawImage(0, 0, g_ScreenCapture, 1);
}

void ResetRoundTime() {
  g_TimeLeft = g_GameConfig.timeOption == 0 ? ROUND_TIME_SHORT : ROUND_TIME_LONG;
  if (g_StoryMode > 0) g_TimeLeft = ROUND_TIME_LONG;
}

// The round clock: round starts, the intro's full time, the capture before a
// new round, and the match exit. Returns false when the frame ends here.
bool RunRoundClock() {
  if (g_RoundClock == 0 && g_AttractTimer < ATTRACT_DEMO_START) {
    g_SceneClock = 0;
    if (g_MatchWinner > 0) {
      LeaveForVersusResult();
      return false;
    }
  }
  if (g_RoundClock == -1) g_CaptureRequest = 1;
  if (g_RoundClock >= 0 && g_RoundClock < ROUND_TIME_RESET_END) {
    ResetRoundTime();
    if (g_RoundClock == 0 && g_StoryMode == 0) {
      g_RoundEndTimer = 0;
      RunRoundStart();
    }
  }
  if (g_ContinueScreen == 0) ++g_RoundClock;
  return true;
}

// --- Story sequence ---------------------------------------------------------------

void LeaveForStoryTally() {
  ClearBattleExitTimers();
  LoadGameResources(RESOURCE_SET_MENU);
  g_SceneId = SCENE_STORY_TALLY;
  g_SceneClock = 0;
  DrawImage(0, 0, g_ScreenCapture, 1);
  FreeGlyphSheets();
  g_StoryPhase = 1;
  g_RoundClock = 0;
  g_RoundEndTimer = 0;
  g_StoryFade = 0;
}

void EndPrologue() {
  g_CaptureRequest = 1;
  FreeStoryPortraits();
  g_StoryPhase = 1;
  AdvanceStoryStage();
  SetupStoryStage(g_StoryStage);
  LoadGameResources(RESOURCE_SET_BATTLE);
  g_SceneClock = 0;
  g_RoundClock = 0;
  g_RoundEndTimer = 0;
  g_FreezeTimer = 0;
  g_CutInTimer = 0;  // a cut-in ends with its freeze
  LoadDialogueScript(g_StoryStage);
  g_StoryFade = 0;
  StopMusicFile();
  PlayArenaBgm(g_ArenaId, 0);
}

// Returns false when the frame ends here.
bool RunStorySequence() {
  for (int32_t s = 0; s < PlayersInPlay(); ++s) g_InvulnTimer[s] = 4;
  for (int32_t& counter : g_AppearCounter) {
    if (counter > 0) ++counter;
  }
  if (g_StoryFade == 0) ++g_StoryPhase;
  if (g_StoryPhase == STORY_PHASE_ROUND_START) RunRoundStart();
  if (g_StoryPhase == STORY_PHASE_DIALOGUE) {
    g_StoryFade = STORY_FADE_FRAMES;
    g_StoryPhase = STORY_PHASE_DIALOGUE_RUNNING;
    ParseDialoguePage(g_StoryStage);
  }
  if (g_StoryPhase > STORY_PHASE_DIALOGUE_OVER && g_StoryFade == 1) {
    if (g_StoryStage == 0) {
      EndPrologue();
      return false;
    }
    FreeStoryPortraits();
    g_StoryPhase = 0;
  }
  if (g_StoryFade > 0) {
    if (g_StoryFade == STORY_FADE_FRAMES && g_StoryPhase > STORY_PHASE_DIALOGUE_OVER &&
        g_StoryStage % 2 == 0 && g_StoryStage != 0) {
      LeaveForStoryTally();
      return false;
    }
    --g_StoryFade;
  }
  return true;
}

// --- After the draw ---------------------------------------------------------------

bool IsDrawnFrame() {
  return g_DisplayConfig.halfRatePresent == 0 || (WrappedFrameCounter() & 1) == 0 ||
         g_CaptureRequest == 1;
}

void ApplyCutInBlow() {
  g_FlashTimer = 20;
  g_FlashLength = 20;
  const int32_t attacker = g_CutInAttacker;
  const int32_t victim = g_CutInVictim;
  // Slots from outside the pools must not index the tables.
  if (attacker < 0 || attacker >= ATTACK_TABLE_SLOTS || !IsPlayerSlot(victim)) return;
  const float damage =
      static_cast<float>(g_AttackTables[attacker].attacks[CUT_IN_DAMAGE_ATTACK - 1].damage);
  const float factor = 1.0f + 0.1f * static_cast<float>(2 - g_HandicapPower[victim]);
  g_Players[victim].hp -= static_cast<int32_t>(damage * factor);
}

void RunCutInCountdown() {
  if (g_FreezeTimer <= 0 || g_CutInTimer <= 0) return;
  for (int32_t thump : CUT_IN_THUMPS) {
    if (g_CutInTimer == thump) {
      PlaySoundEffect(SE_BOMB);
      g_ScreenShake = 4;
    }
  }
  if (g_CutInTimer == CUT_IN_BLOW) {
    g_ScreenShake = 40;
    PlaySoundEffect(SE_C_SPELL);
  }
  if (--g_CutInTimer == 0) ApplyCutInBlow();
}

// A cut-in lives only inside its own freeze. A freeze cut short (a deciding
// knock-out, a spell start) ends with this frame when it stands at 1, and a
// cut-in left over must not come back in a later freeze.
void EndCutInWithItsFreeze() {
  if (g_FreezeTimer <= 1) g_CutInTimer = 0;
}

void SendPowerUpToRest(BattleObject& player, int32_t s) {
  player.state = STATE_CHARGE;
  player.timer = 0;
  player.timer2 = 0;
  player.vz = -3.0f;
  g_PowerUpFrames[s] = 0;
  g_ChargeFrames[s] = CHARGE_REST_MARK;
  player.noMoveFlag = 0;
  g_AttackReleaseCount[s] = 0;
}

void OpenStoryDialogue(int32_t stage, int32_t script) {
  g_StoryPhase = STORY_PHASE_DIALOGUE;
  g_StoryStage = stage;
  LoadDialogueScript(script);
  SetupStoryStage(stage);
  g_StoryPhase = STORY_PHASE_DIALOGUE_RUNNING;
  g_StoryFade = STORY_FADE_FRAMES;
  ParseDialoguePage(stage);
}

void ContinueStoryAfterRound() {
  if (g_MatchWinner == 1) {
    OpenStoryDialogue(g_StoryStage + 1, g_StoryStage + 1);
  } else if (g_StoryStage == 1) {
    // The lost battle of the first stage goes on to the second all the same.
    OpenStoryDialogue(2, STORY_SECOND_STAGE_SCRIPT);
    g_MatchWinner = 1;
  } else {
    g_ContinueScreen = 1;
    --g_RoundNumber;
  }
}

void RunRoundEndCountdown() {
  if (g_RoundEndTimer == ROUND_END_FRAMES && g_FreezeTimer == 0) {
    g_SlowMotionFrames = ROUND_END_SLOW_MOTION_FRAMES;
  }
  if (g_RoundEndTimer <= 0) return;
  for (int32_t s = 0; s < PlayersInPlay(); ++s) {
    BattleObject& player = g_Players[s];
    const bool resting =
        player.state == STATE_IDLE || player.state == STATE_WALK || player.state == STATE_CHARGE;
    if (player.characterId == 5 && g_PowerUpFrames[s] > 0 && resting) {
      SendPowerUpToRest(player, s);
    }
  }
  if (g_FreezeTimer == 0) --g_RoundEndTimer;
  for (int32_t& invuln : g_InvulnTimer) invuln = 100;
  if (g_RoundEndTimer != 0) return;
  ++g_RoundNumber;
  g_RoundClock = ROUND_GAP_FRAMES;
  if (g_StoryMode > 0) ContinueStoryAfterRound();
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
  const bool goOn = g_StoryPhase > 0 ? RunStorySequence() : RunRoundClock();
  if (!goOn) return;
  if (g_FreezeTimer == 0 && g_ContinueScreen == 0) UpdateBattleObjects();
  if (IsDrawnFrame()) DrawBattleFrame();
  RunCutInCountdown();
  EndCutInWithItsFreeze();
  RunRoundEndCountdown();
  RunAttractDemoClock();
}
