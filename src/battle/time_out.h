// The round time and the time-out: the slot with the most hit points takes
// the round (its whole team in a team battle), a tie gives nobody the round,
// and either way the round ends as after a deciding knock-out.
#pragma once

// Counts the round time down by one, and decides the round when it runs out.
// The battle renderer calls it once per drawn frame, after the cross-fade, so
// the time runs at the pace of the pictures.
void UpdateRoundTime();
