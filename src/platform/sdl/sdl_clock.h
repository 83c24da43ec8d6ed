// The system clock behind the kit's time operations.
#pragma once

#include <cstdint>

#include "platform/kit.h"

namespace kit {

// Microseconds in `counter` ticks of a clock running at `frequency` per
// second, without overflowing for counters of nanosecond clocks running for
// years.
int64_t TicksToMicroseconds(uint64_t counter, uint64_t frequency);

// Microseconds since the first call, monotonic.
int64_t SystemMicroseconds();
// Sleeps about that long; 0 or less just yields the processor.
void SleepSystemMicroseconds(int64_t us);
LocalDateTime SystemLocalTime();

}  // namespace kit
