// A few threads that share out numbered tasks with the thread that hands
// them over, and sleep while there are none.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace kit {

class WorkerPool {
 public:
  using Job = void (*)(void* context, int task);

  // `threads` counts the caller too: threads - 1 workers are started, or
  // as many as the system lets start (logged when fewer), down to none,
  // when the caller does every task.
  explicit WorkerPool(int threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Runs job(context, task) for every task 0 .. tasks - 1 (at most
  // kMaxTasks), each once on some thread, the caller's among them, and
  // returns when all are done. Called from one thread at a time.
  void Run(int tasks, Job job, void* context);
  static constexpr int kMaxTasks = 0xFFFF;

  // Rouses the sleeping workers ahead of a Run soon to come, so that it
  // need not wait for them to wake; they watch for it a little while, then
  // sleep again.
  void Wake();

  // The threads that take tasks, the caller's among them.
  int Threads() const { return static_cast<int>(workers_.size()) + 1; }

 private:
  bool Claim(uint32_t round, int* task, int* tasks);
  void Work(uint32_t round);
  // The alarm for a round that has started, or with `coming`, for the
  // round after it.
  static uint32_t Alarm(uint32_t round, bool coming) { return round * 2 + (coming ? 1 : 0); }
  void Sound(uint32_t alarm);
  uint32_t AwaitRound(uint32_t seen, uint32_t* heard);
  void Serve();

  // The round in its top half, the round's task count and the next task
  // to claim in 16 bits each: a worker that wakes after its round has
  // ended claims nothing from the next.
  std::atomic<uint64_t> claims_{0};
  // The round, which workers watch while they are awake.
  std::atomic<uint32_t> round_{0};
  // Workers sleep on it until Wake, a round or a stop changes it.
  std::atomic<uint32_t> alarm_{0};
  std::atomic<int> finished_{0};
  std::atomic<bool> stopping_{false};
  Job job_ = nullptr;
  void* context_ = nullptr;
  std::vector<std::thread> workers_;
};

}  // namespace kit
