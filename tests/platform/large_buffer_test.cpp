// The renderer's large copies live in memory of their own: what is written
// stays, growing across the 2 MB line keeps the contents, and every size on
// either side of it is handed back without harm (the sanitizer build checks
// the heap side).
#include "platform/render/large_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Buffer = std::vector<uint32_t, kit::LargeBufferAllocator<uint32_t>>;

TEST(LargeBuffer, KeepsWhatIsWrittenOnEitherSideOfTheHugePageLine) {
  constexpr size_t kMiB = 1 << 20;
  for (size_t bytes : {size_t{4}, 2 * kMiB - 4, 2 * kMiB, 5 * kMiB + 12}) {
    Buffer buffer(bytes / 4);
    for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<uint32_t>(i * 2654435761u);
    buffer.resize(buffer.size() + 3 * kMiB / 4, 7);
    for (size_t i = 0; i < bytes / 4; ++i) {
      ASSERT_EQ(buffer[i], static_cast<uint32_t>(i * 2654435761u)) << bytes << " bytes, at " << i;
    }
    EXPECT_EQ(buffer.back(), 7u);
  }
}

}  // namespace
