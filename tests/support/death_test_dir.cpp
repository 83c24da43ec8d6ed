/*
 * Shares one work folder between a death test's parent and its rerun child through an environment
 * variable, removed when the parent's object ends.
 */
#include "support/death_test_dir.h"

#include <cstdlib>
#include <filesystem>

#include "support/standin_data.h"

namespace testsupport {

namespace {

constexpr const char* kVariable = "KORVANTH_DEATH_TEST_DIR";

}  // namespace

DeathTestDir::DeathTestDir(const std::string& name) {
  if (const char* inherited = std::getenv(kVariable)) {
    path_ = inherited;
    return;
  }
  path_ = FreshWorkDir(name);
  setenv(kVariable, path_.c_str(), 1);
}

DeathTestDir::~DeathTestDir() {
  // Unset first, so each later test makes a fresh folder of its own.
  unsetenv(kVariable);
  std::filesystem::remove_all(path_);
}

}  // namespace testsupport
