// The round-time countdown: one step per drawn frame once the intro is over,
// and the time-out decision when it runs out.
#include "battle/time_out.h"

#include "battle/battle_driver.h"
#include "core/battle_objects.h"
#include "core/loop_state.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "core/story_state.h"

namespace {

constexpr int32_t ROUND_TIME_UNLIMITED_OPTION = 2;
constexpr int32_t TIME_OUT_PROTECTION = 8;

bool RoundTimeRuns() {
  return g_GameConfig.timeOption < ROUND_TIME_UNLIMITED_OPTION || g_StoryMode > 0;
}

// The slot with the most hit points, and whether that is a win: a leader
// tied with another slot on its hit points wins nothing.
int32_t FindTimeOutLeader(bool* wins) {
  int32_t leader = 0;
  int32_t tie = 0;
  for (int32_t s = 1; s < PlayersInPlay(); ++s) {
    if (g_Players[s].hp == g_Players[leader].hp) tie = g_Players[s].hp;
    if (g_Players[s].hp > g_Players[leader].hp) leader = s;
  }
  *wins = PlayersInPlay() > 0 && g_Players[leader].hp > tie;
  return leader;
}

// In a team battle the leader's whole team takes the round, knocked out or
// not, as a knock-out gives it to the whole winning team.
void CreditTimeOutWin(int32_t leader) {
  if (g_TeamMode != 1) {
    CreditRoundWin(leader);
    return;
  }
  for (int32_t s = 0; s < PlayersInPlay(); ++s) {
    if (g_Team[s] == g_Team[leader]) CreditRoundWin(s);
  }
}

void DecideRoundByTime() {
  bool wins = false;
  const int32_t leader = FindTimeOutLeader(&wins);
  // A round has one result: whatever ends it afterwards awards nothing more.
  if (wins && g_RoundResultGiven == 0) CreditTimeOutWin(leader);
  g_RoundResultGiven = 1;
  g_FreezeTimer = KO_FREEZE_FRAMES;
  g_RoundEndTimer = ROUND_END_FRAMES;
  for (int32_t s = 0; s < PlayersInPlay(); ++s) {
    if (!IsKnockedOut(g_Players[s])) g_InvulnTimer[s] = TIME_OUT_PROTECTION;
  }
}

}  // namespace

void UpdateRoundTime() {
  if (g_RoundEndTimer != 0 || g_FreezeTimer != 0 || g_RoundClock < ROUND_INTRO_FRAMES ||
      g_TimeLeft <= 0) {
    return;
  }
  if (!RoundTimeRuns()) return;
  if (--g_TimeLeft == 0) DecideRoundByTime();
}
