// Steps a test's world on while a state lasts, a bounded number of times: a
// fault that keeps the state from ending fails the test instead of hanging
// it.
#pragma once

#include <gtest/gtest.h>

namespace testsupport {

// Calls `step` while `lasts` holds, at most `most` times; a failure saying
// `what` when it still holds then.
template <class Lasts, class Step>
testing::AssertionResult StepWhile(Lasts lasts, Step step, int most, const char* what) {
  for (int steps = 0; lasts(); ++steps) {
    if (steps == most) return testing::AssertionFailure() << what << " after " << most << " steps";
    step();
  }
  return testing::AssertionSuccess();
}

}  // namespace testsupport
