// The slow fade of the music under the tally and the end pictures.
#pragma once

#include <cstdint>

// One frame of the fade: the counter goes up by 1, the music volume follows
// it down from the option's volume, and at 255 the music stops.
void StepMusicFadeOut(int32_t& frames);
