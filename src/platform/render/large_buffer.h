// Memory for the renderer's large scratch copies. Fresh memory comes from
// the system a page at a time, and on some machines (virtual ones above
// all) every page costs microseconds: a 5 MB copy made during a frame would
// cost that frame 15 ms. Buffers of 2 MB and more are therefore mapped on
// their own and offered huge pages, a handful of faults in place of a
// thousand where the system allows it.
#pragma once

#include <cstddef>

namespace kit {

void* AllocateLargeBuffer(size_t bytes);
void FreeLargeBuffer(void* buffer, size_t bytes);

// For std::vector.
template <class T>
struct LargeBufferAllocator {
  using value_type = T;

  LargeBufferAllocator() = default;
  template <class U>
  LargeBufferAllocator(const LargeBufferAllocator<U>&) {}

  T* allocate(size_t count) { return static_cast<T*>(AllocateLargeBuffer(count * sizeof(T))); }
  void deallocate(T* buffer, size_t count) { FreeLargeBuffer(buffer, count * sizeof(T)); }

  template <class U>
  bool operator==(const LargeBufferAllocator<U>&) const {
    return true;
  }
};

}  // namespace kit
