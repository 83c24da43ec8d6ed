// The windowed game's frame timings, which a maintainer asks for: one line
// per frame, "frame microseconds page-faults", as korvanth-headless writes
// them. A frame's work runs from the end of one frame's wait for its
// deadline to the start of the next; the kit's other waits within it (a
// slow-motion frame's extra wait, the pause's sleeps) are no part of it.
// Frame 1 starts where the game loop's first frame started: the clock
// reading it hands the wait.
#pragma once

#include <cstdint>

namespace kit {

// Writes the timings of the run to the file at `path`; null or empty writes
// none and leaves the kit as it was. A file that cannot be opened costs one
// log line and the game goes on without timings.
void WriteFrameTimingsTo(const char* path);

// Closes the timings file, if any, with every line written.
void CloseFrameTimings();

// What the kit reports: its start, every reading of its clock, and its wait
// for the frame deadline, with the frame's start as the game loop read it.
void KitStarted();
void ClockRead(int64_t us);
void FrameDeadlineWaitStarts(int64_t frameStartUs);
void FrameDeadlineWaitEnds();

// Held by the kit's other waits for as long as they wait.
class WaitOutsideFrameWork {
 public:
  WaitOutsideFrameWork();
  ~WaitOutsideFrameWork();
  WaitOutsideFrameWork(const WaitOutsideFrameWork&) = delete;
  WaitOutsideFrameWork& operator=(const WaitOutsideFrameWork&) = delete;
};

}  // namespace kit
