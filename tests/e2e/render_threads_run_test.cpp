// A battle of four CPU fighters replayed by korvanth-headless with 1, 2, 3
// and 4 render threads: the same trace, and screenshots the same to the
// pixel, whatever the number of threads drawing the frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "headless_tool.h"
#include "support/screenshots.h"
#include "support/standin_data.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 900;
constexpr int kShotEvery = 100;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sets an environment variable for the programs this test starts, and puts
// back what it held.
class ScopedEnvironment {
 public:
  explicit ScopedEnvironment(const char* name) : name_(name) {
    if (const char* value = std::getenv(name)) previous_ = value;
  }
  ~ScopedEnvironment() {
    if (previous_)
      setenv(name_, previous_->c_str(), 1);
    else
      unsetenv(name_);
  }
  void Set(const std::string& value) const { setenv(name_, value.c_str(), 1); }

 private:
  const char* name_;
  std::optional<std::string> previous_;
};

TEST(RenderThreadsRun, ABattleReplaysToTheSamePixelsOnAnyThreadCount) {
  const fs::path work = testsupport::FreshWorkDir("render-threads");
  const ScopedEnvironment threads("KORVANTH_RENDER_THREADS");
  auto run = [&](int count) {
    const fs::path dir = work / std::to_string(count);
    fs::create_directories(dir / "game");
    testsupport::LinkStandinResource((dir / "game").string());
    std::string arguments = "--dir '" + (dir / "game").string() + "' --frames " +
                            std::to_string(kFrames) +
                            " --battle \"players=4 chars=0,1,2,3 costumes=0,1,2,3 "
                            "cpu=1,1,1,1 arena=0\" --trace '" +
                            (dir / "trace.txt").string() + "'";
    for (int frame = kShotEvery; frame <= kFrames; frame += kShotEvery)
      arguments += ScreenshotAt(frame, dir / (std::to_string(frame) + ".png"));
    threads.Set(std::to_string(count));
    ASSERT_EQ(RunHeadless(arguments), 0) << count << " threads";
  };
  for (int count = 1; count <= 4; ++count) run(count);

  const std::string trace = ReadText(work / "1" / "trace.txt");
  EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), kFrames);
  for (int count = 2; count <= 4; ++count) {
    SCOPED_TRACE(std::to_string(count) + " threads");
    EXPECT_EQ(ReadText(work / std::to_string(count) / "trace.txt"), trace);
    for (int frame = kShotEvery; frame <= kFrames; frame += kShotEvery) {
      const std::string png = std::to_string(frame) + ".png";
      const testsupport::Screenshot one = testsupport::LoadScreenshot(work / "1" / png);
      const testsupport::Screenshot many =
          testsupport::LoadScreenshot(work / std::to_string(count) / png);
      ASSERT_NE(one.image, nullptr);
      ASSERT_NE(many.image, nullptr);
      EXPECT_TRUE(many.image->pixels == one.image->pixels) << "frame " << frame;
    }
  }
  fs::remove_all(work);
}

}  // namespace
