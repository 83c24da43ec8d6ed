// The attract demo: the lead-in the title runs while its menu stays closed,
// and the four-CPU battle it starts. The battle driver counts the timer,
// g_AttractTimer (kept with the line-up), on from ATTRACT_DEMO_START and ends
// the demo.
#pragma once

#include <cstdint>

#include "core/selection_state.h"

// Idle frames of the closed title after which the white lead-in begins; the
// closed menu takes no input from then on.
constexpr int32_t ATTRACT_LEAD_IN_START = 1340;
constexpr int32_t ATTRACT_PICTURE_FRAME = 1370;

// One frame of the closed title menu's idle count: button 1 opens the menu,
// F2 skips to the lead-in, and the lead-in fades to white, shows a loading
// picture and starts the demo battle.
void RunAttractTimer();

// Back to an idle title at count 0.
void RestartAttractTimer();

// The line-up of a demo battle: four CPU slots with random characters and
// distinct costumes, on a random arena.
void SetupAttractDemo();
