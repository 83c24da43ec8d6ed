// The page faults a process has taken, which the frame timings set beside
// each frame's work.
#pragma once

namespace kit {

// The page faults the process has taken so far, on any of its threads: a
// page of new memory costs one each.
long PageFaultsSoFar();

}  // namespace kit
