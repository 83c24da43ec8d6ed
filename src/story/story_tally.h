// The tally after a won story battle (scene 10): the aftermath's last
// picture spins into a corner, slot 0's statistics page fades in, a bonus
// counts up into the score, and a press leads into the next stage (or,
// after the last stage, to the ending).
#pragma once

#include <cstdint>

void RunStoryTallyScene();

// The bonus target for slot 0: its score plus 50 x (damage + item points +
// 4 x (hit rate + block rate + 50 x knock-outs)), wrapping as 32-bit
// integers do.
int32_t StoryTallyTarget();
