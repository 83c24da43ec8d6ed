/*
 * Runs each test on the headless backend in a new directory from mkdtemp, which becomes the kit's
 * start directory. SetUp clears the back buffer to opaque black and starts the kit with
 * KitOptions; TearDown shuts it down, frees pictures and restores the previous directory before
 * removing this one.
 */
#include "headless_kit.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/files.h"
#include "platform/kit.h"
#include "platform/render/image.h"

namespace testsupport {

void HeadlessKit::SetUp() {
  std::string pattern = (std::filesystem::temp_directory_path() / "korvanth-test-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
  previousStartDir_ = kit::StartDirectory();
  kit::SetStartDirectory(dir_);
  std::fill(kit::BackBuffer().pixels.begin(), kit::BackBuffer().pixels.end(), 0xFF000000u);
  kit::headless::UseHeadlessBackend(KitOptions());
  ASSERT_EQ(StartKit(), 0);
}

void HeadlessKit::TearDown() {
  ShutdownKit();
  kit::RemoveAllImages();
  // Later lines of the log must not land in a removed directory.
  kit::SetStartDirectory(previousStartDir_);
  std::error_code ignored;
  // The error_code form never throws, so a failed removal cannot fail the test.
  std::filesystem::remove_all(dir_, ignored);
}

kit::headless::Options HeadlessKit::KitOptions() {
  kit::headless::Options options;
  // Read at each pump, so a test that sets windowOpen false closes the window at the next one.
  options.onPump = [this] { return windowOpen; };
  return options;
}

void HeadlessKit::WriteFile(const std::string& relativePath, const std::string& bytes) const {
  const std::filesystem::path path = std::filesystem::path(dir_) / relativePath;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string HeadlessKit::ReadFile(const std::string& relativePath) const {
  std::ifstream in(std::filesystem::path(dir_) / relativePath, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace testsupport
