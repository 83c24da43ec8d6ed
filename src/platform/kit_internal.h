// Links between the kit's own source files; nothing outside the kit uses
// these.
#pragma once

namespace kit {

// True between a successful StartKit and ShutdownKit (also after the window
// has closed, until ShutdownKit).
bool KitRunning();

// The millisecond tick starts again at 1000 on its next call; used when the
// backend, and so the clock behind the tick, changes.
void ResetMillisecondTick();

}  // namespace kit
