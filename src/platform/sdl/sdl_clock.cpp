/*
 * Keeps the kit's time: microseconds from SDL's performance counter since its first reading,
 * sleeps through nanosleep, and a per-thread record of how late those sleeps woke. Each sleep
 * notes its lateness in the calling thread's WakeLateness, and SpinBeforeDeadlineMicroseconds
 * reads that same thread's record.
 */
#include "platform/sdl/sdl_clock.h"

#include <SDL.h>
#include <sched.h>
#include <sys/prctl.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <ctime>

namespace kit {

namespace {

constexpr int64_t kSpinMarginUs = 50;
constexpr int64_t kSpinFloorUs = 100;
constexpr int64_t kSpinCeilingUs = 1000;

// Per thread: only the game thread waits for deadlines.
WakeLateness& ThreadLateness() {
  thread_local WakeLateness lateness;
  return lateness;
}

// The kernel may let a sleep run 50 us past its end to bunch wake-ups; the
// game's sleeps are few and want their time.
bool TightenTimerSlack() {
  return prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
}

}  // namespace

WakeLateness::WakeLateness() {
  // With every entry at the ceiling, the spin stays 1 ms until at least 24 real sleeps are noted.
  lateUs_.fill(kSpinCeilingUs);
}

void WakeLateness::Note(int64_t lateUs) {
  lateUs_[static_cast<size_t>(next_)] = std::max<int64_t>(lateUs, 0);
  next_ = (next_ + 1) % kRecentSleeps;
}

int64_t WakeLateness::SpinMicroseconds() const {
  std::array<int64_t, kRecentSleeps> sorted = lateUs_;
  // Index 23 holds the 24th smallest of 32; if that is 200 us, the spin is 250 us.
  std::nth_element(sorted.begin(), sorted.begin() + (kCoveredSleeps - 1), sorted.end());
  return std::clamp(sorted[kCoveredSleeps - 1] + kSpinMarginUs, kSpinFloorUs, kSpinCeilingUs);
}

int64_t TicksToMicroseconds(uint64_t counter, uint64_t frequency) {
  if (frequency == 0) return 0;
  // Whole seconds are split off so the multiply stays small: at 1e9 per second, 1.5e9 ticks give
  // 1,000,000 plus 500,000 us.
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
  // thread_local makes the prctl run once per thread.
  thread_local const bool tight = TightenTimerSlack();
  (void)tight;
  const int64_t start = SystemMicroseconds();
  timespec wait{static_cast<time_t>(us / 1000000), static_cast<long>(us % 1000000 * 1000)};
  timespec rest{};
  while (nanosleep(&wait, &rest) == -1 && errno == EINTR) wait = rest;
  // An interrupted nanosleep resumes with what was left; lateness is elapsed time minus the
  // request.
  ThreadLateness().Note(SystemMicroseconds() - start - us);
}

int64_t SpinBeforeDeadlineMicroseconds() {
  return ThreadLateness().SpinMicroseconds();
}

LocalDateTime SystemLocalTime() {
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace kit
