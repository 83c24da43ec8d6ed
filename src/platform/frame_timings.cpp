#include "platform/frame_timings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_internal.h"
#include "platform/log.h"
#include "platform/page_faults.h"

namespace {

// The work done up to a moment: the stretches between the kit's waits added
// up, and the page faults taken within them.
struct Work {
  int64_t us = 0;
  long faults = 0;
};

// The file being written and the frame in progress.
struct FrameTimings {
  std::FILE* file = nullptr;
  int frame = 1;
  bool working = false;
  int64_t stretchStartUs = 0;
  long stretchStartFaults = 0;
  Work done;
  // Until frame 1 ends, the work done at each clock reading: the one the
  // loop took as its first frame's start tells the start-up's work, which
  // comes before frame 1, from the frame's own.
  std::vector<std::pair<int64_t, Work>> firstFrameReadings;
};

FrameTimings& Timings() {
  static FrameTimings timings;
  return timings;
}

bool TimingFrames() {
  return Timings().file != nullptr;
}

void StartStretch(FrameTimings& timings) {
  timings.working = true;
  timings.stretchStartUs = kit::ReadClock();
  timings.stretchStartFaults = kit::PageFaultsSoFar();
}

Work DoneAt(const FrameTimings& timings, int64_t us, long faults) {
  Work work = timings.done;
  if (timings.working) {
    work.us += us - timings.stretchStartUs;
    work.faults += faults - timings.stretchStartFaults;
  }
  return work;
}

void EndStretch(FrameTimings& timings) {
  timings.done = DoneAt(timings, kit::ReadClock(), kit::PageFaultsSoFar());
  timings.working = false;
}

// The start-up's work, up to the reading the loop took as frame 1's start.
Work StartUpWork(const FrameTimings& timings, int64_t frameStartUs) {
  for (const auto& [us, work] : timings.firstFrameReadings) {
    if (us == frameStartUs) return work;
  }
  return {};
}

}  // namespace

void kit::WriteFrameTimingsTo(const char* path) {
  CloseFrameTimings();
  if (path == nullptr || *path == '\0') return;
  Timings() = FrameTimings{};
  Timings().file = std::fopen(path, "w");
  if (Timings().file == nullptr) {
    LogLine("Frame timings: cannot write %s (%s); the game goes on without them", path,
            std::strerror(errno));
  }
}

void kit::CloseFrameTimings() {
  FrameTimings& timings = Timings();
  if (timings.file == nullptr) return;
  std::fclose(timings.file);
  timings.file = nullptr;
}

void kit::KitStarted() {
  if (TimingFrames()) StartStretch(Timings());
}

void kit::ClockRead(int64_t us) {
  FrameTimings& timings = Timings();
  if (timings.file == nullptr || timings.frame != 1) return;
  timings.firstFrameReadings.emplace_back(us, DoneAt(timings, us, PageFaultsSoFar()));
}

// The line is written once the frame's work has been taken, so writing it
// is no part of any frame.
void kit::FrameDeadlineWaitStarts(int64_t frameStartUs) {
  FrameTimings& timings = Timings();
  if (timings.file == nullptr) return;
  EndStretch(timings);
  Work work = timings.done;
  if (timings.frame == 1) {
    const Work startUp = StartUpWork(timings, frameStartUs);
    work.us -= startUp.us;
    work.faults -= startUp.faults;
    timings.firstFrameReadings = {};
  }
  std::fprintf(timings.file, "%d %lld %ld\n", timings.frame, static_cast<long long>(work.us),
               work.faults);
  // Each line reaches the file at once, so the file tells which frame the
  // game is at while it runs.
  std::fflush(timings.file);
  timings.frame += 1;
  timings.done = {};
}

void kit::FrameDeadlineWaitEnds() {
  if (TimingFrames()) StartStretch(Timings());
}

kit::WaitOutsideFrameWork::WaitOutsideFrameWork() {
  if (TimingFrames()) EndStretch(Timings());
}

kit::WaitOutsideFrameWork::~WaitOutsideFrameWork() {
  if (TimingFrames()) StartStretch(Timings());
}
