/*
 * Runs queued jobs one at a time on a single thread that starts when first needed. Callers and the
 * thread share one Worker under its mutex, and its condition variable wakes the thread for a new
 * job or a stop and wakes waiters when a job ends or the hold changes. StopSynthWorker sets
 * stopping, lets the thread run what is still queued, joins it and clears the flag, so a later job
 * starts a fresh thread. Long jobs poll SynthWorkerGoesOn to end early.
 */
#include "platform/audio/synth_worker.h"

#include <pthread.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace kit {

namespace {

struct Worker {
  std::mutex mutex;  // guards everything below
  std::condition_variable changed;
  std::deque<std::function<void()>> jobs;
  std::thread thread;
  bool busy = false;  // a job runs
  bool stopping = false;
  // Set by a test: the next SynthWorkerGoesOn waits while it is true.
  bool held = false;
  // True while the thread waits in SynthWorkerGoesOn for held to clear.
  bool waitingHeld = false;
};

// Never destroyed: a program that ends without stopping the kit leaves the
// worker waiting for a job, and it must not meet a destroyed queue.
Worker& TheWorker() {
  static Worker* worker = new Worker;
  return *worker;
}

void Work() {
  pthread_setname_np(pthread_self(), kSynthWorkerName);
  Worker& worker = TheWorker();
  std::unique_lock lock(worker.mutex);
  for (;;) {
    worker.changed.wait(lock, [&] { return !worker.jobs.empty() || worker.stopping; });
    // Jobs are empty here only once stopping is set; jobs still queued run even during a stop, so
    // queued drops still free their data.
    if (worker.jobs.empty()) return;
    std::function<void()> job = std::move(worker.jobs.front());
    worker.jobs.pop_front();
    worker.busy = true;
    // The lock is let go while the job runs, so others can queue work and the job's own
    // SynthWorkerGoesOn calls can take it.
    lock.unlock();
    job();
    // The job, and whatever it captured, is destroyed before busy clears, so WaitForSynthWorker
    // returns only after that is freed.
    job = nullptr;
    lock.lock();
    worker.busy = false;
    worker.changed.notify_all();
  }
}

// Called with the mutex held.
bool StartLocked(Worker& worker) {
  if (worker.thread.joinable()) return true;
  try {
    worker.thread = std::thread(Work);
  } catch (const std::system_error&) {
    // No thread is left, so the next start or queued job tries again.
    return false;
  }
  return true;
}

}  // namespace

void StartSynthWorker() {
  Worker& worker = TheWorker();
  std::lock_guard lock(worker.mutex);
  StartLocked(worker);
}

void StopSynthWorker() {
  Worker& worker = TheWorker();
  {
    std::lock_guard lock(worker.mutex);
    if (!worker.thread.joinable()) return;
    worker.stopping = true;
    worker.changed.notify_all();
  }
  // Joined outside the lock, since the thread needs the mutex to finish its queue.
  worker.thread.join();
  std::lock_guard lock(worker.mutex);
  worker.thread = std::thread();
  worker.stopping = false;
}

bool RunOnSynthWorker(std::function<void()> job) {
  Worker& worker = TheWorker();
  std::lock_guard lock(worker.mutex);
  if (!StartLocked(worker)) return false;
  worker.jobs.push_back(std::move(job));
  worker.changed.notify_all();
  return true;
}

void DropOnSynthWorker(std::shared_ptr<const void> held) {
  Worker& worker = TheWorker();
  std::lock_guard lock(worker.mutex);
  // A stopped worker takes no job: it might never run.
  if (!worker.thread.joinable() || worker.stopping) return;
  // The job holds the pointer until the worker destroys it after running it.
  worker.jobs.emplace_back([held = std::move(held)] {});
  worker.changed.notify_all();
}

bool SynthWorkerGoesOn() {
  Worker& worker = TheWorker();
  std::unique_lock lock(worker.mutex);
  // The wait also ends when a stop begins, so a held worker never blocks StopSynthWorker's join.
  if (worker.held && !worker.stopping) {
    worker.waitingHeld = true;
    worker.changed.notify_all();
    worker.changed.wait(lock, [&] { return !worker.held || worker.stopping; });
    worker.waitingHeld = false;
  }
  return !worker.stopping;
}

bool SynthWorkerStopping() {
  Worker& worker = TheWorker();
  std::lock_guard lock(worker.mutex);
  return worker.stopping;
}

void WaitForSynthWorker() {
  Worker& worker = TheWorker();
  std::unique_lock lock(worker.mutex);
  worker.changed.wait(lock, [&] { return worker.jobs.empty() && !worker.busy; });
}

void HoldSynthWorker(bool held) {
  Worker& worker = TheWorker();
  std::lock_guard lock(worker.mutex);
  worker.held = held;
  worker.changed.notify_all();
}

void WaitUntilSynthWorkerHeld() {
  Worker& worker = TheWorker();
  std::unique_lock lock(worker.mutex);
  worker.changed.wait(lock, [&] { return worker.waitingHeld; });
}

}  // namespace kit
