// The heavy battle frame drawn on several threads gives, pixel for pixel,
// what one thread gives, in the frame and the frames after it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battle_scene/heavy_battle_frame.h"
#include "platform/files.h"
#include "platform/kit.h"
#include "platform/render/image.h"
#include "support/render_threads.h"
#include "support/standin_data.h"

namespace {

using testsupport::FirstDifference;
using testsupport::FramePixels;
using testsupport::KeptThreadCount;
using testsupport::kThreadCounts;

// The battle frame with the most drawing in it, and the frames after it as
// its animations move on.
class HeavyFrameThreads : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = testsupport::FreshWorkDir("heavy-frame");
    testsupport::LinkStandinResource(dir_);
    previousDir_ = kit::StartDirectory();
    testsupport::StartHeavyFrameKit(dir_);
  }
  static void TearDownTestSuite() {
    ShutdownKit();
    kit::RemoveAllImages();
    kit::SetStartDirectory(previousDir_);
    std::filesystem::remove_all(dir_);
  }

  static inline std::string dir_, previousDir_;
  KeptThreadCount kept_;
};

TEST_F(HeavyFrameThreads, EveryPixelIsWhatOneThreadGives) {
  constexpr int kFrames = 3;
  auto frames = [](int threads) {
    kit::UseRenderThreads(threads);
    testsupport::SetUpHeavyFrame(testsupport::kFrameAll);
    std::vector<FramePixels> drawn;
    for (int f = 0; f < kFrames; ++f) {
      testsupport::DrawHeavyFrame();
      drawn.push_back(kit::BackBuffer().pixels);
    }
    return drawn;
  };
  const std::vector<FramePixels> one = frames(1);
  for (int threads : kThreadCounts) {
    const std::vector<FramePixels> many = frames(threads);
    for (int f = 0; f < kFrames; ++f)
      EXPECT_EQ(FirstDifference(one[f], many[f]), "") << threads << " threads, frame " << f;
  }
}

}  // namespace
