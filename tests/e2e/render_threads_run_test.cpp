// A battle of four CPU fighters replayed by korvanth-headless with 1, 2, 3
// and 4 render threads: the same trace, and screenshots the same to the
// pixel, whatever the number of threads drawing the frames. And the render
// settings the environment gives, as the kit reads them once a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "headless_tool.h"
#include "platform/render/kernels.h"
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
  void Unset() const { unsetenv(name_); }
  const char* Name() const { return name_; }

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

// A value the kit does not take is named in one line of the log with what
// is used in its place, however often the setting is read; a value it takes
// says nothing.
TEST(RenderSettingsRun, AValueNotTakenIsLoggedOnceWithWhatIsUsedInstead) {
  const fs::path work = testsupport::FreshWorkDir("render-settings");
  const ScopedEnvironment threads("KORVANTH_RENDER_THREADS");
  const ScopedEnvironment kernels("KORVANTH_RENDER_KERNELS");
  const std::string cores =
      std::to_string(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)) + " threads";
  const std::string best =
      std::string("the ") + kit::SimdLevelName(kit::BestSimdLevel()) + " kernels";
  struct Case {
    const ScopedEnvironment& variable;
    std::string value;
    std::string used;  // empty for a value taken
  };
  std::vector<Case> cases = {
      {threads, "0", cores},      {threads, "17", cores},   {threads, "4abc", cores},
      {threads, "\uff14", cores}, {threads, "", cores},     {threads, "1", ""},
      {threads, "16", ""},        {kernels, "bogus", best}, {kernels, "AVX2", best},
      {kernels, "", best},        {kernels, "scalar", ""},
  };
  for (kit::SimdLevel level :
       {kit::SimdLevel::kSse2, kit::SimdLevel::kAvx2, kit::SimdLevel::kAvx512})
    cases.push_back({kernels, kit::SimdLevelName(level), kit::KernelsFor(level) ? "" : best});
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(std::string(c.variable.Name()) + "=" + c.value);
    const fs::path game = work / std::to_string(i);
    fs::create_directories(game);
    threads.Unset();
    kernels.Unset();
    c.variable.Set(c.value);
    ASSERT_EQ(RunHeadless("--dir '" + game.string() + "' --frames 2"), 0);
    std::istringstream log(ReadText(game / "AppLog.txt"));
    std::vector<std::string> named;
    for (std::string line; std::getline(log, line);)
      if (line.find("KORVANTH_RENDER_") != std::string::npos) named.push_back(line);
    EXPECT_EQ(named.size(), c.used.empty() ? 0u : 1u);
    if (named.size() != 1) continue;
    EXPECT_NE(named[0].find(std::string(c.variable.Name()) + "=\"" + c.value + "\""),
              std::string::npos)
        << named[0];
    EXPECT_NE(named[0].find(c.used + " draw instead"), std::string::npos) << named[0];
  }
  fs::remove_all(work);
}

}  // namespace
