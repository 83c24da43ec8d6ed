#include "platform/sdl/sdl_clock.h"

#include <SDL.h>
#include <sched.h>

#include <cerrno>
#include <ctime>

namespace kit {

int64_t TicksToMicroseconds(uint64_t counter, uint64_t frequency) {
  if (frequency == 0) return 0;
  const uint64_t seconds = counter / frequency;
  const uint64_t rest = counter % frequency;
  return static_cast<int64_t>(seconds * 1000000 + rest * 1000000 / frequency);
}

int64_t SystemMicroseconds() {
  static const uint64_t start = SDL_GetPerformanceCounter();
  return TicksToMicroseconds(SDL_GetPerformanceCounter() - start, SDL_GetPerformanceFrequency());
}

void SleepSystemMicroseconds(int64_t us) {
  if (us <= 0) {
    sched_yield();
    return;
  }
  timespec wait{static_cast<time_t>(us / 1000000), static_cast<long>(us % 1000000 * 1000)};
  timespec rest{};
  while (nanosleep(&wait, &rest) == -1 && errno == EINTR) wait = rest;
}

LocalDateTime SystemLocalTime() {
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace kit
