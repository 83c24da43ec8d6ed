// The round clock before the object update, and the cut-in, the round-end
// countdown and the story's continuation after the drawing.
#include "battle/round_rules.h"

#include "battle/battle_driver.h"
#include "battle/charge_state.h"
#include "battle/dialogue_script.h"
#include "battle/round_start.h"
#include "core/attack_tables.h"
#include "core/battle_objects.h"
#include "core/loop_state.h"
#include "core/resources.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "core/story_stages.h"
#include "core/story_state.h"

namespace {

constexpr int32_t ROUND_TIME_SHORT = 6000;
constexpr int32_t ROUND_TIME_LONG = 9900;
constexpr int32_t ROUND_TIME_RESET_END = 300;  // the time shows full through the intro
constexpr int32_t CUT_IN_DAMAGE_ATTACK = 6;

// Cut-in frames that thump, and the frame of the blow itself.
constexpr int32_t CUT_IN_THUMPS[] = {255, 231, 207, 183, 159, 135, 111};
constexpr int32_t CUT_IN_BLOW = 104;

// --- Round clock ------------------------------------------------------------------

void ResetRoundTime() {
  g_TimeLeft = g_GameConfig.timeOption == 0 ? ROUND_TIME_SHORT : ROUND_TIME_LONG;
  if (g_StoryMode > 0) g_TimeLeft = STORY_TIME;
}

// --- Cut-in -----------------------------------------------------------------------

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

void CountCutInDown() {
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

// --- Round end --------------------------------------------------------------------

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
    OpenStoryDialogue(2, DIALOGUE_SCRIPT_LOST_FIRST_STAGE);
    g_MatchWinner = 1;
  } else {
    g_ContinueScreen = 1;
    --g_RoundNumber;
  }
}

}  // namespace

RoundClockOutcome RunRoundClock() {
  if (g_RoundClock == 0 && g_AttractTimer < ATTRACT_DEMO_START) {
    g_SceneClock = 0;
    if (g_MatchWinner > 0) return RoundClockOutcome::kMatchOver;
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
  return RoundClockOutcome::kGoOn;
}

void RunCutInCountdown() {
  CountCutInDown();
  EndCutInWithItsFreeze();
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
