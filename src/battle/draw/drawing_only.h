// Included by every header of the battle's drawing. The battle simulation is
// compiled with KORVANTH_BATTLE_SIMULATION, so a drawing header reached from
// it stops the build here: the simulation decides the game and shows nothing.
#pragma once

#ifdef KORVANTH_BATTLE_SIMULATION
#error "The battle simulation includes a header of the battle drawing."
#endif
