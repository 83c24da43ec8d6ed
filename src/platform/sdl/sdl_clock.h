// The system clock behind the kit's time operations.
#pragma once

#include <array>
#include <cstdint>

#include "platform/kit.h"

namespace kit {

// Microseconds in `counter` ticks of a clock running at `frequency` per
// second, without overflowing for counters of nanosecond clocks running for
// years.
int64_t TicksToMicroseconds(uint64_t counter, uint64_t frequency);

// How late recent sleeps woke, and so how long before a deadline a wait
// should stop sleeping and spin: the lateness that three in four of the last
// 32 sleeps stayed within, plus a margin. On a busy machine the rest come so
// late that no spin of a sensible length would catch them. The spin is kept
// between 0.1 ms and the 1 ms a wait spins without this knowledge, which is
// also where it starts.
class WakeLateness {
 public:
  WakeLateness();
  void Note(int64_t lateUs);
  int64_t SpinMicroseconds() const;

 private:
  static constexpr int kRecentSleeps = 32;
  static constexpr int kCoveredSleeps = kRecentSleeps * 3 / 4;
  std::array<int64_t, kRecentSleeps> lateUs_;
  int next_ = 0;
};

// Microseconds since the first call, monotonic.
int64_t SystemMicroseconds();
// Sleeps about that long; 0 or less just yields the processor. Notes how
// late the sleep woke in the calling thread's WakeLateness.
void SleepSystemMicroseconds(int64_t us);
// The calling thread's spin before a deadline (see WakeLateness).
int64_t SpinBeforeDeadlineMicroseconds();
LocalDateTime SystemLocalTime();

}  // namespace kit
