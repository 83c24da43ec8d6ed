// The battle's updates: the fixed order of the object updates, the rules the
// driver applies to every player (gauge, bounds, wall impacts, timers,
// knock-outs, ghosts), the round and match decisions, and the way into a
// battle and the F1 way out. The frame that runs them is the battle scene's
// (battle_scene/battle_scene.h).
#pragma once

#include <cstdint>

#include "core/battle_objects.h"

constexpr int32_t KO_BURST_FRAMES = 120;
constexpr int32_t CUT_IN_FRAMES = 280;
constexpr int32_t ROUND_END_SLOW_MOTION_FRAMES = 30;

// The object updates of one battle frame, in their fixed order: familiars,
// shots, players, items, hazards and effects.
void UpdateBattleObjects();

// The arena select's hand-off into a battle: the match state and the slots'
// statistics cleared, the battle set loaded, the arena's music started. The
// caller sets the scene id.
void EnterBattle();

// Counts a round win for slot i and decides the match when it is the winning
// one. Shared by the knock-out award and the time-out decision.
void CreditRoundWin(int32_t slot);

// The battle's clocks that must not outlive it: the freeze, the slow motion
// and the special-attack cut-in. Every way out of the battle calls this.
void ClearBattleExitTimers();

// F1 in a drawn battle frame: back to the title with an idle menu; the
// attract demo's count starts again from 0. The battle renderer answers the
// key in its place in the frame.
void LeaveForTitle();
