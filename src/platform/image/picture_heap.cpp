#include "platform/image/picture_heap.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace kit {

namespace {

// Large enough for any picture or file a load handles at once.
constexpr int kHeapBufferLimit = 32 << 20;
// More than a battle set and what its load frees.
constexpr int kHeapKept = 256 << 20;
// What a battle set needs beyond the menu set, in blocks the heap serves
// itself (under kHeapBufferLimit, so none is mapped apart and unmapped when
// freed).
constexpr size_t kWarmBlock = 16 << 20;
constexpr int kWarmBlocks = 5;

// Joined at the latest when the program ends, however it ends its run.
struct Warmup {
  std::thread thread;
  ~Warmup() { Finish(); }
  void Finish() {
    if (thread.joinable()) thread.join();
  }
};

Warmup& Warmer() {
  static Warmup warmup;
  return warmup;
}

// One write per page is enough for the system to give the page.
void FaultIn(char* block, size_t size) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  for (size_t at = 0; at < size; at += page) static_cast<volatile char*>(block)[at] = 0;
}

}  // namespace

void KeepFreedPicturesInTheHeap() {
  static std::once_flag once;
  std::call_once(once, [] {
    mallopt(M_MMAP_THRESHOLD, kHeapBufferLimit);
    mallopt(M_TRIM_THRESHOLD, kHeapKept);
  });
}

// The blocks come from the game thread's heap, where its pictures will be
// made; only the faulting, which costs the time, happens on the warmer.
void WarmPictureHeapAhead() {
  static std::once_flag once;
  std::call_once(once, [] {
    KeepFreedPicturesInTheHeap();
    std::vector<char*> blocks;
    for (int i = 0; i < kWarmBlocks; ++i) {
      if (char* block = static_cast<char*>(std::malloc(kWarmBlock))) blocks.push_back(block);
    }
    // A thread that cannot start (under a limit on the address space)
    // leaves the heap to grow as the loads need it.
    try {
      Warmer().thread = std::thread([blocks] {
        for (char* block : blocks) FaultIn(block, kWarmBlock);
        for (char* block : blocks) std::free(block);
      });
    } catch (const std::system_error&) {
      for (char* block : blocks) std::free(block);
    }
  });
}

void FinishPictureHeapWarmup() {
  Warmer().Finish();
}

}  // namespace kit
