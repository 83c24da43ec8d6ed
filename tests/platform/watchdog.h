// Ends the test program, failing, when what it guards has not returned in
// time: a test of something that must never hang would otherwise stall the
// whole suite instead of failing. The time is far beyond what the guarded
// work needs on any machine; it says nothing about speed.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class Watchdog {
 public:
  explicit Watchdog(std::string what, int seconds = 120);
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  std::thread thread_;
};

}  // namespace testsupport
