// Comparing what several drawing threads give with what one gives, for the
// renderer's thread tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/draw_queue.h"
#include "platform/render/picture_memory.h"

namespace testsupport {

using FramePixels = kit::PictureBuffer;

// Empty when the frames match, else where and how they first differ.
inline std::string FirstDifference(const FramePixels& expected, const FramePixels& seen) {
  for (size_t i = 0; i < expected.size(); ++i) {
    if (expected[i] == seen[i]) continue;
    std::ostringstream out;
    out << "pixel " << i % 640 << "," << i / 640 << ": 0x" << std::hex << seen[i]
        << " where one thread gives 0x" << expected[i];
    return out.str();
  }
  return "";
}

inline constexpr int kThreadCounts[] = {2, 3, 4};

// Puts back the thread count the run started with, for the tests after.
class KeptThreadCount {
 public:
  ~KeptThreadCount() { kit::UseRenderThreads(count_); }

 private:
  const int count_ = kit::RenderThreads();
};

}  // namespace testsupport
