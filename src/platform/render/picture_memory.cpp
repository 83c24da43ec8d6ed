#include "platform/render/picture_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace kit {

namespace {

constexpr size_t kHugePage = size_t{2} << 20;
// What the region grows by at least: a battle set's pictures take a few
// steps, a sample copy made during a frame none once the sets are loaded.
constexpr size_t kRegionStep = size_t{32} << 20;
// Every block starts on a cache line, which wide vector loads like.
constexpr size_t kAlignment = 64;

// The address sanitizer watches only what the heap hands out.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUseRegion = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUseRegion = false;
#else
constexpr bool kUseRegion = true;
#endif
#else
constexpr bool kUseRegion = true;
#endif

size_t RoundUp(size_t bytes, size_t step) {
  return (bytes + step - 1) / step * step;
}

// Mapped with a huge page's worth to spare, then trimmed to a huge-page
// boundary at both ends, so that every page of it can be a huge one; null
// when the system refuses. `size` is a whole number of huge pages.
char* MapHugePages(size_t size) {
  void* mapped =
      mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
  const uintptr_t aligned = RoundUp(start, kHugePage);
  if (aligned > start) munmap(mapped, aligned - start);
  const uintptr_t end = start + size + kHugePage;
  if (end > aligned + size) munmap(reinterpret_cast<void*>(aligned + size), end - aligned - size);
  char* memory = reinterpret_cast<char*>(aligned);
  madvise(memory, size, MADV_HUGEPAGE);
  return memory;
}

// Free blocks by address (to merge a freed block with its neighbours) and
// by size (to give each request the smallest block that holds it). Mapped
// memory is never given back, so blocks of neighbouring mappings may merge.
class Region {
 public:
  void* Allocate(size_t bytes) {
    std::lock_guard lock(mutex_);
    auto fit = bySize_.lower_bound({bytes, nullptr});
    if (fit == bySize_.end()) {
      Grow(bytes);
      fit = bySize_.lower_bound({bytes, nullptr});
    }
    const auto [size, at] = *fit;
    Unlist(at, size);
    if (size > bytes) List(at + bytes, size - bytes);
    free_ -= bytes;
    return at;
  }

  void Free(char* at, size_t bytes) {
    std::lock_guard lock(mutex_);
    free_ += bytes;
    Merge(at, bytes);
  }

  void Add(char* at, size_t bytes) {
    std::lock_guard lock(mutex_);
    mapped_ += bytes;
    free_ += bytes;
    Merge(at, bytes);
  }

  size_t Mapped() {
    std::lock_guard lock(mutex_);
    return mapped_;
  }

  size_t FreeBytes() {
    std::lock_guard lock(mutex_);
    return free_;
  }

  // The mappings taken on demand so far, which only a later warm-up can
  // fault in ahead of use.
  std::vector<std::pair<char*, size_t>> Grown() {
    std::lock_guard lock(mutex_);
    return grown_;
  }

 private:
  // A request larger than a step gets a mapping of its own size.
  void Grow(size_t bytes) {
    size_t size = std::max(kRegionStep, RoundUp(bytes, kHugePage));
    char* memory = MapHugePages(size);
    if (memory == nullptr && size > RoundUp(bytes, kHugePage)) {
      size = RoundUp(bytes, kHugePage);
      memory = MapHugePages(size);
    }
    if (memory == nullptr) throw std::bad_alloc();
    grown_.emplace_back(memory, size);
    mapped_ += size;
    free_ += size;
    Merge(memory, size);
  }

  void Merge(char* at, size_t bytes) {
    auto after = byAddress_.find(at + bytes);
    if (after != byAddress_.end()) {
      bytes += after->second;
      Unlist(after->first, after->second);
    }
    auto before = byAddress_.lower_bound(at);
    if (before != byAddress_.begin() && (--before)->first + before->second == at) {
      at = before->first;
      bytes += before->second;
      Unlist(before->first, before->second);
    }
    List(at, bytes);
  }

  void List(char* at, size_t bytes) {
    byAddress_.emplace(at, bytes);
    bySize_.emplace(bytes, at);
  }

