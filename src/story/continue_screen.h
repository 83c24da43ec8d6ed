// The continue screen over a lost story battle: retry the battle from its
// round intro, or give up.
#pragma once

// Draws the overlay and takes slot 0's choice; run by the battle frame's
// drawing while g_ContinueScreen is above 0.
void UpdateContinueScreen();
