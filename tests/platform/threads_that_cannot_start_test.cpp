// Threads of the kit that cannot start (no address space left for their
// stacks) leave their work to the game thread, and the program goes on: the
// picture is drawn whole, with one line saying so, and picture memory's
// warm-up is left out.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/files.h"
#include "platform/kit.h"
#include "platform/log.h"
#include "platform/render/draw_queue.h"
#include "platform/render/image.h"
#include "platform/render/picture_memory.h"
#include "support/address_space.h"
#include "support/death_test_dir.h"

namespace {

// Room for the few small blocks a draw and a log line take, far from the
// megabytes of a thread's stack.
constexpr rlim_t kSpareBytes = 256 << 10;

void LimitAddressSpaceToWhatIsMapped() {
  rlim_t pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  const rlim_t bytes = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + kSpareBytes;
  const rlimit limit{bytes, bytes};
  if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(2);
}

// Ends the process with 0 when four threads were asked for, none could
// start, and the rectangle was drawn all the same.
void DrawWithThreadsThatCannotStart(const std::string& dir) {
  kit::SetStartDirectory(dir);
  kit::SetLogEcho(true);
  kit::UseRenderThreads(4);
  ClearDrawTarget();
  LimitAddressSpaceToWhatIsMapped();
  DrawRectangle(0, 0, 640, 480, 0xFF00FF00, 1);
  const kit::Image& screen = kit::BackBuffer();
  bool drawn = true;
  for (uint32_t pixel : screen.pixels) drawn = drawn && pixel == 0xFF00FF00;
  std::_Exit(drawn && kit::RenderThreads() == 1 ? 0 : 1);
}

void WarmPictureMemoryWithoutRoom() {
  LimitAddressSpaceToWhatIsMapped();
  kit::WarmPictureMemoryAhead(size_t{64} << 20);
  kit::WaitForPictureMemoryWarmup();
  std::_Exit(0);
}

class ThreadsThatCannotStart : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::kAddressSpaceCanBeLimited)
      GTEST_SKIP() << "the sanitizers reserve more address space than any limit leaves";
    // A process of its own, started afresh: no thread of this one's tests
    // leaves a stack behind for a new thread to take.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
};

TEST_F(ThreadsThatCannotStart, LeaveTheDrawingToTheGameThread) {
  const testsupport::DeathTestDir dir("render-threads");
  EXPECT_EXIT(DrawWithThreadsThatCannotStart(dir.path()), testing::ExitedWithCode(0),
              "^The picture is drawn on 1 of 4 threads: no more could start \\([^)]+\\)\n$");
}

TEST_F(ThreadsThatCannotStart, LeavePictureMemoryUnwarmed) {
  EXPECT_EXIT(WarmPictureMemoryWithoutRoom(), testing::ExitedWithCode(0), "^$");
}

}  // namespace
