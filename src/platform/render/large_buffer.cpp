#include "platform/render/large_buffer.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace kit {

namespace {

constexpr size_t kHugePage = size_t{2} << 20;

// The address sanitizer watches only what the heap hands out.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMapLargeBuffers = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMapLargeBuffers = false;
#else
constexpr bool kMapLargeBuffers = true;
#endif
#else
constexpr bool kMapLargeBuffers = true;
#endif

bool IsMapped(size_t bytes) {
  return kMapLargeBuffers && bytes >= kHugePage;
}

size_t MappedSize(size_t bytes) {
  return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

}  // namespace

// Mapped with a huge page's worth to spare, then trimmed to a huge-page
// boundary at both ends, so that every page of it can be a huge one.
void* AllocateLargeBuffer(size_t bytes) {
  if (!IsMapped(bytes)) return ::operator new(bytes);
  const size_t size = MappedSize(bytes);
  void* mapped =
      mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
  const uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
  if (aligned > start) munmap(mapped, aligned - start);
  const uintptr_t end = start + size + kHugePage;
  if (end > aligned + size) munmap(reinterpret_cast<void*>(aligned + size), end - aligned - size);
  void* buffer = reinterpret_cast<void*>(aligned);
  madvise(buffer, size, MADV_HUGEPAGE);
  return buffer;
}

void FreeLargeBuffer(void* buffer, size_t bytes) {
  if (!IsMapped(bytes)) {
    ::operator delete(buffer);
    return;
  }
  munmap(buffer, MappedSize(bytes));
}

}  // namespace kit
