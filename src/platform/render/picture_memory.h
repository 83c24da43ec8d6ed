// Memory for pictures and the renderer's sample copies. Fresh memory comes
// from the system a page at a time, and on some machines (virtual ones above
// all) every page costs tens of microseconds: a 1 MB sample copy made during
// a frame would cost that frame 5 to 10 ms, a battle set's first load 17,000
// faults. This memory is therefore taken from the system in large regions,
// offered huge pages (a fault per 2 MB where the system allows them), and
// kept: what a picture frees serves the next one, so later loads and frames
// meet memory that is already there. Any thread may allocate and free.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace kit {

// Throws std::bad_alloc when the system has no more to give.
void* AllocatePictureMemory(size_t bytes);
void FreePictureMemory(void* memory, size_t bytes);

// Takes this much more memory from the system and faults it in on a thread
// of its own, which then hands it to the pictures: the first battle set, the
// first scaled draws of its pictures, find it ready. Once per run; the
// caller goes on meanwhile.
void WarmPictureMemoryAhead(size_t bytes);
// Waits for the warm-up, when one was started.
void WaitForPictureMemoryWarmup();
// Ends the warm-up where it is, when one runs: a run that ends early does
// not wait for memory it will not use.
void StopPictureMemoryWarmup();

// The region's bytes taken from the system, and those of them now free.
size_t PictureMemoryMapped();
size_t PictureMemoryFree();

// For std::vector. Elements made without a value are left unset, not
// zeroed: pixels are written (decoded, copied, drawn) before anything reads
// them, and clearing megabytes only to write them over costs a load dearly.
template <class T>
struct PictureAllocator {
  using value_type = T;

  PictureAllocator() = default;
  template <class U>
  PictureAllocator(const PictureAllocator<U>&) {}

  T* allocate(size_t count) { return static_cast<T*>(AllocatePictureMemory(count * sizeof(T))); }
  void deallocate(T* memory, size_t count) { FreePictureMemory(memory, count * sizeof(T)); }

  template <class U>
  void construct(U* at) {
    ::new (static_cast<void*>(at)) U;
  }
  template <class U, class... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }

  template <class U>
  bool operator==(const PictureAllocator<U>&) const {
    return true;
  }
};

using PictureBuffer = std::vector<uint32_t, PictureAllocator<uint32_t>>;

// Pixels compare by their values, whatever memory holds them.
inline bool operator==(const PictureBuffer& a, const std::vector<uint32_t>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace kit
