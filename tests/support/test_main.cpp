// The suites' main: the kit's log lines go only to each test's own
// AppLog.txt, which the tests that care about them read, so a passing suite
// prints its results and nothing else.
#include <gtest/gtest.h>

#include "platform/log.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  kit::SetLogEcho(false);
  return RUN_ALL_TESTS();
}