  void Unlist(char* at, size_t bytes) {
    byAddress_.erase(at);
    bySize_.erase({bytes, at});
  }

  std::mutex mutex_;
  std::map<char*, size_t> byAddress_;
  std::set<std::pair<size_t, char*>> bySize_;
  std::vector<std::pair<char*, size_t>> grown_;
  size_t mapped_ = 0;
  size_t free_ = 0;
};

// Never destroyed: pictures held in statics are freed after any static
// would be.
Region& TheRegion() {
  static Region& region = *new Region;
  return region;
}

// Joined at the latest when the program ends, however it ends its run.
struct Warmup {
  std::thread thread;
  std::atomic<bool> stop{false};
  ~Warmup() { Stop(); }
  void Wait() {
    if (thread.joinable()) thread.join();
  }
  void Stop() {
    stop.store(true, std::memory_order_relaxed);
    Wait();
  }
};

Warmup& Warmer() {
  static Warmup warmup;
  return warmup;
}

// One write per page is enough for the system to give the page; nothing
// else sees the memory until it is handed over. Each huge page goes to the
// pictures as soon as it is in, and what a stop leaves goes as it is.
void FaultInAndHandOver(char* memory, size_t size, const std::atomic<bool>& stop) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  size_t done = 0;
  for (; done < size && !stop.load(std::memory_order_relaxed); done += kHugePage) {
    for (size_t at = 0; at < kHugePage; at += page)
      static_cast<volatile char*>(memory + done)[at] = 0;
    TheRegion().Add(memory + done, kHugePage);
  }
  if (done < size) TheRegion().Add(memory + done, size - done);
}

// The memory taken before the warm-up started (the back buffer's, the
// first pictures') is faulted in too: otherwise the first battle set meets
// its untouched pages, which a virtual machine may back only when first
// written. Pages already in use are left as they are, so this never writes.
void FaultInGrown(const std::atomic<bool>& stop) {
#ifdef MADV_POPULATE_WRITE
  for (const auto& [memory, size] : TheRegion().Grown()) {
    for (size_t done = 0; done < size && !stop.load(std::memory_order_relaxed); done += kHugePage) {
      if (madvise(memory + done, kHugePage, MADV_POPULATE_WRITE) != 0) return;
    }
  }
#else
  static_cast<void>(stop);
#endif
}

}  // namespace

void* AllocatePictureMemory(size_t bytes) {
  if (!kUseRegion) return ::operator new(bytes);
  return TheRegion().Allocate(RoundUp(std::max<size_t>(bytes, 1), kAlignment));
}

void FreePictureMemory(void* memory, size_t bytes) {
  if (!kUseRegion) {
    ::operator delete(memory);
    return;
  }
  TheRegion().Free(static_cast<char*>(memory), RoundUp(std::max<size_t>(bytes, 1), kAlignment));
}

void WarmPictureMemoryAhead(size_t bytes) {
  if (!kUseRegion) return;
  static std::once_flag once;
  std::call_once(once, [bytes] {
    const size_t size = RoundUp(bytes, kHugePage);
    char* memory = MapHugePages(size);
    if (memory == nullptr) return;
    Warmup& warmup = Warmer();
    // A thread that cannot start (under a limit on the address space)
    // leaves the pages to be faulted in as the pictures need them.
    try {
      warmup.thread = std::thread([memory, size, &warmup] {
        FaultInAndHandOver(memory, size, warmup.stop);
        FaultInGrown(warmup.stop);
      });
    } catch (const std::system_error&) {
      TheRegion().Add(memory, size);
    }
  });
}

void WaitForPictureMemoryWarmup() {
  Warmer().Wait();
}

void StopPictureMemoryWarmup() {
  Warmer().Stop();
}

size_t PictureMemoryMapped() {
  return kUseRegion ? TheRegion().Mapped() : 0;
}

size_t PictureMemoryFree() {
  return kUseRegion ? TheRegion().FreeBytes() : 0;
}

}  // namespace kit
