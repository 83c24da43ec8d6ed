#include "platform/render/worker_pool.h"

#include <chrono>
#include <exception>
#include <thread>

#include "platform/log.h"

namespace kit {

namespace {

// How long a roused worker watches for a round: more than a game takes
// from its first draw of a frame to presenting it.
constexpr std::chrono::microseconds kWatch{2000};
// A microsecond or so of waiting between offers of the core to another
// thread.
constexpr int kPausesPerYield = 32;

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

// A thread that cannot start (no memory for its stack under a limit on the
// address space, too many threads) leaves its share to the others.
WorkerPool::WorkerPool(int threads) {
  for (int i = 1; i < threads; ++i) {
    try {
      workers_.emplace_back([this] { Serve(); });
    } catch (const std::exception& failure) {
      LogLine("The picture is drawn on %d of %d threads: no more could start (%s)", Threads(),
              threads, failure.what());
      return;
    }
  }
}

WorkerPool::~WorkerPool() {
  stopping_.store(true, std::memory_order_release);
  Sound(Alarm(round_.fetch_add(1, std::memory_order_release) + 1, false));
  for (std::thread& worker : workers_) worker.join();
}

void WorkerPool::Run(int tasks, Job job, void* context) {
  if (tasks <= 0) return;
  job_ = job;
  context_ = context;
  finished_.store(0, std::memory_order_relaxed);
  const uint32_t round = round_.load(std::memory_order_relaxed) + 1;
  claims_.store(uint64_t{round} << 32 | uint64_t(tasks) << 16, std::memory_order_release);
  round_.store(round, std::memory_order_release);
  Sound(Alarm(round, false));
  Work(round);
  for (int done = finished_.load(std::memory_order_acquire); done < tasks;
       done = finished_.load(std::memory_order_acquire))
    finished_.wait(done, std::memory_order_acquire);
}

void WorkerPool::Wake() {
  Sound(Alarm(round_.load(std::memory_order_relaxed), true));
}

void WorkerPool::Sound(uint32_t alarm) {
  if (alarm_.exchange(alarm, std::memory_order_release) != alarm) alarm_.notify_all();
}

bool WorkerPool::Claim(uint32_t round, int* task, int* tasks) {
  uint64_t claims = claims_.load(std::memory_order_acquire);
  do {
    *task = static_cast<int>(claims & 0xFFFF);
    *tasks = static_cast<int>((claims >> 16) & 0xFFFF);
    if (claims >> 32 != round || *task >= *tasks) return false;
  } while (!claims_.compare_exchange_weak(claims, claims + 1, std::memory_order_acq_rel,
                                          std::memory_order_acquire));
  return true;
}

void WorkerPool::Work(uint32_t round) {
  int task, tasks;
  while (Claim(round, &task, &tasks)) {
    job_(context_, task);
    if (finished_.fetch_add(1, std::memory_order_acq_rel) + 1 == tasks) finished_.notify_one();
  }
}

// Sleeps until the alarm differs from the one last heard, then watches for
// a round after `seen` a while before sleeping again: spinning costs a
// little of a core, waking from sleep costs a busy machine up to a
// millisecond.
uint32_t WorkerPool::AwaitRound(uint32_t seen, uint32_t* heard) {
  for (;;) {
    alarm_.wait(*heard, std::memory_order_acquire);
    *heard = alarm_.load(std::memory_order_acquire);
    const auto giveUp = std::chrono::steady_clock::now() + kWatch;
    do {
      const uint32_t round = round_.load(std::memory_order_acquire);
      if (round != seen) return round;
      // On a busy machine the game thread may be waiting for this core.
      for (int i = 0; i < kPausesPerYield; ++i) Pause();
      std::this_thread::yield();
    } while (std::chrono::steady_clock::now() < giveUp);
  }
}

void WorkerPool::Serve() {
  uint32_t seen = 0, heard = 0;
  for (;;) {
    seen = AwaitRound(seen, &heard);
    if (stopping_.load(std::memory_order_acquire)) return;
    Work(seen);
    // The round's own alarm is heard, so the next sleep waits for a later
    // one.
    heard = Alarm(seen, false);
  }
}

}  // namespace kit
