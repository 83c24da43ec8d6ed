/*
 * Ends the whole test process with status 1 and a FAILED line if the guarded scope outlives its
 * limit; the destructor sets finished_ under the lock, wakes the waiting thread and joins it.
 */
#include "platform/watchdog.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace testsupport {

Watchdog::Watchdog(std::string what, int seconds) {
  thread_ = std::thread([this, what = std::move(what), seconds] {
    std::unique_lock lock(mutex_);
    // The predicate still sees a finish that was set before this wait began.
    if (done_.wait_for(lock, std::chrono::seconds(seconds), [this] { return finished_; })) return;
    std::fprintf(stderr, "FAILED: %s did not return within %d s\n", what.c_str(), seconds);
    std::fflush(stdout);
    std::fflush(stderr);
    // _Exit skips destructors, so nothing waits on the stuck scope.
    std::_Exit(1);
  });
}

Watchdog::~Watchdog() {
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
  }
  done_.notify_all();
  thread_.join();
}

}  // namespace testsupport
