// The rules of a round around the battle's object update: the round clock
// before it; after the drawing, the special-attack cut-in, the round-end
// countdown and, in story mode, what follows a decided round. The battle
// scene (battle/battle_scene.h) runs them in the frame's order and takes the
// ways out of the battle they call for.
#pragma once

#include <cstdint>

// The story sequence's phases around its dialogue, and the frames of the
// fade that opens and closes one; a story round's end opens the next
// dialogue as the sequence does.
constexpr int32_t STORY_PHASE_ROUND_START = 2;
constexpr int32_t STORY_PHASE_DIALOGUE = 118;
constexpr int32_t STORY_PHASE_DIALOGUE_RUNNING = 119;
constexpr int32_t STORY_PHASE_DIALOGUE_OVER = 120;
constexpr int32_t STORY_FADE_FRAMES = 32;

enum class RoundClockOutcome {
  kGoOn,
  kMatchOver,  // clock 0 with a match winner outside the attract demo
};

// The round clock, before the object update: the round start at clock 0, the
// full time through the intro, the capture before a new round, and the clock
// itself, which runs through a freeze but not under the continue screen. At
// kMatchOver nothing else has moved: the frame leaves for the result.
RoundClockOutcome RunRoundClock();

// After the drawing: the cut-in's thumps and its blow, counted only inside
// the freeze it runs in, and its end with that freeze.
void RunCutInCountdown();

// After the cut-in: the slow motion as the deciding freeze ends, the
// countdown with everyone protected, and at its end the next round's gap or,
// in story mode, the next dialogue or the continue screen.
void RunRoundEndCountdown();
