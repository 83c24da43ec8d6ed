// Links between the kit's own source files; nothing outside the kit uses
// these.
#pragma once

#include <cstdint>

namespace kit {

// True between a successful StartKit and ShutdownKit (also after the window
// has closed, until ShutdownKit).
bool KitRunning();

// The millisecond tick starts again at 1000 on its next call; used when the
// backend, and so the clock behind the tick, changes.
void ResetMillisecondTick();

// The clock GetMicrosecondCount reads, read without being reported as the
// game's reading (see frame_timings.h).
int64_t ReadClock();

}  // namespace kit
