// A test fixture that runs the kit on the headless backend in a fresh,
// empty start directory, and shuts it down and removes the directory after.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless.h"

namespace testsupport {

class HeadlessKit : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The options the kit starts with; override to change the date or to
  // watch the pumping. By default the window stays open while windowOpen is.
  virtual kit::headless::Options KitOptions();

  // The start directory of this test.
  const std::string& Dir() const { return dir_; }
  // Writes a file under the start directory (host path, '/' separated),
  // creating its folders.
  void WriteFile(const std::string& relativePath, const std::string& bytes) const;
  // The bytes of a file under the start directory; empty when missing.
  std::string ReadFile(const std::string& relativePath) const;
  // Everything the kit has logged into AppLog.txt during this test.
  std::string ReadLog() const { return ReadFile("AppLog.txt"); }

  bool windowOpen = true;

 private:
  std::string dir_;
  std::string previousStartDir_;
};

}  // namespace testsupport
