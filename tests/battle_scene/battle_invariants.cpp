#include "battle_scene/battle_invariants.h"

#include <cmath>
#include <sstream>

#include "battle/arena_hazards.h"
#include "battle/arena_map.h"
#include "battle/attack_spawner.h"
#include "battle/battle_driver.h"
#include "battle/cpu_opponent.h"
#include "battle/draw/draw_list.h"
#include "battle/effects.h"
#include "battle/items.h"
#include "battle/shot_geometry.h"
#include "core/input.h"
#include "core/loop_state.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "core/story_state.h"

namespace {

bool ValidState(int32_t state) {
  return (state >= STATE_IDLE && state <= STATE_KNOCKDOWN) ||
         (state >= STATE_KO_BURST && state <= STATE_GHOST_ATTACK_FOLLOW_THROUGH);
}

bool IsAngle(int32_t angle) {
  return angle >= 0 && angle < 256;
}

bool IsAttackState(int32_t state) {
  return (state >= STATE_ATTACK_STANDING && state <= STATE_ATTACK_FOLLOW_THROUGH) ||
         (state >= STATE_GHOST_ATTACK_STANDING && state <= STATE_GHOST_ATTACK_FOLLOW_THROUGH);
}

bool Finite(const BattleObject& o) {
  const float values[] = {o.x, o.y, o.z, o.vx, o.vy, o.vz, o.speed, o.gauge, o.knockdownMeter};
  for (float v : values) {
    if (!std::isfinite(v)) return false;
  }
  for (int i = 0; i < TRAIL_LENGTH; ++i) {
    if (!std::isfinite(o.trailX[i]) || !std::isfinite(o.trailY[i]) || !std::isfinite(o.trailZ[i])) {
      return false;
    }
  }
  return true;
}

bool Finite(const ItemRecord& r) {
  const float values[] = {r.x, r.y, r.z, r.vx, r.vy, r.vz, r.prevX, r.prevY};
  for (float v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

bool Finite(const EffectRecord& r) {
  const float values[] = {r.x, r.y, r.z, r.vx, r.vy, r.value};
  for (float v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

template <typename Pool, typename InUse>
int32_t FirstNonFinite(const Pool& pool, const InUse& inUse) {
  for (size_t i = 0; i < sizeof pool / sizeof pool[0]; ++i) {
    if (inUse(i) && !Finite(pool[i])) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t TotalKnockOuts() {
  int32_t total = 0;
  for (int32_t count : g_KnockOuts) total += count;
  return total;
}

int32_t TotalWins() {
  int32_t total = 0;
  for (int32_t wins : g_RoundWins) total += wins;
  return total;
}

int32_t TotalMatchesWon() {
  int32_t total = 0;
  for (int32_t s = 0; s < PLAYER_SLOTS; ++s) total += g_MatchesWon[s];
  return total;
}

constexpr int32_t kFullTimeLimited = 6000;
constexpr int32_t kFullTimeLong = 9900;
constexpr int32_t kTimeResetEnd = 300;

bool TimeLimited() {
  return g_GameConfig.timeOption < 2 || g_StoryMode > 0;
}

int32_t FullTime() {
  return g_GameConfig.timeOption == 0 && g_StoryMode == 0 ? kFullTimeLimited : kFullTimeLong;
}

}  // namespace

BattleWatch::BattleWatch() {
  Remember();
}

void BattleWatch::Fail(std::vector<std::string>& out, const std::string& what) const {
  std::ostringstream line;
  line << "frame " << frame_ << " (round clock " << g_RoundClock << "): " << what;
  out.push_back(line.str());
}

std::vector<std::string> BattleWatch::CheckFrame() {
  ++frame_;
  std::vector<std::string> out;
  roundStarted_ = sceneId_ == SCENE_BATTLE && g_SceneId == SCENE_BATTLE &&
                  ((roundClock_ == 0 && g_RoundClock == 1 && storyPhase_ <= 0) ||
                   (storyPhase_ == 1 && g_StoryPhase == 2));
  if (g_SceneId == SCENE_BATTLE) {
    CheckRecords(out);
    CheckClocks(out);
    CheckShots(out);
    if (roundStarted_) CheckRoundStart(out);
    CheckKnockOutsAndResults(out);
    CheckDecision(out);
    CheckHeldPlayers(out);
    CheckBlocks(out);
    CheckKnockOutCounts(out);
    CheckDrawList(out);
    CheckRoundTime(out);
    CheckRoundLength(out);
    CheckMatchDecision(out);
    CheckEffects(out);
    CheckSkillsAndCharges(out);
    CheckWindUpsMoveOn(out);
    CheckFamiliars(out);
    CheckSpellCards(out);
    CheckItems(out);
    CheckHazards(out);
    CheckCpuSlots(out);
  } else if (sceneId_ == SCENE_BATTLE) {
    CheckBattleExit(out);
  }
  Remember();
  return out;
}

void BattleWatch::CheckRecords(std::vector<std::string>& out) const {
  for (int32_t s = 0; s < PlayersInPlay(); ++s) {
    const BattleObject& p = g_Players[s];
    std::ostringstream who;
    who << "player " << s << " ";
    if (!ValidState(p.state)) Fail(out, who.str() + "state " + std::to_string(p.state));
    if (!IsAngle(p.heading)) Fail(out, who.str() + "heading " + std::to_string(p.heading));
    if (!IsAngle(p.knockAngle)) {
      Fail(out, who.str() + "knock angle " + std::to_string(p.knockAngle));
    }
    if (g_SpellStock[s] < 0.0f || g_SpellStock[s] > SPELL_STOCK_MAX) {
      Fail(out, who.str() + "spell stock " + std::to_string(g_SpellStock[s]));
    }
    if (g_InvulnTimer[s] < 0) Fail(out, who.str() + "negative protection");
    if (IsAttackState(p.state) && (g_CurrentAttack[s] < 1 || g_CurrentAttack[s] > 10)) {
      Fail(out, who.str() + "attack state " + std::to_string(p.state) + " with attack " +
                    std::to_string(g_CurrentAttack[s]));
    }
    for (int k = 0; k < KO_PARTICLES; ++k) {
      if (!std::isfinite(g_KoParticleX[s][k]) || !std::isfinite(g_KoParticleY[s][k])) {
        Fail(out, who.str() + "burst particle not finite");
      }
    }
  }
  const auto all = [](size_t) { return true; };
  if (int32_t i = FirstNonFinite(g_Players, all); i >= 0) {
    Fail(out, "player " + std::to_string(i) + " not finite");
  }
  if (int32_t i = FirstNonFinite(g_Familiars, all); i >= 0) {
    Fail(out, "familiar " + std::to_string(i) + " not finite");
  }
  if (int32_t i = FirstNonFinite(g_Shots, all); i >= 0) {
    Fail(out, "shot " + std::to_string(i) + " not finite");
  }
  if (int32_t i = FirstNonFinite(g_ArenaHazards, all); i >= 0) {
    Fail(out, "hazard " + std::to_string(i) + " not finite");
  }
  if (int32_t i = FirstNonFinite(g_Items, [](size_t i) { return g_ItemState[i] != 0; }); i >= 0) {
    Fail(out, "item " + std::to_string(i) + " not finite");
  }
  if (int32_t i = FirstNonFinite(g_Effects, [](size_t i) { return g_EffectInUse[i] != 0; });
      i >= 0) {
    Fail(out, "effect " + std::to_string(i) + " not finite");
  }
  for (int i = 0; i < SHOT_CAPACITY; ++i) {
    const BattleObject& shot = g_Shots[i];
    if (shot.state != 0 && shot.state != 1) Fail(out, "shot state out of range");
    if (shot.state != 1) continue;
    if (!IsAngle(shot.heading) || !IsAngle(shot.knockAngle)) {
      Fail(out, "shot " + std::to_string(i) + " heading " + std::to_string(shot.heading) +
                    ", previous " + std::to_string(shot.knockAngle));
    }
    if (shot.attackNumber < 1 || shot.attackNumber > 10 || shot.slot < 0 || shot.slot > 4) {
      Fail(out, "shot " + std::to_string(i) + " of attack " + std::to_string(shot.attackNumber) +
                    ", slot " + std::to_string(shot.slot));
    }
  }
  for (int i = 0; i < ARENA_HAZARD_CAPACITY; ++i) {
    if (g_ArenaHazards[i].state < 0 || g_ArenaHazards[i].state > 3) {
      Fail(out, "hazard state out of range");
    }
  }
  for (const BattleObject& familiar : g_Familiars) {
    if (familiar.state < 0 || familiar.state > 2) Fail(out, "familiar state out of range");
  }
  for (int16_t state : g_ItemState) {
    if (state < 0 || state > 2) Fail(out, "item state out of range");
  }
  for (int16_t inUse : g_EffectInUse) {
    if (inUse != 0 && inUse != 1) Fail(out, "effect in-use word out of range");
  }
}

void BattleWatch::CheckClocks(std::vector<std::string>& out) const {
  if (g_FreezeTimer < 0) Fail(out, "negative freeze");
  if (g_RoundEndTimer < 0 || g_RoundEndTimer > ROUND_END_FRAMES) {
    Fail(out, "round end timer " + std::to_string(g_RoundEndTimer));
  }
  if (g_CutInTimer < 0 || g_CutInTimer > CUT_IN_FRAMES) {
    Fail(out, "cut-in timer " + std::to_string(g_CutInTimer));
  }
  if (g_CutInTimer > 0 && g_FreezeTimer <= 0) {
    Fail(out, "cut-in " + std::to_string(g_CutInTimer) + " outlives its freeze");
  }
}

// A shot's update ends it once it has left the play area, but a hit on a
// player or a hazard ends the update before that step and before the age
// step, so such a shot may stand outside until its next update. A live shot
// is out of bounds only when its update ran to the age step this frame:
// its age went up by one, or it is a shot made in this frame's shots step
// whose first update ran through. Character 8's attack 6 may fly on beyond
// the play area.
void BattleWatch::CheckShots(std::vector<std::string>& out) const {
  for (int i = 0; i < SHOT_CAPACITY; ++i) {
    const BattleObject& shot = g_Shots[i];
    const bool agedThisFrame = shotLive_[i] ? shot.timer == shotAges_[i] + 1 : shot.timer == 1;
    if (shot.state == 0 || !agedThisFrame || (shot.characterId == 8 && shot.attackNumber == 6)) {
      continue;
    }
    if (shot.x < -64.0f || shot.x > 704.0f || shot.y < -64.0f || shot.y > 544.0f) {
      std::ostringstream what;
      what << "shot " << i << " (owner " << shot.characterId << ", attack " << shot.attackNumber
           << ") live outside the play area at " << shot.x << ", " << shot.y;
      Fail(out, what.str());
    }
  }
}

void BattleWatch::CheckRoundStart(std::vector<std::string>& out) const {
  if (g_CutInTimer != 0) Fail(out, "cut-in running at the round start");
  if (g_RoundEndTimer != 0) Fail(out, "round end running at the round start");
  if (g_RoundResultGiven != 0) Fail(out, "a result given at the round start");
  for (int32_t s = 0; s < PLAYER_SLOTS; ++s) {
    const BattleObject& p = g_Players[s];
    if (p.hp != START_HP || IsKnockedOut(p) || g_RoundStartWins[s] != g_RoundWins[s]) {
      Fail(out, "slot " + std::to_string(s) + " not reset by the round start");
    }
  }
  for (int i = 0; i < MAP_BLOCK_ENTRIES; ++i) {
    if (g_BlockDamage[i] != 0 || g_BlockBreakTimer[i] != 0) {
      Fail(out, "block damage left at the round start");
      break;
    }
  }
  for (int i = 1; i < ARENA_HAZARD_CAPACITY; ++i) {
    if (g_ArenaHazards[i].state != 0) Fail(out, "hazard left at the round start");
  }
}

void BattleWatch::CheckKnockOutsAndResults(std::vector<std::string>& out) {
  for (int32_t s = 0; s < PlayersInPlay(); ++s) {
    if (states_[s] >= STATE_KO_BURST && !IsKnockedOut(g_Players[s]) && !roundStarted_) {
      Fail(out, "player " + std::to_string(s) + " came back before the round start");
    }
  }
  if (roundStarted_) resultsThisRound_ = 0;
  bool awarded = false;
  for (int32_t s = 0; s < PLAYER_SLOTS; ++s) {
    if (g_RoundWins[s] < roundWins_[s]) Fail(out, "round wins went down");
    if (g_RoundWins[s] != roundWins_[s]) awarded = true;
  }
  if (!awarded) return;
  ++resultsThisRound_;
  if (resultsThisRound_ > 1) Fail(out, "a second result in one round");
  const int32_t gained = TotalWins() - [this] {
    int32_t total = 0;
    for (int32_t wins : roundWins_) total += wins;
    return total;
  }();
  const int32_t mostWinners = g_TeamMode == 1 ? PlayersInPlay() - 1 : 1;
  if (gained > mostWinners) Fail(out, std::to_string(gained) + " round wins at once");
}

// A round is decided once, and only when it is over: all but one out in a
// free-for-all, every member of a team out in a team battle, or the time up.
void BattleWatch::CheckDecision(std::vector<std::string>& out) const {
  if (g_RoundEndTimer <= roundEndTimer_ || roundStarted_) return;
  if (roundEndTimer_ != 0) {
    Fail(out, "round end restarted at " + std::to_string(g_RoundEndTimer));
    return;
  }
  if (g_TimeLeft == 0) return;
  int32_t knockedOut = 0;
  int32_t members[2] = {};
  int32_t membersOut[2] = {};
  for (int32_t s = 0; s < PlayersInPlay(); ++s) {
    const bool isOut = IsKnockedOut(g_Players[s]);
    knockedOut += isOut ? 1 : 0;
    if (g_Team[s] == 0 || g_Team[s] == 1) {
      ++members[g_Team[s]];
      membersOut[g_Team[s]] += isOut ? 1 : 0;
    }
  }
  const bool over = g_TeamMode == 1 ? (members[0] > 0 && membersOut[0] == members[0]) ||
                                          (members[1] > 0 && membersOut[1] == members[1])
                                    : knockedOut >= PlayersInPlay() - 1;
  if (!over) Fail(out, "round decided while it was not over");
}

void BattleWatch::CheckBattleExit(std::vector<std::string>& out) const {
  if (g_FreezeTimer != 0) Fail(out, "freeze left running after the battle");
  if (g_SlowMotionFrames != 0) Fail(out, "slow motion left running after the battle");
  if (g_CutInTimer != 0) Fail(out, "cut-in left running after the battle");
}

// A held player's flag names a live holding shot that names the player.
void BattleWatch::CheckHeldPlayers(std::vector<std::string>& out) const {
  for (int32_t s = 0; s < PlayersInPlay(); ++s) {
    if (g_AttachedShotFlag[s] == 0) continue;
    if (!IsHoldingShot(s, g_AttachedShotIndex[s])) {
      Fail(out, "player " + std::to_string(s) + " held by shot " +
                    std::to_string(g_AttachedShotIndex[s]) + ", which holds nobody");
    }
  }
}

// Damage lands only on the main cells of blocks and break timers only on
// blocks and their right-hand parts, all inside the 20 x 15 map.
void BattleWatch::CheckBlocks(std::vector<std::string>& out) {
  if (roundStarted_) {
    for (int i = 0; i < MAP_BLOCK_ENTRIES; ++i) roundMap_[i] = g_MapCells[i];
  }
  for (int i = 0; i < MAP_BLOCK_ENTRIES; ++i) {
    const int32_t value = roundMap_[i];
    const bool block = value >= 1 && value <= 3;
    const bool part = value >= 31 && value <= 33;
    if (g_BlockDamage[i] < 0 || (g_BlockDamage[i] != 0 && !block)) {
      Fail(out, "block damage " + std::to_string(g_BlockDamage[i]) + " on cell " +
                    std::to_string(i) + " of value " + std::to_string(value));
    }
    if (g_BlockBreakTimer[i] < 0 || g_BlockBreakTimer[i] > BLOCK_BREAK_FRAMES ||
        (g_BlockBreakTimer[i] != 0 && !block && !part)) {
      Fail(out, "break timer " + std::to_string(g_BlockBreakTimer[i]) + " on cell " +
                    std::to_string(i) + " of value " + std::to_string(value));
    }
  }
}

// Every knock-out counted in a round has its own fallen player: one count
// per fall, never a count without a fall.
void BattleWatch::CheckKnockOutCounts(std::vector<std::string>& out) {
  const int32_t total = TotalKnockOuts();
  if (roundStarted_ || total < knockOutsSeen_) {
    knockOutsAtRoundStart_ = total;
    for (bool& fell : fell_) fell = false;
  }
  knockOutsSeen_ = total;
  int32_t fallen = 0;
  for (int32_t s = 0; s < PlayersInPlay(); ++s) {
    const BattleObject& p = g_Players[s];
    if (p.hp < 1 || IsKnockedOut(p)) fell_[s] = true;
    fallen += fell_[s] ? 1 : 0;
  }
  if (total - knockOutsAtRoundStart_ > fallen) {
    Fail(out, std::to_string(total - knockOutsAtRoundStart_) + " knock-outs counted for " +
                  std::to_string(fallen) + " falls");
  }
}

// Every frame is drawn at the full presentation rate: the list then holds
// every object of the pools as they stand after the frame, none dropped.
void BattleWatch::CheckDrawList(std::vector<std::string>& out) const {
  if (g_DrawListCount < 0 || g_DrawListCount > DRAW_LIST_CAPACITY) {
    Fail(out, "draw list of " + std::to_string(g_DrawListCount) + " entries");
    return;
  }
  if (g_DisplayConfig.halfRatePresent != 0) return;
  int32_t listed[7] = {};
  for (int32_t i = 0; i < g_DrawListCount; ++i) {
    const int16_t drawClass = g_DrawList[i].drawClass;
    if (drawClass >= 0 && drawClass < 7) ++listed[drawClass];
  }
  int32_t pooled[7] = {};
  for (int32_t s = 0; s < PlayersInPlay(); ++s) {
    ++pooled[DRAW_CLASS_PLAYER];
    if (g_Players[s].characterId == 4) ++pooled[DRAW_CLASS_FAMILIAR];
  }
  for (const BattleObject& hazard : g_ArenaHazards) pooled[DRAW_CLASS_HAZARD] += hazard.state != 0;
  for (const BattleObject& shot : g_Shots) {
    const bool hidden = shot.characterId == 2 && shot.attackNumber == 5;
    pooled[DRAW_CLASS_SHOT] += shot.state != 0 && !hidden;
  }
  for (int16_t inUse : g_EffectInUse) pooled[DRAW_CLASS_EFFECT] += inUse == 1;
  listed[DRAW_CLASS_EFFECT] += g_ForegroundEffectCount;
  for (int16_t state : g_ItemState) pooled[DRAW_CLASS_ITEM] += state >= 1;
  const char* names[7] = {"players", "familiars", "shots", "effects", "", "items", "hazards"};
  // A hop that lands in the drawing raises its dust after the list was
  // built: at most one effect per player is missing from it.
  const int32_t lateEffects = pooled[DRAW_CLASS_EFFECT] - listed[DRAW_CLASS_EFFECT];
  if (lateEffects >= 0 && lateEffects <= PlayersInPlay()) {
    listed[DRAW_CLASS_EFFECT] = pooled[DRAW_CLASS_EFFECT];
  }
  for (int32_t c = 0; c < 7; ++c) {
    if (c == DRAW_CLASS_BLOCK || listed[c] == pooled[c]) continue;
    Fail(out, std::string("draw list holds ") + std::to_string(listed[c]) + " " + names[c] +
                  " of " + std::to_string(pooled[c]));
  }
}

// The round time runs down one step per drawn frame of the fight that no
// freeze or round end holds, and its running out ends the round at once.
void BattleWatch::CheckRoundTime(std::vector<std::string>& out) const {
  if (g_TimeLeft < 0 || g_TimeLeft > kFullTimeLong) {
    Fail(out, "round time " + std::to_string(g_TimeLeft));
  }
  const bool resetByTheDriver = roundClock_ >= 0 && roundClock_ < kTimeResetEnd;
  if (resetByTheDriver) {
    if (g_TimeLeft != FullTime() && g_TimeLeft != FullTime() - 1) {
      Fail(out, "round time " + std::to_string(g_TimeLeft) + " in the intro");
    }
    return;
  }
  if (g_TimeLeft > timeLeft_) Fail(out, "the round time went up");
  if (g_TimeLeft == timeLeft_) return;
  const bool drawn = g_DisplayConfig.halfRatePresent == 0 || (frameCounter_ & 1) == 0;
  const bool mayRun = TimeLimited() && drawn && freezeTimer_ == 0 && roundEndTimer_ == 0 &&
                      roundClock_ >= ROUND_INTRO_FRAMES - 1 && timeLeft_ - g_TimeLeft == 1;
  if (!mayRun) {
    Fail(out, "round time " + std::to_string(timeLeft_) + " -> " + std::to_string(g_TimeLeft));
  }
  if (g_TimeLeft == 0 && (g_RoundEndTimer != ROUND_END_FRAMES || g_RoundResultGiven == 0)) {
    Fail(out, "the time ran out and the round did not end");
  }
}

// With a time limit, no round lasts longer than its intro, its time and its
// end, counted in drawn frames without a freeze (the time stands still in a
// freeze, and the half-rate presentation draws every other frame).
void BattleWatch::CheckRoundLength(std::vector<std::string>& out) {
  if (roundStarted_) {
    drawnRoundFrames_ = 0;
    roundTooLong_ = false;
  }
  if (g_RoundClock < 0) return;
  const bool drawn = g_DisplayConfig.halfRatePresent == 0 || (frameCounter_ & 1) == 0;
  if (drawn && freezeTimer_ == 0 && g_FreezeTimer == 0) ++drawnRoundFrames_;
  // The slack takes in the frames a freeze ends on.
  constexpr int32_t kSlack = 60;
  const int32_t limit = kTimeResetEnd + FullTime() + ROUND_END_FRAMES + kSlack;
  if (TimeLimited() && drawnRoundFrames_ > limit && !roundTooLong_) {
    roundTooLong_ = true;
    Fail(out, "a round outlived its time limit");
  }
}

// A match has one winner: once it stands, nothing more is won until the
// battle is left.
void BattleWatch::CheckMatchDecision(std::vector<std::string>& out) const {
  if (matchWinner_ != 0 && g_MatchWinner != matchWinner_) {
    Fail(out, "match winner " + std::to_string(matchWinner_) + " became " +
                  std::to_string(g_MatchWinner));
  }
  const int32_t won = TotalMatchesWon() - matchesWon_;
  if (won == 0) return;
  if (matchWinner_ != 0) Fail(out, "a match won after it was decided");
  if (g_MatchWinner == 0) Fail(out, "a match counted without a winner");
  const int32_t mostWinners = g_TeamMode == 1 ? PlayersInPlay() - 1 : 1;
  if (won > mostWinners) Fail(out, std::to_string(won) + " matches won at once");
}

// Live effects are kinds that are made, with life left; special hits name
// two players in play; an emitter lives only while its owner's spell card
// runs; only the foreground band is flagged; a white flash has a length.
void BattleWatch::CheckEffects(std::vector<std::string>& out) const {
  for (int i = 0; i < EFFECT_CAPACITY; ++i) {
    if (g_EffectInUse[i] != 1) continue;
    const EffectRecord& e = g_Effects[i];
    const std::string which = "effect " + std::to_string(i) + " of kind " + std::to_string(e.kind);
    const bool special =
        e.kind == EFFECT_KIND_SPECIAL_HIT_TIMED || e.kind == EFFECT_KIND_SPECIAL_HIT_DRAIN;
    const bool made =
        (e.kind >= 0 && e.kind <= 51 && e.kind != 29 && e.kind != 30) || e.kind == 71 || special;
    if (!made) Fail(out, which + " is never made");
    if (e.life < 1 || e.life > (special ? 9000 : 300)) {
      Fail(out, which + " with life " + std::to_string(e.life));
    }
    const bool inPlay = [](int32_t s) { return s >= 0 && s < PlayersInPlay(); }(e.angle) &&
                        e.slot >= 0 && e.slot < PlayersInPlay();
    if (special && !inPlay)
      Fail(out, which + " names slots " + std::to_string(e.slot) + ", " + std::to_string(e.angle));
    if (e.kind == 48 &&
        (e.slot < 0 || e.slot >= PLAYER_SLOTS || g_Players[e.slot].state != STATE_SPELL_CARD)) {
      Fail(out, which + " outlives its owner's spell card");
    }
    if (e.foreground != 0 && e.kind != 71) Fail(out, which + " drawn in the foreground");
  }
  if (g_FlashTimer > 0 && g_FlashLength <= 0) {
    Fail(out,
         "flash " + std::to_string(g_FlashTimer) + " of length " + std::to_string(g_FlashLength));
  }
}

// Only fighters with a card run one, every card comes to its end, the bar
// stays between empty and full, and the arena stays dark while a card or a
// power-up runs.
void BattleWatch::CheckSpellCards(std::vector<std::string>& out) {
  constexpr int32_t kLongestCard = 600;  // the longest script is 401 updates
  const bool updated = freezeTimer_ == 0 && !continueScreen_;
  bool running = false;
  for (int32_t s = 0; s < PlayersInPlay(); ++s) {
    const BattleObject& p = g_Players[s];
    const std::string who = "player " + std::to_string(s) + " ";
    const bool inCard = p.state == STATE_SPELL_CARD;
    running = running || inCard || g_PowerUpFrames[s] > 0;
    if (inCard && (p.characterId == 9 || g_SpellVariant[s] < 0 || g_SpellVariant[s] > 1)) {
      Fail(out, who + "in a card it has none of");
    }
    if (g_PowerUpFrames[s] < 0 || g_PowerUpFrames[s] > POWER_UP_FRAMES) {
      Fail(out, who + "power-up frames " + std::to_string(g_PowerUpFrames[s]));
    }
    if (g_SpellBar[s] < 0 || g_SpellBar[s] > g_SpellBarMax[s]) {
      Fail(out, who + "spell bar " + std::to_string(g_SpellBar[s]) + " of " +
                    std::to_string(g_SpellBarMax[s]));
    }
    spellUpdates_[s] = !inCard || states_[s] != STATE_SPELL_CARD ? 0
                       : updated                                 ? spellUpdates_[s] + 1
                                                                 : spellUpdates_[s];
    if (spellUpdates_[s] == kLongestCard) Fail(out, who + "never leaves its spell card");
  }
  if (running && g_SpellDarkening != 1) Fail(out, "a spell runs in an undarkened arena");
}

// Items are of the game's kinds, and every item that had its update this
// frame is inside the arena's box (a drop made later in the frame, say at
// a cancelled shot past the edge, has its first update still to come).
// Pickups keep the hit points within the start value, and nobody is given
// a spell item beyond the third level.
void BattleWatch::CheckItems(std::vector<std::string>& out) const {
  for (int32_t i = 0; i < ITEM_CAPACITY; ++i) {
    if (g_ItemState[i] == ITEM_FREE) continue;
    const ItemRecord& item = g_Items[i];
    const bool knownKind = (item.kind >= 0 && item.kind <= 5) ||
                           item.kind == ITEM_KIND_HEAL_SMALL || item.kind == ITEM_KIND_HEAL_LARGE ||
                           item.kind == ITEM_KIND_SPELL;
    if (!knownKind)
      Fail(out, "item " + std::to_string(i) + " of kind " + std::to_string(item.kind));
    const bool updated = itemStates_[i] != ITEM_FREE && item.age == itemAges_[i] + 1;
    if (updated && (item.x < 12.0f || item.x > 628.0f || item.y < 24.0f || item.y > 460.0f)) {
      std::ostringstream what;
      what << "item " << i << " outside the arena box at " << item.x << ", " << item.y;
      Fail(out, what.str());
    }
  }
  for (int32_t s = 0; s < PlayersInPlay(); ++s) {
    if (g_Players[s].hp > START_HP) {
      Fail(out, "player " + std::to_string(s) + " hp " + std::to_string(g_Players[s].hp));
    }
    if (g_SpecialItemLevel[s] < 0 || g_SpecialItemLevel[s] > 3) {
      Fail(out, "special item level " + std::to_string(g_SpecialItemLevel[s]));
    }
  }
}

// Each arena has only its own hazard, none with the brawl option mild:
// the falling or overhead object in record 0 of arenas 0-3, walkers on
// arena 4, which are gone once past either edge.
void BattleWatch::CheckHazards(std::vector<std::string>& out) const {
  const bool mild = g_GameConfig.brawlLevel == 1;
  for (int32_t i = 0; i < ARENA_HAZARD_CAPACITY; ++i) {
    const BattleObject& hazard = g_ArenaHazards[i];
    if (hazard.state == 0) continue;
    const int16_t kind = hazard.characterId;
    const bool fits =
        !mild &&
        ((g_ArenaId <= 1 && kind == HAZARD_FALLING_OBJECT && i == 0) ||
         ((g_ArenaId == 2 || g_ArenaId == 3) && kind == HAZARD_OVERHEAD_OBJECT && i == 0) ||
         (g_ArenaId == 4 && kind == HAZARD_WALKER));
    if (!fits) {
      Fail(out, "hazard " + std::to_string(i) + " of kind " + std::to_string(kind) + " on arena " +
                    std::to_string(g_ArenaId));
    }
    if (kind == HAZARD_WALKER && (hazard.x < -64.0f || hazard.x > 704.0f)) {
      Fail(out, "walker " + std::to_string(i) + " live at x " + std::to_string(hazard.x));
    }
  }
}

void BattleWatch::Remember() {
  sceneId_ = g_SceneId;
  roundClock_ = g_RoundClock;
  roundEndTimer_ = g_RoundEndTimer;
  storyPhase_ = g_StoryPhase;
  timeLeft_ = g_TimeLeft;
  freezeTimer_ = g_FreezeTimer;
  continueScreen_ = g_ContinueScreen != 0;
  frameCounter_ = g_FrameCounter;
  matchWinner_ = g_MatchWinner;
  matchesWon_ = TotalMatchesWon();
  for (int32_t s = 0; s < PLAYER_SLOTS; ++s) {
    states_[s] = g_Players[s].state;
    timers_[s] = g_Players[s].timer;
    roundWins_[s] = g_RoundWins[s];
  }
  for (int32_t i = 0; i < ITEM_CAPACITY; ++i) {
    itemAges_[i] = g_Items[i].age;
    itemStates_[i] = g_ItemState[i];
  }
  for (int32_t i = 0; i < SHOT_CAPACITY; ++i) {
    shotAges_[i] = g_Shots[i].timer;
    shotLive_[i] = g_Shots[i].state != 0;
  }
}

// A skill, a bomb or a wind-up runs its own course to its end: its timer
// never leaves the range its start gives it, so none can hold a fighter for
// good.
void BattleWatch::CheckSkillsAndCharges(std::vector<std::string>& out) const {
  for (int32_t s = 0; s < PlayersInPlay(); ++s) {
    const BattleObject& p = g_Players[s];
    const int32_t id = p.characterId;
    const int32_t t = p.timer;
    const int32_t charge = g_ChargeFrames[s];
    std::ostringstream what;
    what << "player " << s << " (character " << id << ") in state " << p.state << " with timer "
         << t << ", charge " << charge << ", height " << p.z;
    bool fine = true;
    if (p.state == STATE_SKILL) {
      switch (id) {
        case 1:
          fine = t >= 1 && t <= 48 && p.z <= 0.0f;
          break;
        case 2:
          fine = t >= 0 && t < 26;
          break;
        case 3:
          fine = t >= 0 && t < 55;
          break;
        case 4:
          fine = (t >= 0 && t < 48) || (t > 500 && t < 520);
          break;
        case 5:
        case 6:
        case 7:
          fine = t >= 0 && t < 102;
          break;
        case 8:
          fine = t >= 0 && t < 60;
          break;
        default:
          fine = false;
          break;
      }
    } else if (p.state == STATE_BOMB || p.state == STATE_BOMB_HIT) {
      fine = (id == 0 || id == 10) && t >= 0 && t <= 30;
    } else if (p.state == STATE_CHARGE) {
      if (id == 1 || id == 3) fine = t >= 0 && t <= 48;
      if (id == 4) fine = t >= 0 && t <= 96;
      if (id == 5) {
        fine = (charge >= 0 && charge <= 4999) || (charge == 5000 && t <= 30) ||
               (charge == 6666 && t <= 80) || (charge == 8000 && t <= 120);
      }
    }
    if (!fine) Fail(out, what.str());
  }
}

// Every update of a wind-up before a spell card or power-up moves its timer
// on or ends it: a start that is refused must not hold the fighter.
void BattleWatch::CheckWindUpsMoveOn(std::vector<std::string>& out) const {
  if (freezeTimer_ != 0 || g_FreezeTimer != 0 || g_ContinueScreen != 0) return;
  for (int32_t s = 0; s < PlayersInPlay(); ++s) {
    const BattleObject& p = g_Players[s];
    const int32_t id = p.characterId;
    const bool windUp = p.state == STATE_CHARGE &&
                        (id == 1 || id == 3 || id == 4 || (id == 5 && g_ChargeFrames[s] >= 5000));
    if (windUp && states_[s] == STATE_CHARGE && timers_[s] == p.timer) {
      Fail(out, "player " + std::to_string(s) + " (character " + std::to_string(id) +
                    ") held in its wind-up at timer " + std::to_string(p.timer));
    }
  }
}

// A familiar stands beside every character-4 fighter and no other; a
// launched one comes back to follow within its 120 updates.
void BattleWatch::CheckFamiliars(std::vector<std::string>& out) const {
  for (int32_t s = 0; s < PlayersInPlay(); ++s) {
    const BattleObject& familiar = g_Familiars[s];
    const bool owned = g_Players[s].characterId == 4;
    const bool fine = owned ? familiar.state == 1 || (familiar.state == 2 && familiar.timer >= 0 &&
                                                      familiar.timer < 120)
                            : familiar.state == 0;
    if (!fine) {
      Fail(out, "familiar " + std::to_string(s) + " in state " + std::to_string(familiar.state) +
                    " with timer " + std::to_string(familiar.timer));
    }
  }
}

// The CPU's mode, timer and target stay within what its decisions make, and
// its presses never last longer than its longest press.
void BattleWatch::CheckCpuSlots(std::vector<std::string>& out) const {
  constexpr int32_t kLongestModeTimer = 75;
  constexpr int32_t kLongestPress = 73;
  for (int32_t s = 0; s < PlayersInPlay(); ++s) {
    if (g_CpuControlled[s] == 0) continue;
    std::ostringstream who;
    who << "CPU " << s << " ";
    const int32_t mode = g_CpuMode[s];
    if (mode < CPU_MODE_APPROACH || mode > CPU_MODE_EVADE) {
      Fail(out, who.str() + "mode " + std::to_string(mode));
    }
    if (g_CpuModeTimer[s] < 0 || g_CpuModeTimer[s] > kLongestModeTimer) {
      Fail(out, who.str() + "mode timer " + std::to_string(g_CpuModeTimer[s]));
    }
    const int32_t target = g_CpuTarget[s];
    if (target < 0 || target >= PlayersInPlay() || (mode == CPU_MODE_ATTACK && target == s)) {
      Fail(out, who.str() + "mode " + std::to_string(mode) + " target " + std::to_string(target));
    }
    const int32_t presses[] = {
        g_CpuPressUp[s],        g_CpuPressDown[s],      g_CpuPressLeft[s],
        g_CpuPressRight[s],     g_CpuPressButton[0][s], g_CpuPressButton[1][s],
        g_CpuPressButton[2][s], g_CpuPressButton[3][s], g_CpuPressButton[4][s]};
    for (int32_t press : presses) {
      if (press < 0 || press > kLongestPress) {
        Fail(out, who.str() + "press of " + std::to_string(press) + " frames");
      }
    }
  }
}
