// The kit's time: the backend's clock (or the system's while no backend is
// chosen), waits, the millisecond tick and the local date.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>
#include <thread>

#include "platform/backend.h"
#include "platform/frame_timings.h"
#include "platform/kit.h"
#include "platform/kit_internal.h"

namespace {

// Waits pump the window this often so it stays responsive.
constexpr int64_t kWaitSliceUs = 5000;
// The tick starts here so a counter whose last publication time starts at 0
// publishes on the first frame.
constexpr uint32_t kFirstTickMs = 1000;

std::optional<int64_t>& TickOriginUs() {
  static std::optional<int64_t> origin;
  return origin;
}

void Sleep(int64_t us) {
  us = std::max<int64_t>(us, 0);
  if (kit::Backend* backend = kit::ActiveBackend()) {
    backend->SleepMicroseconds(us);
  } else if (us == 0) {
    std::this_thread::yield();
  } else {
    std::this_thread::sleep_for(std::chrono::microseconds(us));
  }
}

// The last stretch before a frame deadline is spun rather than slept:
// sleeping wakes too late to hit the deadline closely.
double SpinBeforeDeadlineUs() {
  kit::Backend* backend = kit::ActiveBackend();
  return static_cast<double>(backend ? backend->SpinBeforeDeadlineMicroseconds()
                                     : kit::Backend::kDefaultSpinUs);
}

}  // namespace

int64_t kit::ReadClock() {
  if (kit::Backend* backend = kit::ActiveBackend()) return backend->NowMicroseconds();
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::microseconds>(now).count();
}

void kit::ResetMillisecondTick() {
  TickOriginUs().reset();
}

int64_t GetMicrosecondCount(int) {
  const int64_t now = kit::ReadClock();
  kit::ClockRead(now);
  return now;
}

int WaitMilliseconds(int ms) {
  const kit::WaitOutsideFrameWork wait;
  const int64_t deadline = GetMicrosecondCount(0) + int64_t{std::max(ms, 0)} * 1000;
  for (int64_t now = GetMicrosecondCount(0); now < deadline; now = GetMicrosecondCount(0)) {
    Sleep(std::min(deadline - now, kWaitSliceUs));
    if (PumpWindowMessages() == -1) return -1;
  }
  return 0;
}

uint32_t GetMillisecondTick() {
  const int64_t now = GetMicrosecondCount(0);
  auto& origin = TickOriginUs();
  if (!origin) origin = now;
  // The tick wraps like any 32-bit millisecond count.
  return static_cast<uint32_t>((now - *origin) / 1000) + kFirstTickMs;
}

void SleepMilliseconds(int ms) {
  const kit::WaitOutsideFrameWork wait;
  Sleep(int64_t{std::max(ms, 0)} * 1000);
}

void WaitForFrameDeadline(int64_t startUs, double periodUs) {
  kit::FrameDeadlineWaitStarts(startUs);
  const double spinUs = SpinBeforeDeadlineUs();
  for (;;) {
    const double elapsed = static_cast<double>(GetMicrosecondCount(0) - startUs);
    if (elapsed >= periodUs) break;
    const double remaining = periodUs - elapsed;
    if (remaining > spinUs) Sleep(static_cast<int64_t>(remaining - spinUs));
  }
  kit::FrameDeadlineWaitEnds();
}

int GetLocalDateTime(LocalDateTime* out) {
  if (out == nullptr) return -1;
  if (kit::Backend* backend = kit::ActiveBackend()) {
    *out = backend->LocalTime();
    return 0;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return -1;
  *out = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
  return 0;
}
