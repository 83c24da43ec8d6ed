/*
 * Gives each test its own temporary start directory, named from the process id, suite and test,
 * and resets the game's state before installing a headless backend. TearDown shuts the kit down
 * only when StartKitForTest got that far, then restores the previous start directory. The digit
 * helpers colour each digit picture distinctly, so DigitAt can read back from the back buffer
 * which digit was drawn where.
 */
#include "game_fixture.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "core/digits.h"
#include "core/input.h"
#include "core/loop_state.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "core/story_state.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"

void GameFixture::SetUp() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  dir_ =
      std::filesystem::temp_directory_path() / ("korvanth-game-" + std::to_string(getpid()) + "-" +
                                                test->test_suite_name() + "-" + test->name());
  // Clears leftovers of an earlier run with the same id and test name.
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  ResetLoopState();
  ResetSelectionState();
  ResetStoryState();
  ResetInputState();
  ResetSettingsState();
  ResetDigitStrips();
  // By default the window never closes.
  onPump_ = [] { return true; };
  UseFreshBackend();
  previousStartDir_ = kit::StartDirectory();
  kit::SetStartDirectory(dir_.string());
}

void GameFixture::UseFreshBackend() {
  kit::headless::Options options;
  // Calls through this, so a test may replace onPump_ after the backend is made.
  options.onPump = [this] { return onPump_(); };
  kit::headless::UseHeadlessBackend(options);
}

void GameFixture::TearDown() {
  if (kitStarted_) {
    DeleteAllImages(0);
    DeleteAllSounds(0);
    ShutdownKit();
  }
  // Later log lines must not land in a removed directory.
  kit::SetStartDirectory(previousStartDir_);
  std::filesystem::remove_all(dir_);
}

void GameFixture::StartKitForTest() {
  // A failed assert returns here, leaving kitStarted_ false so TearDown skips the shutdown.
  ASSERT_EQ(StartKit(), 0);
  kitStarted_ = true;
  SetDrawTarget(DRAW_TARGET_BACK_BUFFER);
}

void GameFixture::WriteFile(const std::string& relative, const std::vector<uint8_t>& bytes) const {
  const std::filesystem::path path = dir_ / relative;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> GameFixture::ReadFile(const std::string& relative) const {
  std::ifstream in(dir_ / relative, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool GameFixture::FileExists(const std::string& relative) const {
  return std::filesystem::exists(dir_ / relative);
}

uint32_t GameFixture::DigitColour(int digit) {
  // Distinct for each digit 0 to 9: digit 3 gives 80, 40, 180, the first channel rising by 20 and
  // the last falling by 20 per digit.
  return PackScreenColor(20 + 20 * digit, 40, 240 - 20 * digit);
}

void GameFixture::InstallDigitStrips() {
  SetBlendMode(BLEND_NONE, 255);
  for (int d = 0; d < 10; ++d) {
    g_DigitImages[d] = CreateBlankImage(11, 16);
    g_SmallDigitImages[d] = CreateBlankImage(10, 13);
    for (const int32_t handle : {g_DigitImages[d], g_SmallDigitImages[d]}) {
      SetDrawTarget(handle);
      DrawRectangle(0, 0, 11, 16, DigitColour(d), 1);
    }
  }
  SetDrawTarget(DRAW_TARGET_BACK_BUFFER);
}

uint32_t GameFixture::BackBufferPixel(int x, int y) {
  return kit::headless::BackBufferPixels()[static_cast<size_t>(y) * KIT_SCREEN_WIDTH + x];
}

int GameFixture::DigitAt(int x, int y) {
  const uint32_t pixel = BackBufferPixel(x, y);
  for (int d = 0; d < 10; ++d) {
    // Only the low 24 bits count, so the top byte of either colour is ignored.
    if ((pixel & 0xFFFFFF) == (DigitColour(d) & 0xFFFFFF)) return d;
  }
  return -1;
}

std::vector<uint8_t> LittleEndianValues(const std::vector<int32_t>& values) {
  std::vector<uint8_t> bytes;
  for (const int32_t value : values) {
    const uint32_t bits = static_cast<uint32_t>(value);
    // Low byte first: -2 gives FE FF FF FF.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(bits >> (8 * i)));
  }
  return bytes;
}
