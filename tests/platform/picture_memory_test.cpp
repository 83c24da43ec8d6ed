// Pictures and sample copies live in memory the kit keeps: what is written
// stays as a buffer grows, memory freed serves the next request before more
// is taken from the system, and blocks handed to several threads at once
// never overlap (the sanitizer builds check the heap side).
#include "platform/render/picture_memory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

constexpr size_t kMiB = size_t{1} << 20;

uint32_t Pattern(size_t i, uint32_t seed) {
  return static_cast<uint32_t>(i * 2654435761u) ^ seed;
}

TEST(PictureMemory, KeepsWhatIsWrittenAsABufferGrows) {
  // Either side of a huge page, and more than the region grows by at once.
  for (size_t bytes : {size_t{4}, 2 * kMiB - 4, 2 * kMiB, 5 * kMiB + 12, 40 * kMiB}) {
    kit::PictureBuffer buffer(bytes / 4);
    for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = Pattern(i, 0);
    buffer.resize(buffer.size() + 3 * kMiB / 4, 7);
    for (size_t i = 0; i < bytes / 4; ++i) {
      ASSERT_EQ(buffer[i], Pattern(i, 0)) << bytes << " bytes, at " << i;
    }
    EXPECT_EQ(buffer.back(), 7u);
  }
}

// Halves larger than all the memory free before can only come from the
// whole just freed; freed again, they must merge for the whole to fit once
// more. Nothing is written, so no page of it is faulted in.
TEST(PictureMemory, ServesWhatWasFreedBeforeTakingMore) {
  kit::WaitForPictureMemoryWarmup();
  const size_t half = kit::PictureMemoryFree() + 8 * kMiB;
  kit::FreePictureMemory(kit::AllocatePictureMemory(2 * half), 2 * half);
  const size_t mapped = kit::PictureMemoryMapped();
  for (int round = 0; round < 3; ++round) {
    void* first = kit::AllocatePictureMemory(half);
    void* second = kit::AllocatePictureMemory(half);
    kit::FreePictureMemory(first, half);
    kit::FreePictureMemory(second, half);
    kit::FreePictureMemory(kit::AllocatePictureMemory(2 * half), 2 * half);
  }
  EXPECT_EQ(kit::PictureMemoryMapped(), mapped);
}

// Whether every page of the block is in memory.
bool Resident(void* block, size_t bytes) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<uintptr_t>(block) / page * page;
  const size_t pages = (reinterpret_cast<uintptr_t>(block) + bytes - start + page - 1) / page;
  std::vector<unsigned char> in(pages);
  if (mincore(reinterpret_cast<void*>(start), pages * page, in.data()) != 0) return false;
  for (unsigned char flags : in)
    if ((flags & 1) == 0) return false;
  return true;
}

// Memory taken before the warm-up starts, as the back buffer's is, is in
// memory once the warm-up has ended, though nothing wrote to it. Run in a
// process of its own: a process warms up once.
TEST(PictureMemory, WarmUpFaultsInWhatWasTakenBefore) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        constexpr size_t kBytes = 6 * kMiB;
        void* block = kit::AllocatePictureMemory(kBytes);
        if (kit::PictureMemoryMapped() == 0) std::exit(0);  // the sanitizer's heap instead
        const bool before = Resident(block, kBytes);
        kit::WarmPictureMemoryAhead(4 * kMiB);
        kit::WaitForPictureMemoryWarmup();
        std::exit(!before && Resident(block, kBytes) ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// Each thread fills its blocks with its own pattern and finds them whole
// before it frees them.
TEST(PictureMemory, BlocksOfSeveralThreadsNeverOverlap) {
  constexpr int kThreads = 4;
  std::vector<int> damaged(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &damaged] {
      const uint32_t seed = 0x1000u * (t + 1);
      for (int round = 0; round < 200; ++round) {
        std::vector<kit::PictureBuffer> blocks;
        for (size_t words : {size_t{16}, size_t{1000}, size_t{64 * 1024}, size_t{3}}) {
          blocks.emplace_back(words + round);
          for (size_t i = 0; i < blocks.back().size(); ++i) blocks.back()[i] = Pattern(i, seed);
        }
        for (const kit::PictureBuffer& block : blocks) {
          for (size_t i = 0; i < block.size(); ++i) damaged[t] += block[i] != Pattern(i, seed);
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(damaged, std::vector<int>(kThreads, 0));
}

}  // namespace
